/*
 * Shows the suite's messages and holds small services around them: error reports, settings of a
 * branch and the closing of the suite's programs. Texts for the user pass through translated, and
 * the overloads of Msg and ConfigSucursal with const arguments work on a copy and forward to the
 * ones that may write their argument back.
 */
#include "G.h"

#include "BoundQuery.h"

#include "CAdo.h"
#include "CUniversal.h"
#include "Notice.h"
#include "SuiteWindows.h"
#include "VbConvert.h"

#include <QCoreApplication>

namespace {

// Without a connection the text stays as it is, so messages also work before the database is open.
QString translated(const QString& text)
{
    return G::Ado().GetConnection() ? G::Ado().Translate(text) : text;
}

// The programs of the suite, by their file names: the launcher and every
// module program ("ov" and the module's name).
bool isSuiteProgram(const QString& program)
{
    // "OVcaja" passes whatever the case of its first two letters, while the launcher's name must
    // match exactly.
    return program.startsWith(QLatin1String("ov"), Qt::CaseInsensitive) || program == QLatin1String("Orvela");
}

} // namespace

namespace G {

// Only msg_Confirm returns a bool; the other kinds return an invalid QVariant. It also leaves the
// translated question in sText, so the caller's string changes.
QVariant Msg(qint16 nKind, QString& sText)
{
    switch (nKind) {
    case msg_Info:
        Notice::show(QMessageBox::Information, translated(QStringLiteral("Aviso")), translated(sText));
        return {};
    case msg_Error:
        Notice::show(QMessageBox::Critical, translated(QStringLiteral("Error")), translated(sText));
        return {};
    case msg_Saved:
        ShowSavedNotice(translated(QStringLiteral(" Los datos han sido guardados.")));
        return {};
    case msg_Confirm: {
        if (sText.isEmpty())
            sText = QStringLiteral("¿Está seguro de realizar la operación?");
        sText = translated(sText);
        const QMessageBox::StandardButton answer =
            Notice::ask(QMessageBox::Question, translated(QStringLiteral("Confirmación")), sText,
                        QMessageBox::Yes | QMessageBox::No);
        return answer == QMessageBox::Yes;
    }
    default:
        return {};
    }
}

bool MsgConfirmDefaultNo(const QString& sText)
{
    // No is the preset button, and any answer other than Yes counts as No.
    return Notice::ask(QMessageBox::Question, translated(QStringLiteral("Confirmación")), translated(sText),
                       QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
           == QMessageBox::Yes;
}

QVariant Msg(qint16 nKind, const QString& sText)
{
    QString text = sText;
    return Msg(nKind, text);
}

quint8 ErrorLog(const QString& sProcedure, const QString& sExtra)
{
    return Universal().App_ErrorReport(sProcedure, sExtra, gsCompany);
}

QVariant ConfigSucursal(const QString& sDato, qint16& nIdSucursal)
{
    if (nIdSucursal == -1)
        nIdSucursal = gnIdSucursal;
    return BoundQuery::FirstValue(
        QStringLiteral("SELECT sValor FROM ConfiguracionSucursales WHERE sDato = ? AND nIdSucursal = ?"),
        {sDato, qint32(nIdSucursal)});
}

QVariant ConfigSucursal(const QString& sDato, const qint16& nIdSucursal)
{
    qint16 branch = nIdSucursal;
    return ConfigSucursal(sDato, branch);
}

void Reiniciar(bool bClose, bool bMessage)
{
    // Nothing is started again: the programs only end. bMessage counts only together with bClose,
    // and the loop skips this process because EndProgram ends it last.
    if (bClose) {
        if (bMessage)
            Msg(msg_Info, QStringLiteral("Deberá reiniciar la aplicación para su correcto funcionamiento."));
        const qint64 self = QCoreApplication::applicationPid();
        for (const SuiteWindowEntry& entry : SuiteWindows::runningPrograms()) {
            if (entry.pid != self && isSuiteProgram(entry.program))
                SuiteWindows::requestClose(entry.pid);
        }
    }
    EndProgram(0);
}

} // namespace G
