#pragma once

#include <QColor>
#include <QPixmap>
#include <QRegion>
#include <QVector>

class PictureBox;
class QPainter;
class QWidget;

// The drawings of the picture boxes that the screens use in place of
// buttons and progress bars, the form backgrounds and shaped windows.
// Coordinates are twips, as the button and progress rules give them; they
// become pixels of the box at the box's dpi.
namespace DrawnControls {

// One line of a drawn button, in twips of the box.
struct TwipLine
{
    int x1;
    int y1;
    int x2;
    int y2;
    QColor color;
};

// The frame lines of a button W x H twips (outer size): raised, pressed
// (the edge colours swapped) or focused (four black lines more); a box
// holding a picture has its frame from x = 300.
QVector<TwipLine> ButtonLines(int width, int height, bool hasPicture, bool pressed, bool focused);
// Where the caption starts, in twips of the inner area.
QPoint ButtonCaptionPlace(int scaleWidth, int scaleHeight, int textWidth, int textHeight, bool hasPicture,
                          bool pressed, const QString& caption);

// Draws the box as a button with its Tag as caption.
void ButtonDraw(PictureBox* box, bool pressed, bool focused);
// One step of a freehand stroke at (x, y) twips; endOfStroke ends it.
void DrawFreehand(PictureBox* box, int x, int y, int lineWidth, const QColor& color, bool endOfStroke);
// Draws the percentage bar: the whole percent centred, the covered part
// inverted. Returns the percent given.
float ProgressDraw(PictureBox* box, float percent);

void PictureStretchPaint(QPainter& painter, const QRect& area, const QPixmap& picture);
void PictureTilePaint(QPainter& painter, const QRect& area, const QPixmap& picture);
// The region of every pixel whose colour differs from the top-left one;
// an empty region when there is none.
QRegion RegionFromPicture(const QImage& picture);
// Gives the window the picture as its background and its outline as shape.
void ShapeFromPicture(QWidget* form, const QPixmap& picture);

// The colours of the drawings (the desktop's button face and shadow).
QColor ButtonFace();
QColor ButtonShadow();

} // namespace DrawnControls
