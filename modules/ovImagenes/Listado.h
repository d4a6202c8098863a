#pragma once

#include "ListScreen.h"

#include <QPointer>

#include <memory>

class FlexGrid;
class Imagen;
class QLabel;

namespace Ui {
class Listado;
}

// The pictures of the pet of the command line: one editable row per picture
// (date, type, comment), each written as it is finished; the picture itself
// is the file of the row's id in the pictures folder, opened in the image
// editor by "Mostrar Imagen".
class Listado : public ListScreen
{
    Q_OBJECT

public:
    explicit Listado(QWidget* parent = nullptr);
    ~Listado() override;


    // The id of the list's current row; 0 on an empty list and on a new row
    // not stored yet.
    qint32 CurrentId();
    // The picture file of the current row; empty without a current row.
    QString CurrentPath();
    // The comment of the current row.
    QString CurrentComment();

    // "Mostrar Imagen": the editor on the current row's picture; nothing
    // without a current row.
    void Image_NA_Click();
    // The editor window while it is open; nullptr before and after.
    Imagen* Editor() const;

    // Escape: the editor closes first (asking to save its drawing), then the
    // program ends.
    void Frm_evtKeyEscape() override;

protected:
    ListQuery BuildList() override;
    void ListLoaded() override;
    bool FirstActivation() override;
    QString PrintTitle() const override;

private:
    void gd_evtComboDropDown(qint32 nCol);

    std::unique_ptr<Ui::Listado> m_ui;
    QPointer<Imagen> m_editor;
};
