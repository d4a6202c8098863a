#include "CGrid.h"

#include "Notice.h"
#include "Q4Controls/CEntry.h"
#include "Q4Controls/MTasks.h"

#include <QVarLengthArray>
#include <QWidget>

#include <algorithm>

using namespace Q4Controls;

namespace {

// The same text but for the case of its letters. Case folding keeps the
// length, and the common start needs no folding: a new statement of a list
// usually differs from the last one only in a value near its end.
bool sameIgnoringCase(const QString& a, const QString& b)
{
    if (a.size() != b.size())
        return false;
    const auto differ = std::mismatch(a.cbegin(), a.cend(), b.cbegin());
    const qsizetype at = differ.first - a.cbegin();
    return QStringView(a).mid(at).compare(QStringView(b).mid(at), Qt::CaseInsensitive) == 0;
}

} // namespace

QString CGrid::SQL()
{
    try {
        if (!m_sql.isEmpty())
            return m_sql;
        QString sql;
        QString replacing;
        emit evtBuildSQL(sql, replacing);
        setColsDbFlds_Replace(replacing);
        if (!sql.isEmpty())
            m_sql = sql;
        return m_sql;
    } catch (const Q4Error& e) {
        raise(QStringLiteral("SQL(Get)"), e);
    }
}

const CGrid::SqlTraits& CGrid::sqlTraits() const
{
    if (m_sqlTraits.text != m_sql) {
        m_sqlTraits = {m_sql};
        const auto isAt = [this](qsizetype i, QLatin1StringView word) {
            // An ASCII character folds to no other letter, so a second
            // letter of ASCII decides before the whole word is folded.
            const QChar second = m_sql[i + 1];
            if (second.unicode() < 0x80 && (second.unicode() | 0x20) != (word[1].unicode() | 0x20))
                return false;
            return QStringView(m_sql).mid(i, word.size()).compare(word, Qt::CaseInsensitive) == 0;
        };
        // One pass for the three words: a list's statement is long and
        // changes with every filter.
        const QLatin1StringView groupBy("GROUP BY");
        const QLatin1StringView transform("TRANSFORM");
        const QLatin1StringView top(" TOP ");
        const qsizetype size = m_sql.size();
        const char16_t* text = reinterpret_cast<const char16_t*>(m_sql.constData());
        for (qsizetype i = 0; i + 1 < size; ++i) {
            // The letters in either case, and the blank (a NUL too, which
            // the word's own comparison then refuses).
            const char16_t folded = text[i] | 0x20;
            if (folded == u'g') {
                if (!m_sqlTraits.grouped && i + groupBy.size() <= size && isAt(i, groupBy))
                    m_sqlTraits.grouped = true;
            } else if (folded == u't') {
                if (!m_sqlTraits.crosstab && i + transform.size() <= size && isAt(i, transform))
                    m_sqlTraits.crosstab = true;
            } else if (folded == u' ') {
                if (i + top.size() <= size && isAt(i, top))
                    m_sqlTraits.lastTop = i;
            }
        }
    }
    return m_sqlTraits;
}

void CGrid::setSQL(const QString& sNewSql)
{
    try {
        if (sqlTraits().grouped)
            m_enableInternalFFO = false;
        if (sNewSql == m_sql || sameIgnoringCase(sNewSql, m_sql) || m_sql.isEmpty()) {
            m_sql = sNewSql;
            return;
        }
        m_sql = sNewSql.trimmed();
        // A list shows other rows by another WHERE far more often than other
        // columns: the fields of an unchanged select list stay.
        if (!selectListAsBefore()) {
            m_vColsDbFlds.clear();
            ColsDbFlds_AutoSet();
        }
        m_pendingRefresh = 0;
    } catch (const Q4Error& e) {
        raise(QStringLiteral("SQL(Let)"), e);
    }
}

QString CGrid::SQL_Builder(QString sSQL, const QString& sTop, const QString& sWhere, const QString& sOrderBy)
{
    try {
        sSQL = sSQL.trimmed();
        CAdo& ado = db();
        QString select = ado.SQL_GetPart(sSQL, sp_Select);
        const QString from = ado.SQL_GetPart(sSQL, sp_From);
        const QString where = ado.SQL_GetPart(sSQL, sp_Where);
        const QString order = ado.SQL_GetPart(sSQL, sp_Order);
        if (!sSQL.contains(QLatin1String(" TOP "), Qt::CaseInsensitive)) {
            select = sTop + QLatin1Char(' ') + select;
        } else if (!sTop.isEmpty()) {
            // The old limit goes: the list from the first blank at or after
            // its fifth character.
            const qsizetype blank = select.indexOf(QLatin1Char(' '), 4);
            select = sTop + QLatin1Char(' ') + (blank < 0 ? QString() : select.mid(blank + 1));
        }
        const QString condition = sWhere.isEmpty() ? where : sWhere;
        const QString whereText = condition.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condition;
        QString orderText = sOrderBy.isEmpty() ? order : sOrderBy;
        orderText = orderText.isEmpty() ? QString() : QStringLiteral(" ORDER BY ") + orderText;
        orderText.remove(QStringLiteral("DISTINCTROW"), Qt::CaseInsensitive).remove(QStringLiteral("DISTINCT"), Qt::CaseInsensitive);
        return QStringLiteral("SELECT ") + select.trimmed() + QStringLiteral(" FROM ") + from + QLatin1Char(' ') + whereText
            + QLatin1Char(' ') + orderText;
    } catch (const Q4Error& e) {
        raise(QStringLiteral("SQL_Builder"), e);
    }
}

