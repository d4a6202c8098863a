#pragma once

#include "Mods.h"

#include "ScreenForm.h"

#include <QDateTime>
#include <QPointer>
#include <QVariant>

#include <functional>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QToolBox;

// The launcher's main menu: the list bar of the six groups with the module
// entries, the hot keys, the status-bar descriptions, the customer zone, and
// the 7 s timer that polls due reminders. Closing it closes the suite.
class Menu : public ScreenWidget
{
    Q_OBJECT

public:
    using Clock = std::function<QDateTime()>;

    explicit Menu(QWidget* parent = nullptr);

    // The groups of the list bar in their order and the entries of each:
    // caption, key, icon key.
    struct Entrada
    {
        const char* caption;
        const char* key;
        const char* icon;
    };
    struct Grupo
    {
        const char* key;
        QList<Entrada> entradas;
    };
    static const QList<Grupo>& Grupos();

    const Mods& Catalogo() const { return m_mods; }
    QToolBox* barMenu() const { return m_bar; }
    // The current group's key.
    QString GrupoActual() const;
    void setGrupoActual(const QString& sGrupo);

    // An entry of the list bar chosen by its key.
    void EntradaPulsada(const QString& sClave);
    // The screen's keys as the frame control previews them.
    void TeclaPulsada(qint16 nKeyCode, qint16 nShift);
    void MostrarDescripcionGrupo(bool bSoloSiPanelVacio);
    void AbrirZonaClientes();
    // One poll of due reminders: the first one due this minute and not yet
    // shown is marked, and shown when this poll was the one that marked it.
    void ChequearRecordatorios();
    struct Recordatorio
    {
        QString nIdRecordatorio;  // empty: none due
        QString sRecordatorio;
        QVariant dAviso;
        QVariant hAviso;
    };
    Recordatorio RecordatorioPendiente() const;
    // Marks it shown; false when another launcher did so first.
    bool MarcarRecordatorio(const QString& nIdRecordatorio) const;
    // The customer-zone page for that account: both values percent-encoded.
    static QString DireccionZonaClientes(const QString& sBase, const QString& sUsuario, const QString& sClave);

    // The reminder poll's clock (the computer's by default).
    void setClock(Clock clock) { m_clock = std::move(clock); }

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_QueryUnload(qint16& Cancel, qint16 UnloadMode) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildListBar();
    void fitListBarToCaptions();
    void fillHostArea();
    void onTimer();
    void onKeyDown(qint16& KeyCode, qint16& Shift);
    void onEntryHovered(QListWidgetItem* item);
    void showAbout();
    void openFirstSteps();
    void openManual();

    Mods m_mods;
    QToolBox* m_bar = nullptr;
    QLabel* m_picture = nullptr;
    Clock m_clock;
    QPointer<QWidget> m_hostArea;
};
