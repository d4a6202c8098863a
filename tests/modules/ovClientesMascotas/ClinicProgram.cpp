/*
 * Runs the host window with the client and pet list for the tests. The constructor shows the host
 * and keeps its main screen as the list, through which tools, row selection and cards are reached.
 * Steps that may open or close screens end in settle(), so that posted events have run before the
 * caller looks.
 */
#include "ClinicProgram.h"

#include "Cliente.h"
#include "ClientesMascotas.h"

#include "Mainform.h"

#include "CGrid.h"

#include <QCoreApplication>
#include <QEvent>

ClinicProgram::ClinicProgram(QSize hostSize)
    : m_host(std::make_unique<Mainform>([]() -> QWidget* { return new ClientesMascotas; }))
{
    if (hostSize.isValid())
        m_host->resize(hostSize);
    m_host->show();
    settle();
    m_list = qobject_cast<ClientesMascotas*>(m_host->MainScreen());
    Q_ASSERT(m_list);
}

ClinicProgram::~ClinicProgram()
{
    m_host.reset();
    settle();
}

void ClinicProgram::tool(const char* name)
{
    QString tool = QString::fromLatin1(name);
    m_list->Frm_evtToolClick(tool);
    settle();
}

void ClinicProgram::listAll()
{
    m_list->gd->SendData_Db_To_Grid();
}

bool ClinicProgram::select(const char* column, int id)
{
    return m_list->gd->FFO_Find(QString::fromLatin1(column), QString::number(id)) != 0;
}

Cliente* ClinicProgram::clientCard() const
{
    return qobject_cast<Cliente*>(m_list->Cards()->Card(QStringLiteral("Cliente")));
}

void ClinicProgram::closeCard(QWidget* card)
{
    // Turns null once the card is destroyed, which the assertion below relies on.
    QPointer<QWidget> watched(card);
    if (auto* screen = dynamic_cast<FormEvents*>(card))
        screen->frm()->FormUnload();
    settle();
    Q_ASSERT(!watched);
}

void ClinicProgram::settle()
{
    // Handling one round of events can post more, hence several passes.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
