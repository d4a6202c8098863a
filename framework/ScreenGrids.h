#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVector>

#include <functional>

class CGrid;
class CGridBar;
class FlexGrid;
class QBoxLayout;
class QCheckBox;
class QLabel;
class QWidget;

// The grids of a screen, a list's or a card's alike: each declared over a
// flex grid of the form with its column kinds and widths, made into a CGrid
// set up the one way every grid of the suite is (its own find, filter and
// order, its edit priority, the export folder and the programs its exports
// open), its statement asked of the screen on every display, and its bar of
// picture buttons with the record count under it.
class ScreenGrids : public QObject
{
    Q_OBJECT

public:
    // A grid as a screen declares it: the CGrid letters of its columns and
    // their widths in percent; ckFullList is the list's " Listar al inicio"
    // box (ListScreen keeps it; a card leaves it empty).
    struct GridDecl
    {
        FlexGrid* grid = nullptr;
        QString sColsCtlType;
        QString sColsWidthPercent;
        QCheckBox* ckFullList = nullptr;
        bool bPrioritizeEdition = true;
        bool bInternalFFO = true;
    };
    // The grid's statement for its next display (CGrid::evtBuildSQL).
    using BuildSql = std::function<void(QString& RV_sSQL, QString& RV_sReplacingFlds)>;
    // A grid's bar: the images of those indexes inserted into `row` from
    // `at` on, the record count in `count` (sGap before "L: " and "P: "),
    // and what its print image does (nothing when empty).
    struct BarDecl
    {
        QBoxLayout* row = nullptr;
        int at = 0;
        QList<qint16> images;
        QLabel* count = nullptr;
        std::function<void()> print;
        QString sGap = QStringLiteral("  ");
        int nPictureSize = 0;  // 0: the size of the screen's tools
    };

    explicit ScreenGrids(QWidget* screen);

    // Declares grid n of the screen (0 the first); Make makes it.
    void Declare(int n, const GridDecl& grid, const BuildSql& sql);
    // The bar of grid n, made at once so that the frame translates its tips
    // with the screen's (before or after the grid's declaration); it acts on
    // the grid once that is made.
    CGridBar* DeclareBar(int n, const BarDecl& bar);
    // Makes and sets up every declared grid not made yet.
    void Make();

    int Count() const { return int(m_grids.size()); }
    // Grid n once made, its bar and its declaration (nullptr / empty for an
    // n never declared).
    CGrid* Grid(int n) const;
    CGridBar* Bar(int n) const;
    GridDecl Declared(int n) const;

    // The set-up every grid shares, on a CGrid over decl.grid.
    static void Setup(CGrid* grid, const GridDecl& decl);

private:
    struct Entry
    {
        GridDecl decl;
        BuildSql sql;
        CGrid* gd = nullptr;
        CGridBar* bar = nullptr;
        QPointer<QLabel> count;
        QString sGap;
    };
    QString where(const char* procedure) const;
    Entry& entry(int n);

    QPointer<QWidget> m_screen;
    QVector<Entry> m_grids;
};
