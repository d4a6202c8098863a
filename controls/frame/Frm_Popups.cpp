// The frame's pop-up windows (calculator, calendar, chart) and messages
// between programs. Until the pop-ups join the library they show nothing
// and no message arrives.
#include "Frm.h"

#include "Q4Controls/MTasks.h"

bool Frm::IpcMsg(eIpcMsg Action, const QString& Send_sWindowTitle, const QString& Send_sMessage)
{
    return false;
}

bool Frm::IpcCheckMsg()
{
    return false;
}

void Frm::stopListening()
{
    m_listening = false;
}

QVariant Frm::Show_Calculator(QWidget* oTextboxForResult)
{
    return QVariant();
}

QVariant Frm::Show_Calendar(QWidget* oControlForResult, const QString& sTitle, bool bBig, qint32 dDefault)
{
    bBigCalend = bBig;
    return QVariant();
}

QVariant Frm::Show_Chart(const QString& sFields, const QString& sValues, const QString& sTitle, qint16 nType,
                         QWidget* oChart)
{
    return QVariant();
}