namespace {

// The next " AS " of a select list at or after `from`, in any case; -1
// when there is none.
qsizetype nextAsSeparator(const QString& select, qsizetype from)
{
    const QChar* text = select.constData();
    for (qsizetype i = from; i + 4 <= select.size(); ++i) {
        if (text[i] == u' ' && (text[i + 1] == u'A' || text[i + 1] == u'a') && (text[i + 2] == u'S' || text[i + 2] == u's')
            && text[i + 3] == u' ')
            return i;
    }
    return -1;
}

} // namespace

// The bracketed names of a select list, one per piece between its " AS "
// separators: the pieces without a bracket (the first expression) give
// none.
QStringList CGrid::bracketedNames(const QString& select)
{
    QStringList names;
    qsizetype from = 0;
    while (from >= 0) {
        const qsizetype next = nextAsSeparator(select, from);
        const QStringView piece = QStringView(select).mid(from, next < 0 ? -1 : next - from);
        from = next < 0 ? -1 : next + 4;
        const qsizetype open = piece.indexOf(QLatin1Char('['));
        if (open < 0)
            continue;
        const qsizetype close = piece.indexOf(QLatin1Char(']'), open + 1);
        names << piece.mid(open + 1, close < 0 ? -1 : close - open - 1).trimmed().toString();
    }
    return names;
}

void CGrid::ColsAliases_Set(QString sSQL)
{
    const QString select = db().SQL_GetPart(sSQL, sp_Select);
    // A list shown again mostly keeps its select list: its names are read
    // once, their translations every time.
    if (select != m_aliasNames.select || m_aliasNames.select.isNull())
        m_aliasNames = {select, bracketedNames(select)};
    QStringList aliases;
    aliases.reserve(m_aliasNames.names.size());
    for (const QString& name : std::as_const(m_aliasNames.names))
        aliases << CEntry::Translate(name);
    vColsAliases = aliases;
}

QString CGrid::SQL_Lang(QString& sSQL)
{
    try {
        // The names stay views of the statement: mostly each is its alias
        // already and nothing is replaced.
        QVarLengthArray<QStringView, 16> names;
        qsizetype i = 0;
        while ((i = sSQL.indexOf(QLatin1Char('['), i)) >= 0) {
            const qsizetype close = sSQL.indexOf(QLatin1Char(']'), i + 1);
            if (close < 0)
                break;
            names.append(QStringView(sSQL).mid(i + 1, close - i - 1));
            i = close + 1;
        }
        QString s = sSQL;
        for (qsizetype k = 0; k < vColsAliases.size() && k < names.size(); ++k) {
            if (names[k] == vColsAliases[k])
                continue;
            s.replace(QLatin1Char('[') + names[k].toString() + QLatin1Char(']'),
                      QLatin1Char('[') + vColsAliases[k] + QLatin1Char(']'), Qt::CaseInsensitive);
        }
        return s;
    } catch (const Q4Error& e) {
        raise(QStringLiteral("SQL_Lang"), e);
    }
}

QString CGrid::GridDevMessage(qint16 nMessage, bool bShow)
{
    if (!bShow || !MTasks::InIde())
        return QString();
    const QString br = QStringLiteral("\r\n");
    QString text;
    switch (nMessage) {
    case 0:
        text = QStringLiteral("Olvidó definir el string SQL del grid.") + br + br
            + QStringLiteral("Agregar la sig línea en el evento evtBuildSQL: ") + br + QStringLiteral("SQL = ''SELECT...''");
        break;
    case 1: text = QStringLiteral("Esta tabla no es modificable ya que su EditableCells = false"); break;
    case 3:
        text = QStringLiteral("Olvidó definir el porcentaje de ancho de las cols del grid.") + br + br
            + QStringLiteral("Agregar la sig línea a Form_Load: ") + br + QStringLiteral("gd_MiGrid.ColsWidthPercent = ''2,3''");
        break;
    case 4:
        text = QStringLiteral("Falta definir ") + QString::number(Cols() - m_colsCtlType.size() - 1)
            + QStringLiteral(" columna/s") + br
            + QStringLiteral("Olvidó definir los tipos de controles/formato para todas o alguna de las cols del grid.") + br
            + br + QStringLiteral("Agregar la sig línea a Form_Load: ") + br + QStringLiteral("gd_MiGrid.ColsCtlType = ''ttt...''");
        break;
    case 7:
        text = QStringLiteral("El número de columnas numéricas declaradas para el grid") + br
            + QStringLiteral("no coincide con la cantidad de cols del mismo.") + br + br
            + QStringLiteral("Agregar la sig línea a Form_Load: ") + br + QStringLiteral("gd_MiGrid.ColsNumeric = ''2,3''");
        break;
    case 9:
        text = QStringLiteral("Alguna de las cols de su sql usa CASE y el grid no está preparado") + br
            + QStringLiteral("para traducir esos campos en cols de ordenamiento. Use IIF.") + br
            + QStringLiteral("Debe pasar las cols del grid al formato Access aunque esté trabajando") + br
            + QStringLiteral("en SqlServer.");
        break;
    default: return QString();
    }
    QString title = QStringLiteral("Mensajes del grid -> ");
    if (m_form)
        title += m_form->objectName() + QStringLiteral("::") + sControlName;
    Notice::show(QMessageBox::Warning, title, text);
    return QString();
}
