#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVector>

class CGrid;
class ImageBox;
class QBoxLayout;
class QLabel;
class QWidget;

// The bar of picture buttons under a grid (the control array ImgGd_NR, one
// image per index) and the label that counts the grid's records. A screen
// names the indexes it shows; each index has its fixed picture and tool tip
// (the frame translates the tips when the screen loads, so the bar is made
// before that). Index 10 prints the list, which is the screen's to do: the
// bar raises evtPrint for it. The other indexes are the grid's own actions
// (CGrid::DoActionButtons).
class CGridBar : public QObject
{
    Q_OBJECT

public:
    enum eGridBarImage : qint16 {
        gbi_Redisplay = 0,
        gbi_Options = 1,
        gbi_Consult = 2,
        gbi_Edit = 3,
        gbi_Insert = 4,
        gbi_Delete = 5,
        gbi_Left = 6,
        gbi_Right = 7,
        gbi_Down = 8,
        gbi_Up = 9,
        gbi_Print = 10,
    };

    // Every image of a list's bar but consult, edit and insertion, which
    // lists leave to their own tools.
    static QList<qint16> ListImages();
    // All eleven.
    static QList<qint16> AllImages();

    // The images of the given indexes, in that order, inserted into `row`
    // from position `at` on (-1: at its end).
    CGridBar(QWidget* parent, QBoxLayout* row, const QList<qint16>& images, int at = -1, int nPictureSize = 20);
    ~CGridBar() override;

    // The grid the images act on.
    void setGrid(CGrid* gd);
    CGrid* Grid() const { return m_gd; }
    // The label that shows the grid's position after every display or move;
    // sGap is the blank text in front of "L: " and "P: ".
    void setRecordLabel(QLabel* label, const QString& sGap = QStringLiteral("  "));

    // "L: record/records P: page/pages", each number in four digits.
    static QString RecInfoText(qint32 nRec, qint32 nRecs, qint32 nPage, qint32 nPages,
                               const QString& sGap = QStringLiteral("  "));

    // The image of that index, nullptr when the bar does not show it.
    ImageBox* Image(qint16 nIndex) const;
    QVector<ImageBox*> Images() const;

    // What the image of that index does: evtPrint for the print, the grid's
    // action for the others. A failure is raised to the caller.
    void Run(qint16 nIndex);

signals:
    // A left click on the image of that index; the screen runs it (Run)
    // inside its own error handling.
    void evtImageClick(qint16 nIndex);
    void evtPrint();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<CGrid> m_gd;
    QVector<ImageBox*> m_images;
};
