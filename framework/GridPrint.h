#pragma once

#include <QString>

#include <functional>

class CGrid;
class QWidget;
class Viewer;

// The print of a grid's list from its bar: every record of the grid's
// query drawn as a table into the report viewer's document, under the
// title and the user's branch ("name (id)"), in Arial Narrow 8 on a page
// 10000 twips wide, then the viewer shown.
namespace GridPrint {

// How the table is drawn: with the grid's cell lines, and which grid
// columns stay out of it (a comma list of numbers, as CGrid takes it).
struct Options
{
    bool bInTable = false;
    QString sColsExcepted;
};

// `show` shows the drawn document; by default ShowViewer.
void ToViewer(CGrid& gd, QWidget* parent, QString sTitle, const std::function<void(Viewer&)>& show = {},
              const Options& options = {});
// The viewer shown modally, when the computer has a printer (else the user
// is told to install one).
void ShowViewer(Viewer& viewer);
// The header's left part: the branch name, " (", its id and ")".
QString BranchHeader();

} // namespace GridPrint
