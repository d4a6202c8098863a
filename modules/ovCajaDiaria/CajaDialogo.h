#pragma once

#include "SmallDialog.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QComboBox;

// What the cash desk's three dialogs share on the small-dialog frame: the
// confirm button runs the dialog's movement, the focus goes back to the
// amount, and the dialog closes unless "Varios Movimientos" is checked (also
// after a refusal); a refusal is told and writes nothing; every written
// entry is announced, so that the journal shows it.
class CajaDialogo : public SmallDialog
{
    Q_OBJECT

public:
    explicit CajaDialogo(const char* sErrorName, QWidget* parent = nullptr);

    // The confirm button, as the frame raises it.
    void Confirmar();

Q_SIGNALS:
    void apunteEscrito();

protected:
    void setupCajaFrame(QLabel* title, QWidget* closeImage, QWidget* confirm, QLineEdit* importe,
                        QCheckBox* variosMovimientos);
    // The dialog's movement: the untranslated refusal, empty when written.
    virtual QString Realizar() = 0;
    // The procedure named in the error log for a failed movement.
    virtual const char* Procedimiento() const = 0;
    // A refusal: told, and the focus on the field it concerns.
    void Rechazar(const QString& sAviso, QWidget* field);
    void Form_Load() override;
    // The sub-account of the chosen movement type.
    static QString SubcuentaDe(qint32 nIdTipoMovimiento);
    // A receipt of the movement, after it is written.
    void EmitirRecibo(int nTipo, const QString& sTipoMovimiento, const QString& sConcepto, const QString& sCliente);

    // A multi-line text kept to at most nMax characters.
    static void LimitarTexto(QPlainTextEdit* text, int nMax);
    // The item data of the combo's chosen item; 0 when none.
    static qint32 ItemData(const QComboBox* combo);

    QLineEdit* m_importe = nullptr;
    QCheckBox* m_varios = nullptr;

private:
    QString m_sErrorName;
};
