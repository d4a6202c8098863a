#pragma once

#include <QString>

#include <exception>
#include <string>

// The one error type of the suite: a number and a description, as a raised
// error carries them. The description of an error that climbed through the
// suite's procedures holds the "Object::Procedure detail -> ..." chain.
class Q4Error : public std::exception
{
public:
    Q4Error(qint32 number, const QString& description, const QString& source = QString());

    // An error whose description is the procedure chain built on its way up,
    // as opposed to the first description given where the error arose.
    static Q4Error traced(qint32 number, const QString& chain, const QString& source = QString());
    bool isTraced() const { return m_traced; }

    qint32 Number() const { return m_number; }
    QString Description() const { return m_description; }
    QString Source() const { return m_source; }

    const char* what() const noexcept override { return m_what.c_str(); }

private:
    qint32 m_number;
    QString m_description;
    QString m_source;
    std::string m_what;
    bool m_traced = false;
};

// Error numbers the data layer raises, as the suite's callers test them.
enum Q4ErrorNumber : qint32 {
    errInvalidProcedureCall = 5,
    errOverflow = 6,
    errSubscriptOutOfRange = 9,
    errTypeMismatch = 13,
    errObjectNotSet = 91,
    errFileNotFound = 53,
    errPathNotFound = 76,
    errUnspecified = -2147467259,          // 0x80004005
    errSyntax = -2147217900,               // 0x80040E14
    errNoTable = -2147217865,              // 0x80040E37
    errConcurrencyViolation = -2147217864, // 0x80040E38
    errLockTimeout = -2147217871,          // 0x80040E31: the wait for another connection's lock ran out
    errMultipleStep = -2147217887,         // 0x80040E21
    errIntegrityViolation = -2147217873,   // 0x80040E2F
    errDataOverflow = -2147217833,         // 0x80040E57
    errCantConvert = -2147217913,          // 0x80040E07
    errNoCurrentRecord = 3021,
    errObjectClosed = 3704,
    errTransactionExists = -2147168237,    // 0x8004D013
    errNoTransaction = -2147168242,        // 0x8004D00E
};

// The descriptions that both engines give, with errDataOverflow or
// errCantConvert, for a value that its column refuses.
constexpr const char* kFieldTooSmall =
    "The field is too small to accept the amount of data you attempted to add. Try inserting or pasting less data.";
constexpr const char* kNumericFieldOverflow = "Numeric field overflow.";
constexpr const char* kDataTypeMismatch = "Data type mismatch in criteria expression.";
