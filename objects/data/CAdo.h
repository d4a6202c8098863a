#pragma once

#include "AdoConnection.h"
#include "AdoPagedRecordset.h"
#include "AdoRecordset.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <memory>

class PrintDocument;
class TransactionScope;
class QWidget;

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

// Server administration: the operations of SqlService.
enum eSqlService : qint32 {
    ss_Attach = 0,
    ss_Detach = 1,
    ss_Kill = 2,
    ss_Backup = 3,
    ss_Restore = 4,
    ss_Stop = 5,
    ss_Pause = 6,
    ss_Start = 7,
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
    // Opens a paged record set on the query, rewritten for the engine as
    // GetRs does: it counts the rows and reads one page when asked. With
    // bAsync the count runs in the background while the event loop turns;
    // its failure is raised. True when the query gives rows.
    bool GetRsPaged(const QString& sSQL, AdoPagedRecordsetPtr& RsTemp, bool bAsync = false);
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
    // Begins, commits or rolls back the connection's transaction. Inside an
    // open TransactionScope the scope holds the work: a begin or a commit
    // joins it, and a rollback raises, so that the scope's owner rolls back.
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
    // Record locks: the stamp "computer|yyyymmdd|hhmm|process" in a record's
    // sLock column marks it as being edited by a program of a computer.
    // RecLock takes it (bLock True; False when another computer or another
    // program of this one that still runs holds it, with a message when
    // bShowMessage) or releases it (bLock False); nId -1 adds a new record
    // locked from the start and returns its key in nId; 0 does nothing. The
    // test and the write of a stamp are one transaction under the engine's
    // write or row lock, so of two programs locking a free record at once
    // exactly one gets it.
    bool RecLock(const QString& sTable, qint32& nId, bool bLock, bool bShowMessage = true);
    bool RecLock(const QString& sTable, const qint32& nId, bool bLock, bool bShowMessage = true);
    // Record writes. Field lists are comma-separated names, value lists the
    // same number of Access SQL literals (commas inside quoted texts do not
    // cut). RecInsert adds a record through the lock and returns its key, -1
    // when no record could be added; RecUpdate returns the records affected.
    qint32 RecInsert(const QString& sTable, const QString& sFlds, const QString& sVals);
    qint32 RecUpdate(const QString& sTables, const QString& sFlds, const QString& sVals,
                     const QString& sWhere = QString());
    bool RecDelete(const QString& sTables, const QString& sWhere, bool bAsync = false);
    // Copies the records a query selects as new records of its table, with
    // the named columns given other values (texts; a value in single quotes
    // may hold commas). One transaction: a failure adds none of them.
    // Returns the key of the last record added, 0 when there was none.
    qint32 SendData_Rs_To_Db(const QString& sSQL, const QString& svFldsToChange = QString(),
                             const QString& svValsToChange = QString());

    bool TableExists(const QString& sTable);
    void TableCreate(const QString& sTable, const QString& sFlds, const QString& sSQL = QString(),
                     bool bEraseOldTable = false);
    void TableDrop(const QString& sTable);

    // Server administration and record-set exports.
    // SqlService: True when the operation was done. An empty sSvr means this
    // computer and receives its name. The file and login arguments that an
    // operation needs are described with the operations in CAdoSqlService.cpp.
    bool SqlService(eSqlService Oper, QString& sSvr, const QString& sDba = QString(),
                    const QString& sMdfPath = QString(), const QString& sLdfPath = QString(),
                    const QString& sBakPath = QString(), const QString& sUsr = QString(),
                    const QString& sPwd = QString());
    bool SqlService(eSqlService Oper, const QString& sSvr = QString(), const QString& sDba = QString(),
                    const QString& sMdfPath = QString(), const QString& sLdfPath = QString(),
                    const QString& sBakPath = QString(), const QString& sUsr = QString(),
                    const QString& sPwd = QString());
    // The writers use the record set where it stands: they move it to its
    // first record and leave it after its last. False, after a message, when
    // the file cannot be written; the file is then left as it was.
    bool SendData_Rs_To_Xml(const AdoRecordsetPtr& pRecordset, const QString& sPathXml);
    AdoRecordsetPtr SendData_Xml_To_Rs(const QVariant& sPathXml);
    bool SendData_Rs_To_Html(const AdoRecordsetPtr& pRecordset, const QString& sPathHtml = QString(),
                             const QVariant& vableAttribs = QStringLiteral("border='1' width='100%'"),
                             const QVariant& vNullValues = QVariant(), bool bShowFieldNames = true);
    bool SendData_Rs_To_Txt(const AdoRecordsetPtr& pRecordset, const QString& sPathTxt,
                            const QString& sSeparador = QStringLiteral(";"));
    bool SendData_Rs_To_Xls(const AdoRecordsetPtr& pRecordset, const QString& sPathXls = QString(),
                            const QString& strHiddenCols = QString());

