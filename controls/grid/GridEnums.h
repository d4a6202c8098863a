#pragma once

#include "CAdo.h"

#include <QtGlobal>

// The grid's enumerations, with the values the screens pass.
enum eColCtl : qint32 {
    ctl_Text = 0,
    ctl_Combo = 1,
    ctl_Check = 2,
    ctl_ComboSearch = 3,
    ctl_MonthDate = 4,
    ctl_Date = 5,
    ctl_Time = 6,
    ctl_Integer = 7,
    ctl_Money = 8,
    ctl_Decimal2 = 9,
    ctl_Decimal3 = 10,
    ctl_SubAccount = 11,
};

// eGridAction lives in CGrid: its members (None, Delete, Display, ...) would clash
// with names the window system's headers declare.


enum eRecPos : qint32 {
    rp_Current = 0,
    rp_FirstInPage = 1,
    rp_LastInPage = 2,
    rp_FirstInRs = 3,
    rp_LastInRs = 4,
    rp_MaxInRs = 5,
    rp_MinInRs = 6,
};

enum eGoTo : qint32 {
    go_Selected = 0,
    go_Next = 1,
    go_Prev = 2,
    go_FirstInPage = 3,
    go_LastInPage = 4,
    go_FirstInRs = 5,
    go_LastInRs = 6,
};

enum eRecOperation : qint32 { rop_Insert = 0, rop_Edit = 1, rop_Consult = 2, rop_Delete = 3 };
enum eGridType : qint32 { gt_Simple = 0, gt_Editable = 1 };
enum eColStats : qint32 { cs_Max = 0, cs_Min = 1, cs_Sum = 2, cs_Count = 3 };
enum eApps : qint32 { ap_Excel = 0, ap_Word = 1, ap_IExplorer = 2 };
enum eBorder : qint32 { bs_none = 0, bs_3d = 1 };
// The parts of a grid's SQL are the data object's (sp_Select ... sp_Group).
using eSqlPart = eAdo_SqlParts;
