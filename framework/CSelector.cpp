/*
 * Fills one list with "name -> address" texts from a query, moves items between it and a second
 * list, and splits the texts back into their parts. Llenar takes a statement from LlenarSql,
 * appends the caller's condition once CondicionAceptada has passed it, and writes the rows into
 * m_origen. The item text is the only store of both values, so the arrow used to build it and the
 * one part splits on must agree. Setup must come first: Llenar, Añadir and DatosRecuperar use the
 * lists without testing them for null.
 */
#include "CSelector.h"

#include "G.h"
#include "ScreenTools.h"

#include "CAdo.h"
#include "CUniversal.h"
#include "Q4Error.h"
#include "VbConvert.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QSet>

namespace {

const QString kArrow = QStringLiteral(" -> ");

// Indexed by Valor, so the order must follow eValor: 0 gives sFax, 3 gives sProductoServicio.
const char* const addressColumns[] = {"sFax", "sEmail", "sTelefono2", "sProductoServicio"};

// The words a condition may hold besides column names.
const QSet<QString>& allowedWords()
{
    // Kept in capitals, because the scan turns each word to capitals before looking it up. These
    // words may stand before a parenthesis, as in "NOT (" or "AND (".
    static const QSet<QString> words{QStringLiteral("AND"),  QStringLiteral("OR"),      QStringLiteral("NOT"),
                                     QStringLiteral("LIKE"), QStringLiteral("BETWEEN"), QStringLiteral("IN"),
                                     QStringLiteral("IS"),   QStringLiteral("NULL"),    QStringLiteral("TRUE"),
                                     QStringLiteral("FALSE")};
    return words;
}

// Words of SQL that never name a column of a condition.
const QSet<QString>& refusedWords()
{
    static const QSet<QString> words{
        QStringLiteral("SELECT"), QStringLiteral("FROM"),    QStringLiteral("WHERE"),  QStringLiteral("UNION"),
        QStringLiteral("INSERT"), QStringLiteral("UPDATE"),  QStringLiteral("DELETE"), QStringLiteral("DROP"),
        QStringLiteral("CREATE"), QStringLiteral("ALTER"),   QStringLiteral("EXEC"),   QStringLiteral("EXECUTE"),
        QStringLiteral("INTO"),   QStringLiteral("JOIN"),    QStringLiteral("ORDER"),  QStringLiteral("GROUP"),
        QStringLiteral("HAVING"), QStringLiteral("CASE"),    QStringLiteral("WHEN"),   QStringLiteral("THEN"),
        QStringLiteral("ELSE"),   QStringLiteral("END"),     QStringLiteral("LIMIT"),  QStringLiteral("TOP"),
        QStringLiteral("GRANT"),  QStringLiteral("DECLARE"), QStringLiteral("TRUNCATE"), QStringLiteral("EXISTS"),
        QStringLiteral("ANY"),    QStringLiteral("ALL"),     QStringLiteral("SOME"),   QStringLiteral("AS"),
        QStringLiteral("ON"),     QStringLiteral("SET"),     QStringLiteral("VALUES"), QStringLiteral("WITH")};
    return words;
}

bool isNameChar(QChar c)
{
    // The test is by Unicode, so accented letters and ñ count as part of a name.
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// A column name at i: name, [name], optionally "." and another; i moves past
// it. False when the text there is no name.
bool readName(const QString& s, int& i)
{
    // Reads one part of the name and leaves i just after it; on failure the caller gives up on the
    // whole condition.
    const auto one = [&s, &i]() {
        if (i < s.size() && s[i] == QLatin1Char('[')) {
            const int close = s.indexOf(QLatin1Char(']'), i + 1);
            // An unclosed bracket and an empty "[]" are refused; for "[]" the closing bracket lies
            // at i + 1.
            if (close < 0 || close == i + 1)
                return false;
            for (int k = i + 1; k < close; ++k)
                if (!isNameChar(s[k]) && s[k] != QLatin1Char(' '))
                    return false;
            i = close + 1;
            return true;
        }
        if (i >= s.size() || !(s[i].isLetter() || s[i] == QLatin1Char('_')))
            return false;
        while (i < s.size() && isNameChar(s[i]))
            ++i;
        return true;
    };
    if (!one())
        return false;
    if (i < s.size() && s[i] == QLatin1Char('.')) {
        // After a dot a second part is required, so "Clientes." fails. A third part is not read:
        // in "a.b.c" the second dot stays for the scan, which refuses it.
        ++i;
        return one();
    }
    return true;
}

} // namespace

CSelector::CSelector(QObject* parent) : QObject(parent) {}

void CSelector::Setup(QWidget* oForm, QListWidget* Lst_Origen, QListWidget* Lst_Destino, QAbstractButton* cmdDerecha,
                      QAbstractButton* cmdIzquierda, QCheckBox* ckSelecTodosOrigen, QCheckBox* ckSelecTodosDestino)
{
    try {
        m_form = oForm;
        m_origen = Lst_Origen;
        m_destino = Lst_Destino;
        m_ckOrigen = ckSelecTodosOrigen;
        m_ckDestino = ckSelecTodosDestino;
        // The lists are required, the buttons and boxes optional. The error thrown here is caught
        // below, so a missing list is logged and nothing gets connected.
        if (!m_origen || !m_destino)
            throw Q4Error(5, QStringLiteral("Invalid procedure call or argument"));
        if (cmdDerecha)
            connect(cmdDerecha, &QAbstractButton::clicked, this, [this]() { Mover(false); });
        if (cmdIzquierda)
            connect(cmdIzquierda, &QAbstractButton::clicked, this, [this]() { Mover(true); });
        // toggled also fires when code changes the box, so the setChecked(false) in Llenar clears
        // the selection through this same path.
        if (m_ckOrigen)
            connect(m_ckOrigen, &QCheckBox::toggled, this, [this](bool on) { selectAll(m_origen, on); });
        if (m_ckDestino)
            connect(m_ckDestino, &QCheckBox::toggled, this, [this](bool on) { selectAll(m_destino, on); });
    } catch (const Q4Error&) {
        G::ErrorLog(QStringLiteral("CSelector::Setup"));
    }
}

QString CSelector::LlenarSql(qint16 Datos, qint16 Valor)
{
    // Guards the index into addressColumns. An empty statement tells Llenar to list nothing.
    if (Valor < 0 || Valor > 3)
        return QString();
    const QString col = QString::fromLatin1(addressColumns[Valor]);
    switch (Datos) {
    // Each statement ends inside its WHERE clause, so Llenar can append " AND " and a condition.
    // The joins here let that condition name columns of pets, species, vaccinations or invoices;
    // DISTINCT then folds the repeats they cause, so a client with three pets is listed once.
    // Access needs the nested parentheses around successive joins.
    case dt_Clientes:
        return QStringLiteral("SELECT DISTINCT Clientes.sCliente,Clientes.") + col
            + QStringLiteral(
                   " FROM ((((((((Clientes "
                   " LEFT JOIN Mascotas ON Clientes.nIdCliente=Mascotas.nIdCliente)"
                   " LEFT JOIN TipoCliente ON Clientes.nIdTipoCliente=TipoCliente.nIdTipoCliente)"
                   " LEFT JOIN TipoEspecie ON TipoEspecie.nIdTipoEspecie=Mascotas.nIdTipoEspecie)"
                   " LEFT JOIN TipoRaza ON TipoRaza.nIdTipoRaza=Mascotas.nIdTipoRaza)"
                   " LEFT JOIN Vacunaciones ON Vacunaciones.nIdMascota=Mascotas.nIdMascota)"
                   " LEFT JOIN ProductosServicios ON Vacunaciones.nIdProductoServicio=ProductosServicios.nIdProductoServicio)"
                   " LEFT JOIN FacturasItems ON FacturasItems.nIdMascota=Mascotas.nIdMascota)"
                   " LEFT JOIN Facturas ON FacturasItems.nIdFactura=Facturas.nIdFactura)"
                   " WHERE (Clientes.")
            + col + QStringLiteral("<>'')  AND Clientes.bActivo=true ");
    case dt_Proveedores:
        return QStringLiteral("SELECT sProveedor,") + col + QStringLiteral(" FROM Proveedores WHERE (") + col
            + QStringLiteral("<>'')  AND bActivo=true ");
    case dt_Empleados:
        return QStringLiteral("SELECT sEmpleado,") + col + QStringLiteral(" FROM Empleados WHERE (") + col
            + QStringLiteral("<>'')  AND bActivo=true ");
    // The id takes the place of the name, so Dato1 gives a product's id as text.
    case dt_Productos:
        return QStringLiteral("SELECT nIdProductoServicio,") + col
            + QStringLiteral(",sTipoProdServ  FROM ProductosServicios"
                             " LEFT JOIN TipoProdServ ON ProductosServicios.nIdTipoProdServ=TipoProdServ.nIdTipoProdServ"
                             " WHERE (")
            + col + QStringLiteral("<>'') ");
    default:
        return QString();
    }
}

bool CSelector::CondicionAceptada(const QString& sWhere)
{
    // A single id test such as "Clientes.nIdCliente = 12" passes at once. The pattern is anchored
    // at both ends, so anything added to it sends the text through the scan below.
    static const QRegularExpression idTest(
        QStringLiteral("^\\s*(Clientes\\.nIdCliente|Proveedores\\.nIdProveedor|Empleados\\.nIdEmpleado)\\s*=\\s*\\d+\\s*$"));
    if (idTest.match(sWhere).hasMatch())
        return true;
    const QString& s = sWhere;
    int depth = 0;
    bool any = false;
    int i = 0;
    // Takes one token a turn, and each branch must move i or return, or the loop would not end.
    // "sCliente LIKE 'A%'" is read as a name, a word and a quoted text. The scan judges the kinds
    // of tokens, not their order, so an accepted condition may still fail in the database as bad
    // syntax.
    while (i < s.size()) {
        const QChar c = s[i];
        if (c.isSpace()) {
            ++i;
            continue;
        }
        any = true;
        if (c == QLatin1Char('\'')) {
            ++i;
            for (;;) {
                if (i >= s.size())
                    return false; // unbalanced quote
                if (s[i] == QLatin1Char('\'')) {
                    // A doubled quote stands for one quote inside the text: in 'D''Oro' the scan
                    // steps over both and goes on to the last quote. What lies between the quotes
                    // is not examined further.
                    if (i + 1 < s.size() && s[i + 1] == QLatin1Char('\'')) {
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                ++i;
            }
        } else if (c == QLatin1Char('(')) {
            ++depth;
            ++i;
        } else if (c == QLatin1Char(')')) {
            // Tested at each step and not just at the end, so ")(" is refused although its counts
            // match.
            if (--depth < 0)
                return false;
            ++i;
        } else if (c == QLatin1Char(',')) {
            // A comma belongs only inside parentheses, as in IN (1, 2).
            if (depth == 0)
                return false;
            ++i;
        } else if (c == QLatin1Char('=')) {
            ++i;
        } else if (c == QLatin1Char('<') || c == QLatin1Char('>')) {
            ++i;
            // Takes the second sign of <=, >= and <> together with the first.
            if (i < s.size() && (s[i] == QLatin1Char('=') || (c == QLatin1Char('<') && s[i] == QLatin1Char('>'))))
                ++i;
        } else if (c.isDigit() || (c == QLatin1Char('-') && i + 1 < s.size() && s[i + 1].isDigit())) {
            // A minus counts only as the sign of a digit right after it: "-5" is read as a number,
            // while "--" falls to the last branch and is refused.
            ++i;
            while (i < s.size() && (s[i].isDigit() || s[i] == QLatin1Char('.')))
                ++i;
            // A number must not run into a name, so "12abc" is refused.
            if (i < s.size() && isNameChar(s[i]))
                return false;
        } else if (c.isLetter() || c == QLatin1Char('_') || c == QLatin1Char('[')) {
            const int start = i;
            if (!readName(s, i))
                return false;
            const QString word = s.mid(start, i - start).toUpper();
            if (refusedWords().contains(word))
                return false;
            // Looks ahead past spaces without moving i, so "Nombre (" is recognised as a call just
            // like "Nombre(".
            int next = i;
            while (next < s.size() && s[next].isSpace())
                ++next;
            // A function call: a name followed by "(" that is no IN list.
            if (next < s.size() && s[next] == QLatin1Char('(') && word != QLatin1String("IN")
                && !allowedWords().contains(word))
                return false;
        } else {
            return false; // ";", comment markers, operators of no accepted kind
        }
    }
    // Blank text holds no token and is refused, as is an open parenthesis left over, as in "(a=1".
    // Llenar treats a blank condition as none and does not ask.
    return any && depth == 0;
}

void CSelector::Llenar(qint16 Datos, qint16 Valor, const QString& sWhere)
{
    if (m_ckOrigen)
        m_ckOrigen->setChecked(false);
    // Emptied before anything is checked, so an unknown kind or a refused condition leaves an
    // empty list, not the rows of the last call.
    m_origen->clear();
    QString sql = LlenarSql(Datos, Valor);
    if (sql.isEmpty())
        return;
    if (!sWhere.trimmed().isEmpty()) {
        if (!CondicionAceptada(sWhere))
            return;
        sql += QStringLiteral(" AND ") + sWhere;
    }
    const AdoRows rows = G::Ado().GetRows(sql);
    // The rows come by column first: rows[0] holds the names and rows[1] the addresses, and r runs
    // over the records.
    if (rows.size() < 2)
        return;
    for (int r = 0; r < rows[0].size(); ++r) {
        auto* item = new QListWidgetItem(vbText(rows[0][r]) + kArrow + vbText(rows[1][r]));
        item->setData(Qt::UserRole, 0);
        m_origen->addItem(item);
    }
}

void CSelector::Añadir(QLineEdit* txtNombre, QLineEdit* txtValor)
{
    if (!txtNombre || !txtValor)
        return;
    if (txtNombre->text().isEmpty() || txtValor->text().isEmpty()) {
        // m_form turns null when the screen is destroyed; the window of the text field then stands
        // in to find the status bar.
        QWidget* form = m_form ? m_form.data() : txtNombre->window();
        ScreenTools::Status(G::FrameOf(form), QStringLiteral("Datos incompletos!"), true, 255, 200);
        return;
    }
    auto* item = new QListWidgetItem(txtNombre->text() + kArrow + txtValor->text());
    item->setData(Qt::UserRole, 0);
    m_destino->addItem(item);
    // Cleared only once the item has been added, so refused input stays in the fields to be
    // completed.
    txtNombre->clear();
    txtValor->clear();
}

QString CSelector::part(int Index, bool bListaDestino, qint16 nPart) const
{
    QListWidget* list = bListaDestino ? m_destino : m_origen;
    // A missing list or an index out of range gives an empty text, the same as an empty part.
    if (!list || Index < 0 || Index >= list->count())
        return QString();
    return G::Universal().Str_SplitAndGet(list->item(Index)->text(), QStringLiteral("->"), nPart).trimmed();
}

QString CSelector::Dato1(int Index, bool bListaDestino) const
{
    return part(Index, bListaDestino, 0);
}

QString CSelector::Dato2(int Index, bool bListaDestino) const
{
    return part(Index, bListaDestino, 1);
}

void CSelector::DatosRecuperar(const QString& sTabla, const QString& sCampo, const QString& sWhere)
{
    const AdoRows rows =
        G::Ado().GetRows(QStringLiteral("SELECT ") + sCampo + QStringLiteral(" FROM ") + sTabla + QStringLiteral(" WHERE ") + sWhere);
    if (rows.isEmpty())
        return;
    // Each value marks the first item whose name part equals it. Items are only marked here and
    // moved together at the end, so the indexes stay valid during the search.
    for (const QVariant& v : rows[0]) {
        const QString wanted = vbText(v).trimmed();
        for (int i = 0; i < m_origen->count(); ++i) {
            if (Dato1(i, false) == wanted) {
                m_origen->item(i)->setSelected(true);
                break;
            }
        }
    }
    Mover(false);
}

void CSelector::Mover(bool bBack)
{
    try {
        QListWidget* source = bBack ? m_destino : m_origen;
        QListWidget* target = bBack ? m_origen : m_destino;
        if (!source || !target)
            return;
        int i = 0;
        // i advances only past items that stay, because taking one out shifts the rest up. With A,
        // B and C and the first two selected, i stays 0 for A and B, then C makes it 1 and the
        // loop ends.
        while (i < source->count()) {
            QListWidgetItem* item = source->item(i);
            if (!item->isSelected()) {
                ++i;
                continue;
            }
            // A new item carries over only the text and the UserRole value, so it arrives
            // unselected. takeItem hands the old item to the caller, which must delete it.
            auto* moved = new QListWidgetItem(item->text());
            moved->setData(Qt::UserRole, item->data(Qt::UserRole));
            target->addItem(moved);
            delete source->takeItem(i);
        }
        source->update();
        target->update();
    } catch (const Q4Error&) {
        G::ErrorLog(QStringLiteral("CSelector::Mover"));
    }
}

void CSelector::selectAll(QListWidget* list, bool bSelected)
{
    // The list pointer becomes null once the screen has destroyed the list.
    if (!list)
        return;
    for (int i = 0; i < list->count(); ++i)
        list->item(i)->setSelected(bSelected);
}
