#pragma once

#include "ScreenForm.h"

#include <QString>

#include <functional>
#include <memory>

class ImagenModel;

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
    qint32 LoadedId() const;
    // Whether the picture changed since it was loaded, opened or saved.
    bool bChanged() const;
    // Writes the picture (a floating selection placed first, the view at
    // scale 1) as a bitmap to the file of the id loaded; the path written, or
    // an empty text when there is no id or the write failed (said to the user).
    QString SaveImage();
    // The question "¿Desea grabar los cambios?" when there are unsaved
    // changes, the save on Yes, then the window closes.
    void CloseEditor();

    ImagenModel& Model() const;

    // ... the window's own members follow in the implementation.
};
