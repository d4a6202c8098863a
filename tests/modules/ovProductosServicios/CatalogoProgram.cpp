/*
 * Runs the catalogue inside the test process. The constructor builds the host window around a new
 * list, shows it and keeps a guarded pointer to the list. Grid actions and closing a card go
 * through the program's own objects and then call settle(), so that a test can check the outcome
 * at once.
 */
#include "CatalogoProgram.h"

#include "GProductosServicios.h"
#include "ProductoServicio.h"
#include "ProductosServicios.h"

#include "ClinicFixture.h"
#include "Mainform.h"

#include "CGrid.h"

#include <QCoreApplication>
#include <QEvent>

namespace {

// The constant exists for its initialiser, which registers the reset before main() runs. Without
// the reset a product id set by one test would open a card in the next.
const bool kProductReset = ClinicFixture::AddSessionReset([] { G::gnIdProductoServicio = 0; });

} // namespace

CatalogoProgram::CatalogoProgram(QSize hostSize)
    : m_host(std::make_unique<Mainform>([]() -> QWidget* { return new ProductosServicios; }))
{
    if (hostSize.isValid())
        m_host->resize(hostSize);
    m_host->show();
    settle();
    m_list = qobject_cast<ProductosServicios*>(m_host->MainScreen());
    Q_ASSERT(m_list);
}

CatalogoProgram::~CatalogoProgram()
{
    m_host.reset();
    // Delivers the deletions that the host's destruction has put off.
    settle();
}

bool CatalogoProgram::select(int id)
{
    return m_list->gd->FFO_Find(QStringLiteral("ID"), QString::number(id), true) != 0;
}

void CatalogoProgram::action(int nAction)
{
    m_list->gd->DoAction(CGrid::eGridAction(nAction));
    settle();
}

ProductoServicio* CatalogoProgram::card() const
{
    return qobject_cast<ProductoServicio*>(m_list->Card());
}

void CatalogoProgram::closeCard(QWidget* card)
{
    // Becomes null when the card is destroyed, which lets the assertion below prove that the card
    // is really gone and not just hidden.
    QPointer<QWidget> watched(card);
    if (auto* screen = dynamic_cast<FormEvents*>(card))
        screen->frm()->FormUnload();
    settle();
    Q_ASSERT(!watched);
}

void CatalogoProgram::settle()
{
    // A plain processEvents() may leave deferred deletions waiting, so they are sent explicitly.
    // The rounds repeat because handling one event can post another.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
