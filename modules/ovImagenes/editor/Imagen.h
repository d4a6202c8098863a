#pragma once

#include "ScreenForm.h"
#include "ScreenTools.h"

#include <QPointer>
#include <QString>
#include <QVector>

#include <array>
#include <functional>
#include <memory>

class ImagenCanvas;
class ImagenModel;
class QAbstractButton;
class QButtonGroup;
class QLabel;
class QLineEdit;
class QScrollBar;

namespace Ui {
class Imagen;
}

// The image editor window "Imagen": one picture of the pet's list on a
// drawing canvas, with its tools, selection, colours, filters and effects.
// The picture list owns the window and tells it which picture is current:
//
//     editor->setPictureSource([this] { return Imagen::Picture{id, path, comment}; });
//     frm()->FormChild_Show(editor);      // activation loads the current picture
//
// Every activation asks the source for the list's current picture; the
// picture is loaded only when its id differs from the one shown, after
// "¿Desea grabar los cambios?" for unsaved drawing, which is saved to the id
// it was loaded for. Without a current picture (id 0) nothing is loaded or
// saved. Before the program ends the list calls CloseEditor().
class Imagen : public ScreenWidget
{
    Q_OBJECT

public:
    // The list's current picture: its id (0 for none), the path of its file
    // in the pictures folder, and the row's comment for the picture report.
    struct Picture
    {
        qint32 nIdImagen = 0;
        QString sPath;
        QString sComentario;
    };
    using PictureSource = std::function<Picture()>;

    explicit Imagen(QWidget* parent = nullptr);
    ~Imagen() override;

    void setPictureSource(PictureSource source);

    // Loads the picture now, as an activation does: the question first when
    // the shown picture of another id holds unsaved changes. A missing file
    // starts an empty picture.
    void ShowPicture(const Picture& picture);
    // The id of the picture shown; 0 for none.
    qint32 LoadedId() const { return m_loaded.nIdImagen; }
    // Whether the picture changed since it was loaded, opened or saved.
    bool bChanged() const;
    // Writes the picture (a floating selection placed first, the view at
    // scale 1) as a bitmap to the file of the id loaded; the path written, or
    // an empty text when there is no id or the write failed (said to the user).
    QString SaveImage();
    // The question "¿Desea grabar los cambios?" when there are unsaved
    // changes, the save on Yes, then the window closes.
    void CloseEditor();

    ImagenModel& Model() const { return *m_model; }

    // ---- what the buttons, tools and the options window run -------------------
    void NewImage();
    void OpenImage();
    void PrintImage();
    void ImageEffect(qint32 nEffect, float sngResizeFactor = 0.0f, float sngRotateAngle = 0.0f);
    void ImageFilter(qint32 nFilter, qint32 X = -1, qint32 Y = -1);
    void optTools_MouseDown(qint16 nIndex);
    void ShowOptions(quint8 nPanel);
    void UpdateFormTitle();
    void AdjustPaintResizeBox();
    void ChangePaintCursor();
    // The canvas's place in its viewport, in twips (0 or less).
    QPoint CanvasOffsetTwips() const;
    // The named cursors of the canvas and their hot spots, for the tools.
    static QCursor PaintCursor(const QString& name);

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_QueryUnload(qint16& Cancel, qint16 UnloadMode) override;
    void Form_Resize() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void bindControlArrays();
    void makeCanvasControls();
    void setupTools();
    void connectModel();
    void showPanelsOfTool();
    void refreshButtons();
    void refreshCanvas();
    void scrollChanged();
    void scrollToZoomed(QPoint twips);
    void loadPicture(const Picture& picture);
    void askToSave();
    void colourSwatchPressed(int index, Qt::MouseButton button);
    void chooseColour(bool bFore);
    void showSwatches();
    void chooseFont();

    bool canvasMouse(QEvent* event);
    bool handleMouse(int index, QEvent* event);
    bool selectionMouse(QEvent* event);
    bool textBoxEvent(QEvent* event);
    void handMouse(QEvent* event, QPoint pixel);
    void startText(QPoint at);
    void commitText();
    void sizeTextBox(const QString& suffix);

    std::unique_ptr<Ui::Imagen> m_ui;
    std::unique_ptr<ImagenModel> m_model;
    ScreenTools m_tools;
    PictureSource m_source;
    Picture m_loaded;

    ImagenCanvas* m_canvas = nullptr;
    std::array<QWidget*, 3> picPaintResize_NN{};
    QLineEdit* txtText = nullptr;
    QLabel* lblTextSize = nullptr;
    QLabel* lblForeColor = nullptr;
    QLabel* lblFillColor = nullptr;
    QVector<QAbstractButton*> optTools, imDot, imFill, imBrush;
    QVector<QLabel*> lblColor;
    QButtonGroup* m_toolGroup = nullptr;

    bool m_textMoving = false;
    int m_bezierDragged = -1;
    QPoint m_bezierGrab;
    qint32 m_dialogColor = 0;
};
