/*
 * Gives the record-set layer ADO's constants under ADO's own numbers. The enumerations are
 * unscoped and based on qint32, so their values pass straight into qint32 parameters and can be
 * joined with a bitwise or, while all their names share the global scope and must differ from each
 * other.
 */
#pragma once

#include <QtGlobal>

// The values of the record-set layer's enumerations are those the suite's
// code passes and tests (cursor options, event status, field types).

enum DataTypeEnum : qint32 {
    adEmpty = 0,
    adSmallInt = 2,
    adInteger = 3,
    adSingle = 4,
    adDouble = 5,
    adCurrency = 6,
    adDate = 7,
    adBSTR = 8,
    adBoolean = 11,
    adVariant = 12,
    adDecimal = 14,
    adTinyInt = 16,
    adUnsignedTinyInt = 17,
    adUnsignedSmallInt = 18,
    adUnsignedInt = 19,
    adBigInt = 20,
    adGUID = 72,
    adBinary = 128,
    adChar = 129,
    adWChar = 130,
    adNumeric = 131,
    adDBTimeStamp = 135,
    adVarChar = 200,
    adLongVarChar = 201,
    adVarWChar = 202,
    adLongVarWChar = 203,
    adVarBinary = 204,
    adLongVarBinary = 205,
};

// Apart from closed, which is zero, each state is a bit of its own, so open and executing together
// make 5.
enum ObjectStateEnum : qint32 {
    adStateClosed = 0,
    adStateOpen = 1,
    adStateConnecting = 2,
    adStateExecuting = 4,
    adStateFetching = 8,
};

enum CursorLocationEnum : qint32 {
    adUseServer = 2,
    adUseClient = 3,
};

enum CursorTypeEnum : qint32 {
    adOpenUnspecified = -1,
    adOpenForwardOnly = 0,
    adOpenKeyset = 1,
    adOpenDynamic = 2,
    adOpenStatic = 3,
};

enum LockTypeEnum : qint32 {
    adLockUnspecified = -1,
    adLockReadOnly = 1,
    adLockPessimistic = 2,
    adLockOptimistic = 3,
    adLockBatchOptimistic = 4,
};

// The kinds and the asynchronous flags are bits of one options value: adCmdText | adAsyncExecute
// is 17. The unspecified value -1 has every bit set, so it must be ruled out before a flag is
// tested.
enum CommandTypeEnum : qint32 {
    adOptionUnspecified = -1,
    adCmdText = 1,
    adCmdTable = 2,
    adCmdStoredProc = 4,
    adCmdUnknown = 8,
    adAsyncExecute = 16,
    adAsyncFetch = 32,
    adExecuteNoRecords = 128,
};

enum EventStatusEnum : qint32 {
    adStatusOK = 1,
    adStatusErrorsOccurred = 2,
    adStatusCantDeny = 3,
    adStatusCancel = 4,
    adStatusUnwantedEvent = 5,
};

enum SchemaEnum : qint32 {
    adSchemaColumns = 4,
    adSchemaTables = 20,
};

enum EditModeEnum : qint32 {
    adEditNone = 0,
    adEditInProgress = 1,
    adEditAdd = 2,
    adEditDelete = 4,
};

// Bits of one mask: an updatable, nullable column has 0x4 | 0x20 = 0x24.
enum FieldAttributeEnum : qint32 {
    adFldUpdatable = 0x4,
    adFldUnknownUpdatable = 0x8,
    adFldFixed = 0x10,
    adFldIsNullable = 0x20,
    adFldMayBeNull = 0x40,
    adFldLong = 0x80,
    adFldRowID = 0x100,
    adFldKeyColumn = 0x8000,
};

enum ResyncEnum : qint32 {
    adResyncAutoIncrement = 1,
};
