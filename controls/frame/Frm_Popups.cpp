// The frame's pop-up windows (calculator, calendar, chart) and messages
// between programs.
#include "Frm.h"

#include "Calc.h"
#include "Calend.h"
#include "ChartFill.h"
#include "Q4Controls/MTasks.h"

#include "SuiteProgram.h"
#include "SuiteWindows.h"

#include <QCoreApplication>
#include <QLineEdit>

// ------------------------------------------------------------ messages

bool Frm::IpcMsg(eIpcMsg Action, const QString& Send_sWindowTitle, const QString& Send_sMessage)
{
    if (Action == ipc_Send) {
        // A caption no window has, or a text too long, delivers nothing and
        // is no error.
        SuiteWindows::sendMessage(Send_sWindowTitle, Send_sWindowTitle + QLatin1Char('|') + Send_sMessage);
        return false;
    }
    if (Action != ipc_Listen || m_state != fcs_Loaded || Q4Controls::MTasks::InIde() || !FormCurrent)
        return false;
    SuiteProgram* program = SuiteProgram::instance();
    if (!program)
        program = SuiteProgram::registerThisProgram(QCoreApplication::applicationName());
    if (!program)
        return false;
    program->listenForMessages(FormCurrent);
    m_listening = true;
    return false;
}

// The program's one received text goes to the form whose caption it names;
// a text for another caption stays for another form of the program.
bool Frm::IpcCheckMsg()
{
    try {
        SuiteProgram* program = SuiteProgram::instance();
        if (!program || !FormCurrent)
            return false;
        const QStringList parts = program->receivedMessage().split(QLatin1Char('|'));
        if (parts.size() < 2 || parts.first().compare(FormCurrent->windowTitle(), Qt::CaseInsensitive) != 0)
            return false;
        QString message = parts.at(1);
        program->clearReceivedMessage();
        emit evtIpcMsgReceived(message);
    } catch (...) {
        // a failing delivery shows nothing
    }
    return false;
}

void Frm::stopListening()
{
    if (SuiteProgram* program = SuiteProgram::instance(); program && FormCurrent)
        program->stopListeningForMessages(FormCurrent);
    m_listening = false;
}

// ------------------------------------------------------------ pop-ups

QVariant Frm::Show_Calculator(QWidget* oTextboxForResult)
{
    try {
        auto* box = qobject_cast<QLineEdit*>(oTextboxForResult);
        if (oTextboxForResult && !box)
            throw Q4Error(errTypeMismatch, QStringLiteral("Type mismatch"));
        Calc calc(FormCurrent);
        calc.Setup(box);
        calc.exec();
    } catch (const Q4Error& error) {
        Q4Controls::MTasks::RaiseWithContext(QStringLiteral("Frm::Show_Calculator"), QString(), error);
    }
    return QVariant();
}

QVariant Frm::Show_Calendar(QWidget* oControlForResult, const QString& sTitle, bool bBig, qint32 dDefault)
{
    try {
        Calend calend(FormCurrent);
        FormCalend = &calend;
        bBigCalend = bBig;
        calend.Setup(FormCurrent, oControlForResult, sTitle, dDefault);
        calend.exec();
        FormCalend = nullptr;
    } catch (const Q4Error& error) {
        FormCalend = nullptr;
        Q4Controls::MTasks::RaiseWithContext(QStringLiteral("Frm::Show_Calendar"), QString(), error);
    }
    return QVariant();
}

QVariant Frm::Show_Chart(const QString& sFields, const QString& sValues, const QString& sTitle, qint16 nType,
                         QWidget* oChart)
{
    return Show_Chart(sFields.split(QLatin1Char(',')), sValues.split(QLatin1Char(',')), sTitle, nType, oChart);
}

QVariant Frm::Show_Chart(const QStringList& labels, const QStringList& values, const QString& sTitle, qint16 nType,
                         QWidget* oChart)
{
    QPointer<ChartControl> target = qobject_cast<ChartControl*>(oChart);
    if (oChart && !target)
        throw Q4Error(errTypeMismatch, QStringLiteral("Type mismatch"));
    ChartFill(ChartTableFromLists(labels, values), sTitle, nType, target);
    return QVariant();
}
