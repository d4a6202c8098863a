#pragma once

#include <QtGlobal>

// The frame control's enumerations, for the pieces that need them without
// the frame itself.

// States of the hosting form: from its load until its first activation,
// and from then on.
enum eFormCurrentState : qint32 { fcs_Loaded = 0, fcs_Activated = 1 };

// Border looks of a form.
enum eBorderForm : qint32 { bf_Standard = 0, bf_3Dimensional = 1, bf_OfficeLook = 2, bf_RaisedBorders = 3 };

enum eIpcMsg : qint32 { ipc_Listen = 0, ipc_Send = 1 };

// The settings of a data-entry object that CBoxProperty_Set and
// CBoxProperty_Get reach.
enum eCBoxProperty : qint32 {
    bAccentsOut = 0,
    bFirstToUCase = 1,
    bUCase = 2,
    nDigSCta = 3,
    nTbLines = 4,
    nBorderStyle = 5,
    bSelText = 6,
    bArrowIsTabInTb = 7,
    nMaxLength = 8,
    sSearch = 9,
    sCboItemToSelect = 10,
    nCboGetItemData = 11,
    nCboSetHeight = 12,
    nCboSetWidth = 13,
    sLsTabStops = 14,
    nLsHorScrollbar = 15,
    bTxtChangedByUsr = 16,
    nPbDrawColor = 17,
    nPbDrawWidth = 18,
    bCboAutoDropdown = 19
};
