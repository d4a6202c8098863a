#pragma once

#include <QtGlobal>

// Error numbers the report engine raises, as the viewer's error policy reads
// them.
enum ReportErrorNumber : qint32 {
    reportErrUnknownField = 381,     // a field name the report does not have
    reportErrNoPrinter = 380,        // printing found no printer
    reportErrFileWrite = 75,         // a file the engine writes could not be written
    reportErrTemplate = 1002,        // a template that cannot be read, or a report it lacks
    reportErrExpression = 1003,      // a calculated field that is not a valid expression
    reportErrRecordSource = 1004,    // a record source that failed
};
