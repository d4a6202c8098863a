#pragma once

#include "SmallDialog.h"

#include <QVector>

#include <memory>

class Imagen;

namespace Ui {
class Options;
}

// "Opciones": the editor's frameless window of filters, resize factors,
// rotation angles, line styles and fill patterns. It shows the panel the
// editor asked for (Imagen's nOptionsPanel); each button acts on the editor
// once and closes the window.
class Options : public SmallDialog
{
    Q_OBJECT

public:
    explicit Options(Imagen& editor, QWidget* parent = nullptr);
    ~Options() override;

    // What a button of that name does to the editor; then the window closes.
    void Frm_evtButtonPressed(const QString& sControlName);

protected:
    void Form_Load() override;

private:
    std::unique_ptr<Ui::Options> m_ui;
    Imagen& m_editor;
    // The five panels, by nOptionsPanel.
    QVector<QWidget*> FraTabGrid;
};
