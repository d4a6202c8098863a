#pragma once

#include "ScreenForm.h"

// The about box: the product picture, the version and the button Ok_BT.
class Acerca : public ScreenDialog
{
    Q_OBJECT

public:
    explicit Acerca(QWidget* parent = nullptr);
};
