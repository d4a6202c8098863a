#pragma once

#include <QString>

// A provider error as the connection's error list and the completion event
// carry it.
struct AdoError
{
    qint32 Number = 0;
    QString Description;
    QString Source;
    QString SQLState;
    qint32 NativeError = 0;

    bool isError() const { return Number != 0; }
};
