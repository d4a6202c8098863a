#include "CAdo.h"

#include "IniFile.h"
#include "LibraryState.h"
#include "MTasks.h"
#include "Q4Error.h"
#include "SecretRegistry.h"

#include <QCoreApplication>
#include <QEventLoop>

namespace {

const char* const jetProvider = "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=";

// The server's administrator login is a setting of the installation, in
// plain text as the database tool reads it; without one, the server's own
// administrator account.
void readAdministratorLogin(QString& user, QString& password)
{
    const QString ini = LibraryState::instance().iniPath;
    user = IniFile::readString(ini, QStringLiteral("Database"), QStringLiteral("MdfAdminUsr"));
    if (user.isEmpty() || user == QLatin1String("0"))
        user = QStringLiteral("postgres");
    password = IniFile::readString(ini, QStringLiteral("Database"), QStringLiteral("MdfAdminPwd"));
    if (password == QLatin1String("0"))
        password.clear();
}

// The server is started before the connection opens; its outcome is not
// the connection's (a server that is already running counts as started, and
// one that does not answer makes the open fail with its own message). The
// server of the connection is asked rather than this computer's default one,
// because on this server a port tells its clusters apart.
void startServerService(CAdo& ado, const QString& server)
{
    QString user, password;
    readAdministratorLogin(user, password);
    ado.SqlService(ss_Start, server, QString(), QString(), QString(), QString(), user, password);
}

} // namespace

CAdo::CAdo(QObject* parent)
    : QObject(parent)
{
    createConnection();
}

CAdo::~CAdo()
{
    if (m_classRs && (m_classRs->State() & adStateOpen))
        m_classRs->Close();
    m_classRs.reset();
    m_conn.reset();
    LibraryState& state = LibraryState::instance();
    if (state.currentDataObject == this)
        state.currentDataObject = nullptr;
}

void CAdo::createConnection()
{
    if (m_conn)
        return;
    m_conn = std::make_unique<AdoConnection>();
    connect(m_conn.get(), &AdoConnection::ExecuteComplete, this, &CAdo::Conn_ExecuteComplete);
}

// A closed connection ends its transaction; the scopes still open find
// nothing left to roll back.
void CAdo::forgetTransaction()
{
    m_transactionOn = false;
    m_innermostScope = nullptr;
}

void CAdo::requireConnection() const
{
    if (!m_conn)
        throw Q4Error(errObjectNotSet, QStringLiteral("Object variable or With block variable not set"));
}

bool CAdo::Setup(qint16 nNewEngine, const QString& sDataSource, const QString& sUser, const QString& sPassword,
                 const QString& sExtProp)
{
    try {
        SecretRegistry::Add(sPassword);
        m_engine = nNewEngine;
        LibraryState::instance().currentDataObject = this;
        requireConnection();
        bool result = false;
        if (m_conn->ConnectionString().isEmpty()) {
            m_conn->setCursorLocation(adUseClient);
            result = Connection(cn_Open, sDataSource, sExtProp, sUser, sPassword);
        }
        if (Lang() == QLatin1String("0"))
            return result;
        ensureTranslatorTable();
        return result;
    } catch (const Q4Error& e) {
        RaiseWithContext(QStringLiteral("CAdo::Setup"), QString(), e);
    }
}

bool CAdo::Connection(eConnection nAction, const QString& sDataSource, const QString& sExtProp, const QString& sUser,
                      const QString& sPassword)
{
    try {
        switch (nAction) {
        case cn_Open: {
            requireConnection();
            if (m_engine == 0) {
                QString cs = QLatin1String(jetProvider) + sDataSource;
                if (!sExtProp.isEmpty())
                    cs += QLatin1Char(';') + sExtProp;
                // The engine gets the file and its extra property; a database
                // password reaches it apart from the string.
                m_conn->setConnectionString(cs + QLatin1Char(';'));
                if (!sPassword.isEmpty())
                    cs += QStringLiteral(";Password=") + sPassword;
                sConnectionString = cs + QLatin1Char(';');
                m_conn->Open(QString(), QString(), sPassword);
            } else {
                const QStringList parts = sDataSource.split(QLatin1Char('|'));
                const QString catalog = parts.value(0);
                const QString server = parts.value(1);
                sConnectionString = QStringLiteral("Provider=SQLOLEDB.1") + QStringLiteral(";User ID=") + sUser
                    + QStringLiteral(";pwd=") + sPassword + QStringLiteral(";Initial Catalog=") + catalog
                    + QStringLiteral(";Server=") + server;
                m_conn->setConnectionTimeout(0);
                m_conn->setCommandTimeout(0);
                // The login goes to the driver by itself, so that a ";" in it
                // can never add properties to the connection.
                m_conn->setConnectionString(QStringLiteral("Provider=SQLOLEDB.1;Initial Catalog=") + catalog
                                            + QStringLiteral(";Server=") + server);
                startServerService(*this, server);
                m_conn->Open(QString(), sUser, sPassword);
            }
            return true;
        }
        case cn_Close:
            requireConnection();
            forgetTransaction();
            m_conn->Close();
            return true;
        case cn_CloseAndDestroy:
            requireConnection();
            if (m_classRs && (m_classRs->State() & adStateOpen))
                m_classRs->Close();
            forgetTransaction();
            if (m_conn->State() != adStateClosed)
                m_conn->Close();
            m_conn.reset();
            return true;
        }
        return true;
    } catch (const Q4Error& e) {
        RaiseWithContext(QStringLiteral("CAdo::Connection"), e.Description(), e);
    }
}

void CAdo::Conn_ExecuteComplete(qint32 RecordsAffected, const AdoError& pError, EventStatusEnum adStatus,
                                AdoRecordset* pRecordset)
{
    m_lastRecordsAffected = RecordsAffected;
    m_lastError = pError;
    m_lastStatus = adStatus;
    m_lastRecordset = pRecordset;
    // The flag tells whether the operation succeeded, inside a transaction too.
    bLastQuerySucceded = adStatus == adStatusOK;
    // A form transfer that waited for this open runs now; a failure of it
    // becomes the failure of the completion.
    finishPendingTransfer(adStatus, pRecordset);
    m_asyncPending = false;
    Q_EMIT QueryCompleted(bLastQuerySucceded);
}

bool CAdo::WaitForCompletion()
{
    if (m_asyncPending) {
        QEventLoop loop;
        const QMetaObject::Connection c = connect(this, &CAdo::QueryCompleted, &loop, &QEventLoop::quit);
        if (m_asyncPending)
            loop.exec();
        disconnect(c);
    }
    return bLastQuerySucceded;
}
