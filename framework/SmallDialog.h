#pragma once

#include "ScreenForm.h"

#include <initializer_list>

class QLabel;

// The frame of the suite's small modal dialogs: borderless, modal, without
// status bar; a title band across the top that drags the dialog, the close
// image TitleBarClose_NA at its right end, Escape, and buttons drawn from
// picture boxes ("_BT", caption from the Tag). A dialog builds its widgets
// (its .ui), then binds them here once:
//
//     ui->setupUi(this);
//     setupSmallFrame(ui->lblTitle, ui->TitleBarClose_NA, {ui->Aceptar_BT});
//
// The close image and Escape call Cancelar(), which closes the dialog; a
// dialog that hands back a choice overrides it to record the cancellation.
class SmallDialog : public ScreenDialog
{
    Q_OBJECT

public:
    explicit SmallDialog(QWidget* parent = nullptr);

protected:
    void setupSmallFrame(QLabel* title, QWidget* closeImage, std::initializer_list<QWidget*> buttons);
    virtual void Cancelar();
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* m_title = nullptr;
    QWidget* m_close = nullptr;
};
