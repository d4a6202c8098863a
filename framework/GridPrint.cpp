#include "GridPrint.h"

#include "G.h"
#include "Viewer.h"

#include "CGrid.h"

#include "Notice.h"

#include <QPrinterInfo>
#include <QScopeGuard>

namespace GridPrint {

void ToViewer(CGrid& gd, QWidget* parent, QString sTitle, const std::function<void(Viewer&)>& show,
              const Options& options)
{
    Viewer viewer(parent);
    gd.setListPreview([&viewer, &show](PrintDocument&) {
        if (show)
            show(viewer);
        else
            ShowViewer(viewer);
    });
    const auto unhook = qScopeGuard([&gd]() { gd.setListPreview({}); });
    gd.SendData_Grid_To_VsPrinter(viewer.vp, QPrinterInfo::defaultPrinter().printerName(), sTitle, BranchHeader(),
                                  QString(), QString(), options.bInTable, false, false,
                                  QStringLiteral("Arial Narrow"), 8, options.sColsExcepted, 10000, 4);
}

void ShowViewer(Viewer& viewer)
{
    // The viewer is a window someone has to close; it previews and exports
    // without a printer, and its print tool asks for one.
    if (Notice::canShowBoxes())
        viewer.exec();
}

QString BranchHeader()
{
    return G::gsSucursal + QStringLiteral(" (") + QString::number(G::gnIdSucursal) + QLatin1Char(')');
}

} // namespace GridPrint
