#pragma once

#include "ScreenForm.h"

#include <QDateTime>
#include <QStringList>

#include <functional>

#include <memory>

class AdoConnection;

namespace Ui {
class BaseDatos;
}

// The database maintenance: backup of the data folder, the restore of a
// backup (its button hidden), the clearing of record locks a computer left
// behind, the data transfer tool and the data clean-up.
class BaseDatos : public ScreenWidget
{
    Q_OBJECT

public:
    explicit BaseDatos(QWidget* parent = nullptr);
    ~BaseDatos() override;

    // The tables whose locks can be cleared, as the list shows them after
    // its first item.
    const QStringList& Tablas() const { return m_tablas; }
    void FillCombos();
    void QuitarBloqueos();
    void LimpiarDatos();
    // The backup of the data folder into the target folder; the path of the
    // zip written, empty when there was none.
    QString Copiar();

    // The restore of a backup over the data folder (embedded engine only);
    // True when the data was replaced (the suite's programs then close).
    bool Restaurar();
    // The backup the restore takes; empty when none was chosen.
    std::function<QString(QWidget*)> ElegirCopia;

    // The time the backup's name is made of.
    std::function<QDateTime()> Ahora = [] { return QDateTime::currentDateTime(); };

protected:
    void Form_Load() override;
    void Form_Activate() override;

private:
    void botonPulsado(const QString& sBoton);
    void quitaBloqueos(const QString& sTabla, const QString& sOrdenador);
    void status(const QString& sSpanish, bool bRojo);
    void copia(const QString& sZip);
    void volcadoServidor(const QString& sBak);
    bool restaura(const QString& sZip);
    static bool conservaIni(const QString& sDatos, const QString& sNueva, QString& sError);
    static bool abre(AdoConnection* cn, const QString& sConexion, QString& sError);
    void avisoRestauracion(const QString& sSpanish, const QString& sDetalle = QString());

    std::unique_ptr<Ui::BaseDatos> m_ui;
    QStringList m_tablas;
    bool m_activated = false;
};
