#include "CUniversal.h"

#include "LibraryState.h"
#include "MTasks.h"

#include <QDateTime>
#include <QFile>

#include <exception>
#include <new>

namespace {

constexpr quint8 kTraceLevel = 2;
constexpr qint32 errOutOfMemory = 7;
constexpr qint32 errInternal = 51;
constexpr qint32 errPathFileAccess = 75;

// The error of the exception in flight, as the report records it.
Q4Error currentError()
{
    const std::exception_ptr current = std::current_exception();
    if (!current)
        return Q4Error(0, QString());
    try {
        std::rethrow_exception(current);
    } catch (const Q4Error& e) {
        return e;
    } catch (const std::bad_alloc&) {
        return Q4Error(errOutOfMemory, QStringLiteral("Memoria insuficiente"));
    } catch (const std::exception& e) {
        return Q4Error(errInternal, QString::fromLocal8Bit(e.what()));
    } catch (...) {
        return Q4Error(errInternal, QStringLiteral("Error interno"));
    }
}

} // namespace

quint8 CUniversal::App_ErrorReport(const QString& sProcedureName, const QString& sErrorAditionalDesc,
                                   const QString& sClientCompanyName)
{
    return App_ErrorReport(currentError(), sProcedureName, sErrorAditionalDesc, sClientCompanyName);
}

quint8 CUniversal::App_ErrorReport(const Q4Error& error, const QString& sProcedureName,
                                   const QString& sErrorAditionalDesc, const QString& sClientCompanyName)
{
    return ErrorReportBuild(sProcedureName, sErrorAditionalDesc, sClientCompanyName, error);
}

void CUniversal::App_Trace(const QString& sExe, const QString& sModule, const QString& sProcedure,
                           const QString& sMessage)
{
    if (LibraryState::instance().debugLevel != kTraceLevel)
        return;
    const QString line = QStringLiteral("Trace: ")
                         + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmm")) + QLatin1Char('|')
                         + sExe + QLatin1Char('|') + sModule + QLatin1Char('|') + sProcedure + QLatin1Char('|')
                         + sMessage + QStringLiteral("\r\n");
    QFile file(ErrorReportFilePath());
    const QByteArray bytes = MaskPasswords(line).toUtf8();
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append) || file.write(bytes) != bytes.size())
        throw Q4Error(errPathFileAccess, QStringLiteral("Error de acceso a la ruta o el archivo: ") + file.fileName());
}
