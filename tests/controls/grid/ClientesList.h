#pragma once

#include "CGrid.h"
#include "FlexGrid.h"
#include "ScreenForm.h"

class CAdo;

// A list screen as the programs have them: a grid over the clients, its
// columns declared at load and its SQL handed through evtBuildSQL. The
// handlers of the record operations note what they were asked and answer
// with `answer`.
class ClientesList : public ScreenWidget
{
    Q_OBJECT
public:
    // A grid of that size in twips (6420 by 2700 shows 9 records a page).
    explicit ClientesList(int widthTwips = 6420, int heightTwips = 2700, QWidget* parent = nullptr);

    FlexGrid* fgClientes;
    CGrid* gd_fgClientes;
    QString sql = defaultSql();
    QString replacingFields;
    QStringList operations;  // "insert:3", "edit:2:1", ...
    bool answer = true;
    int displays = 0;

    static QString defaultSql();

protected:
    void Form_Load() override;
};

// A Clientes table with `count` generated clients: "Cliente 000001" and on,
// towns in turn, balances, every third one inactive, dates in 2024.
void createClientes(CAdo& ado, int count);