    // Record set print: the query as a titled table in a print document.
    QVariant FillVsPrinterWithData(PrintDocument& vp, const QString& sHdrLeftPart, const QString& sFinalComments,
                                   const QString& sReportTitle, bool bInTable, QString& sSQL, bool bAlternColors,
                                   const QString& sColFmt);

    // Form binding and list filling. A form is any QWidget; FormControl.h
    // tells which Qt classes stand for which controls, how control arrays
    // and frames are found, and where item data lives. sInContainer names
    // the frames to transfer (empty: the whole form). Text boxes, combo
    // boxes, labels, check boxes and rating sliders take part; option
    // buttons and list boxes are not bound. A save converts every value
    // first and writes all of them in one update, or nothing: a value that
    // its column cannot keep raises an error naming the field. A save that
    // meets another program's change of the row reads it again and retries
    // a few times, half a second apart, then raises; a transfer asked for
    // while another one waits raises at once. RV_pWrittenFields, when given,
    // receives the fields a completed save took from the form (changed or
    // not), as the record set names them.
    bool SendData_Frm_To_Db(QWidget* oForm, const QString& sSQL, bool bAsync = false,
                            const QStringList& sInContainer = QStringList(),
                            QStringList* RV_pWrittenFields = nullptr);
    bool SendData_Db_To_Frm(QWidget* oForm, const QString& sSQL, bool bAsync = false,
                            const QStringList& sInContainer = QStringList());
    // One key/value row per tagged control; the save warns about keys
    // without a row and adds none. With RV_pWarnings the warnings' texts are
    // handed back instead of shown, for a caller whose transaction is still
    // open to show them once it has ended.
    bool SendData_Frm_To_Db_2(QWidget* oForm, const QString& SqlUpdStrTabla, const QString& SqlUpdWhere,
                              const QString& SqlUpdStrDato, const QString& SqlUpdStrValor,
                              const QString& sNewRecOnFieldName = QString(),
                              const QString& sNewRecOnFieldValue = QString(), QStringList* RV_pWarnings = nullptr);
    bool SendData_Db_To_Frm_2(QWidget* oForm, const QString& SQLGetStrTabla, const QString& SQLGetWhere,
                              const QString& SQLGetStrDato, const QString& SQLGetStrValor);
    // Ctl is a QComboBox or a QListWidget; the result is the query's record count.
    qint32 FillControl(QWidget* Ctl, QString& sSQL, bool bChooseFirstItem = false, bool bClearFirst = false);
    qint32 FillControl(QWidget* Ctl, const QString& sSQL, bool bChooseFirstItem = false, bool bClearFirst = false);
    qint32 FillControl2(QWidget* Ctl, QString& sSQL, const QString& sShowField, const QString& sItemDataField,
                        bool bAddItemDataToText = false, bool bChooseFirstItem = false,
                        const QString& sChooseItemdataOrText = QString(), bool bClearFirst = false);
    qint32 FillControl2(QWidget* Ctl, const QString& sSQL, const QString& sShowField, const QString& sItemDataField,
                        bool bAddItemDataToText = false, bool bChooseFirstItem = false,
                        const QString& sChooseItemdataOrText = QString(), bool bClearFirst = false);
    void FillControl3(QWidget* Ctl, const QString& sChooseText, const QStringList& sValues);

    // Splits a comma list whose quoted texts may hold commas, as RecUpdate
    // splits its fields and values.
    static QStringList SplitLocal(const QString& text);

Q_SIGNALS:
    // Every statement completed on the connection, also the failed ones.
    void QueryCompleted(bool succeeded);

private:
    // The writers' transaction: the caller's when one is open, else their own.
    friend class TransactionScope;
    QString lockKeyColumn(const QString& sTable);
    void rememberKeyColumn(const QString& sTable, AdoRecordset& rs);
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
    TransactionScope* m_innermostScope = nullptr;
    quint32 m_savepointSerial = 0;
    void forgetTransaction();
    qint32 m_pendingTransfer = 0;
    AdoRecordsetPtr m_classRs;
    QString m_lastStatement;
    QStringList m_columnNames;
    QHash<QString, QString> m_lockKeyColumns;  // lower-case table -> its key column, for RecLock

    // Form binding: the transfer that an asynchronous open left pending.
    AdoRecordsetPtr openTransferRecord(QWidget* oForm, QString& sSQL, bool bAsync, qint32 mark, bool& started);
    void finishPendingTransfer(EventStatusEnum adStatus, AdoRecordset* pRecordset);
    QPointer<QWidget> m_transferForm;
    QString m_transferSql;
    bool m_transferCompleted = false;
    bool m_transferBusy = false;

    // Details of the last completion event.
    qint32 m_lastRecordsAffected = 0;
    AdoError m_lastError;
    EventStatusEnum m_lastStatus = adStatusOK;
    AdoRecordset* m_lastRecordset = nullptr;
    bool m_asyncPending = false;
};
