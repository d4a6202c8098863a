#pragma once

#include "AdoConnection.h"
#include "AdoRecordset.h"

#include <QObject>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <memory>

enum eConnection : qint32 {
    cn_Open = 0,
    cn_Close = 1,
    cn_CloseAndDestroy = 2,
};

enum eAdo_Transaction : qint32 {
    db_BeginTrans = 0,
    db_CommitTrans = 1,
    db_RollbackTrans = 2,
};

enum eAdo_SqlParts : qint32 {
    sp_Select = 0,
    sp_From = 1,
    sp_Where = 2,
    sp_Order = 3,
    sp_Group = 4,
};

// Rows as GetRows gives them: [field][record], both from 0.
using AdoRows = QVector<QVector<QVariant>>;

// The suite's one data-access object: the connection to the embedded
// database file (engine 0) or the server database (engine 1), queries,
// values and aggregates, transactions, translation of texts and the schema
// questions the other members need. Every member that can fail raises with
// "CAdo::" and its name in front of the error chain.
class CAdo : public QObject
{
    Q_OBJECT

public:
    explicit CAdo(QObject* parent = nullptr);
    ~CAdo() override;

    // Completion flag, set by every completed statement; callers may clear it.
    bool bLastQuerySucceded = false;
    // The connection string that Connection built. It is the callers' view of
    // the data source: the connection itself receives the login separately.
    QString sConnectionString;

    bool Setup(qint16 nNewEngine, const QString& sDataSource, const QString& sUser = QString(),
               const QString& sPassword = QString(), const QString& sExtProp = QString());
    bool Connection(eConnection nAction, const QString& sDataSource = QString(), const QString& sExtProp = QString(),
                    const QString& sUser = QString(), const QString& sPassword = QString());
    AdoConnection* GetConnection() const { return m_conn.get(); }
    qint16 Engine() const { return m_engine; }

    QString Lang() const;
    void setLang(const QString& code);
    QString Translate(QVariant& sSpanishText);
    QString Translate(const QVariant& sSpanishText);

    AdoRows GetRows(QString& sSQL);
    AdoRows GetRows(const QString& sSQL);
    AdoRecordsetPtr GetRsAsync(QString& sSQL, bool bAsync = false, bool bFetch = false);
    AdoRecordsetPtr GetRsAsync(const QString& sSQL, bool bAsync = false, bool bFetch = false);
    bool GetRs(const QString& sSQL, AdoRecordsetPtr& RsTemp);
    bool GetRsSum(AdoRecordsetPtr& RsTemp, const QString& sTable, const QString& sWhere,
                  const QStringList& vFieldsToSum);
    qint32 GetCount(const QString& sTable, const QString& sWhere = QString());
    qint32 GetMax(const QString& sTable, QVariant& vGetField, const QString& sWhere = QString());
    qint32 GetMax(const QString& sTable, const QVariant& vGetField = QVariant(), const QString& sWhere = QString());
    qint32 GetMin(const QString& sTable, QVariant& vGetField, const QString& sWhere = QString());
    qint32 GetMin(const QString& sTable, const QVariant& vGetField = QVariant(), const QString& sWhere = QString());
    double GetSum(const QString& sTable, const QVariant& vSumField, const QString& sWhere = QString());
    // vColStats becomes [column][figure], the figure in the order maximum,
    // minimum, sum, count; figures not asked for stay invalid (empty).
    void GetStats(const QString& sTable, const QString& sWhere, const QStringList& vColsDbFlds,
                  QVector<QVector<QVariant>>& vColStats);
    // Without vFldToGet the first field is read; an empty vFldToGet receives
    // the name of the first field.
    QVariant GetValue(const QString& sTable, const QString& sWhere = QString());
    QVariant GetValue(const QString& sTable, const QString& sWhere, QVariant& vFldToGet,
                      const QString& sSumFld = QString());
    QVariant GetValue(const QString& sTable, const QString& sWhere, const QVariant& vFldToGet,
                      const QString& sSumFld = QString());
    bool Execute(QString& sSQL, bool bAsync = false);
    bool Execute(const QString& sSQL, bool bAsync = false);
    void Transaction(eAdo_Transaction F_Transaction);
    bool TransactionOn() const { return m_transactionOn; }

    // Waits, turning the event loop, until the asynchronous statement started
    // last has completed, and tells whether it succeeded. A failure does not
    // leave the caller waiting.
    bool WaitForCompletion();
    // The error of the last completion, empty after a success.
    AdoError LastCompletionError() const { return m_lastError; }

    QString SQL_Mutate(const QString& sOldSql) const;
    QString SQL_GetPart(QString& sSQL_Treated, eAdo_SqlParts PartToGet);

    // Element 0 stays empty; the names of the user tables follow. A
    // database without tables gives an empty list.
    QStringList GetTableNames();
    QString GetColumnNames(const QString& sTable, qint16 nReturnCol = 0);
    qint32 GetColumnQY(const QString& sTable);
    // One row per column: its name, field type number and defined size.
    QVector<QVector<QVariant>> GetColumnProperties(const QString& sTable);
    QString GetColumnNumsFromColumnNames(const QString& sTable, const QVariant& sColsNames);
    bool TableExists(const QString& sTable);
    void TableCreate(const QString& sTable, const QString& sFlds, const QString& sSQL = QString(),
                     bool bEraseOldTable = false);
    void TableDrop(const QString& sTable);

Q_SIGNALS:
    // Every statement completed on the connection, also the failed ones.
    void QueryCompleted(bool succeeded);

private:
    // Splits a comma list whose quoted texts may hold commas.
    static QStringList SplitLocal(const QString& text);
    void createConnection();
    void Conn_ExecuteComplete(qint32 RecordsAffected, const AdoError& pError, EventStatusEnum adStatus,
                              AdoRecordset* pRecordset);
    void ensureTranslatorTable();
    AdoRecordsetPtr runStatement(const QString& sql);
    AdoRecordsetPtr openTable(const QString& sTable);
    QVariant firstValue(const QString& sql);
    qint32 aggregateAsLong(const char* function, const QString& sTable, QVariant& vGetField, const QString& sWhere,
                           QString& sql);
    QVariant readValue(const QString& sTable, const QString& sWhere, QVariant* vFldToGet, const QString& sSumFld);
    void requireConnection() const;

    std::unique_ptr<AdoConnection> m_conn;
    qint16 m_engine = 0;
    bool m_transactionOn = false;
    qint32 m_pendingTransfer = 0;
    AdoRecordsetPtr m_classRs;
    QString m_lastStatement;
    QStringList m_columnNames;

    // Details of the last completion event.
    qint32 m_lastRecordsAffected = 0;
    AdoError m_lastError;
    EventStatusEnum m_lastStatus = adStatusOK;
    AdoRecordset* m_lastRecordset = nullptr;
    bool m_asyncPending = false;
};
