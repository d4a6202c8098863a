/*
 * Keeps a pet combo and a client combo in step with the database. Setup stores and fills both and
 * connects their events; from then on a released key or a choice in the pet combo runs
 * RedefinirClientes, which rebuilds the client list and then emits ClientesRedefinidos. Datos
 * caches nothing: it reads the two texts as they stand when it is called. DefineFrom_nIdMascota
 * goes the other way, from an id to the two texts.
 */
#include "CSearch.h"

#include "G.h"

#include "BoundQuery.h"

#include "CAdo.h"
#include "Q4Error.h"
#include "VbConvert.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

QString fieldText(const QVariant& value)
{
    return vbText(value);
}

void showText(QComboBox* combo, const QString& text)
{
    if (!combo)
        return;
    if (combo->isEditable()) {
        combo->setEditText(text);
    } else {
        // A text that is not among the items gives -1 from findText, which leaves nothing
        // selected.
        combo->setCurrentIndex(combo->findText(text));
    }
}

// The items of a combo made `names`, replaced where they differ: its text
// box is written once for the new first name, not emptied before it, and
// the same names leave it as it is.
void replaceItems(QComboBox* combo, const QStringList& names)
{
    // Surplus rows go first, from the end: 5 items and 3 names drop rows 3 and 4. With 2 items and
    // 4 names, kept is 2 and the last two names are inserted at row 2.
    const int count = combo->count();
    if (count > names.size())
        combo->model()->removeRows(int(names.size()), count - int(names.size()));
    const int kept = qMin(count, int(names.size()));
    for (int i = 0; i < kept; ++i) {
        if (combo->itemText(i) != names.at(i))
            combo->setItemText(i, names.at(i));
    }
    if (kept < names.size())
        combo->insertItems(kept, names.mid(kept));
}

} // namespace

CSearch::CSearch(QObject* parent)
    : QObject(parent)
{
}

void CSearch::Setup(QWidget* oForm, QComboBox* cboMascota, QComboBox* cboCliente)
{
    try {
        m_form = oForm;
        m_cboMascota = cboMascota;
        m_cboCliente = cboCliente;
        CAdo& ado = G::Ado();
        ado.FillControl(m_cboCliente, QStringLiteral("SELECT DISTINCT sCliente FROM Clientes"), false, false);
        ado.FillControl(m_cboMascota,
                        QStringLiteral("SELECT DISTINCT sMascota FROM Mascotas WHERE Mascotas.bActivo=true"), false,
                        false);
        // activated comes only from a user's choice, so filling a combo from code does not set off
        // these handlers. A chosen client is only announced; the pet list stays as it is.
        connect(m_cboCliente, &QComboBox::activated, this, [this] { emit ClienteElegido(true); });
        connect(m_cboMascota, &QComboBox::activated, this, [this] { RedefinirClientes(); });
        // The keys typed into an editable combo reach the combo, which hands
        // them to its text without passing that text's event filters; a key
        // sent to the text itself reaches only the text. Both are watched:
        // either way one key is one event.
        m_cboMascota->installEventFilter(this);
        // A combo that is not editable has no line edit, so lineEdit() gives null.
        if (QLineEdit* edit = m_cboMascota->lineEdit())
            edit->installEventFilter(this);
    } catch (const Q4Error&) {
        G::ErrorLog(QStringLiteral("CSearch::Setup"));
        G::EndProgram(1);
    }
}

bool CSearch::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyRelease) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Releases with Shift, Control or Alt still held are skipped, so shortcuts run no query.
        // The modifiers describe the state after the event, so the release of Control itself is
        // tested by its key. Auto-repeated releases are skipped too: a key held down refreshes the
        // list once, when it is let go.
        const Qt::KeyboardModifiers held = key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        if (held == Qt::NoModifier && key->key() != Qt::Key_Control && !key->isAutoRepeat())
            RedefinirClientes();
    }
    // The event is passed on, so the combo still handles the key itself.
    return QObject::eventFilter(watched, event);
}

QString CSearch::Dato(qint16 n)
{
    // Every valid call runs the whole query of Datos; to get several values of one pet, call Datos
    // once.
    if (n < 0 || n > 5)
        return QString();
    return Datos().at(n);
}

QStringList CSearch::Datos()
{
    const QString pet = m_cboMascota ? m_cboMascota->currentText() : QString();
    const QString client = m_cboCliente ? m_cboCliente->currentText() : QString();
    qint64 affected = 0;
    // The test on Clientes.sCliente drops pets without a client despite the LEFT JOIN, while a pet
    // without a species is kept. If several pets match both names, the first row returned is used.
    AdoRecordsetPtr rs = G::Ado().GetConnection()->Execute(
        QStringLiteral("SELECT Mascotas.nIdMascota, Mascotas.sMascota, TipoEspecie.sTipoEspecie, Clientes.nIdCliente, "
                       "Clientes.sCliente, Mascotas.nIdEmpleado FROM (Mascotas LEFT JOIN Clientes ON "
                       "Mascotas.nIdCliente = Clientes.nIdCliente) LEFT JOIN TipoEspecie ON Mascotas.nIdTipoEspecie = "
                       "TipoEspecie.nIdTipoEspecie WHERE Mascotas.sMascota = ? AND Clientes.sCliente = ?"),
        {pet, client}, affected);
    QStringList values(6, QStringLiteral("0"));
    if (!rs->Eof()) {
        for (int i = 0; i < 6; ++i)
            values[i] = fieldText(rs->Fields(i).Value());
    }
    rs->Close();
    return values;
}

void CSearch::fillClientsOfPet(const QString& petName)
{
    const QStringList names = BoundQuery::FirstColumn(
        QStringLiteral("SELECT DISTINCT Clientes.sCliente FROM Clientes INNER JOIN Mascotas ON Clientes.nIdCliente = "
                       "Mascotas.nIdCliente WHERE Mascotas.sMascota = ? ORDER BY Clientes.sCliente"),
        {petName});
    // No owner found: the client list is emptied, and the caller still emits its signal.
    if (names.isEmpty()) {
        m_cboCliente->clear();
        return;
    }
    replaceItems(m_cboCliente, names);
    m_cboCliente->setCurrentIndex(0);
    // Index 0 may already have been current, with other text typed over it; the text box is
    // written only if it still differs from the first name.
    if (m_cboCliente->isEditable() && m_cboCliente->currentText() != names.first())
        m_cboCliente->setEditText(names.first());
}

void CSearch::RedefinirClientes()
{
    try {
        if (!m_cboCliente || !m_cboMascota)
            return;
        const QString pet = m_cboMascota->currentText();
        if (!pet.isEmpty()) {
            fillClientsOfPet(pet);
        } else {
            G::Ado().FillControl(m_cboCliente, QStringLiteral("SELECT DISTINCT sCliente FROM Clientes"), false, true);
            // With no pet name the full client list returns with nothing selected.
            m_cboCliente->setCurrentIndex(-1);
        }
        // Sent after either branch, once the client combo has its new content, so a listener can
        // read Datos at once.
        emit ClientesRedefinidos(true);
    } catch (const Q4Error&) {
        G::ErrorLog(QStringLiteral("CSearch::RedefinirClientes"));
        G::EndProgram(1);
    }
}

void CSearch::DefineFrom_nIdMascota(qint32 nIdMascota)
{
    qint64 affected = 0;
    AdoRecordsetPtr rs = G::Ado().GetConnection()->Execute(
        QStringLiteral("SELECT Mascotas.sMascota, Clientes.sCliente FROM Mascotas LEFT JOIN Clientes ON "
                       "Mascotas.nIdCliente = Clientes.nIdCliente WHERE Mascotas.nIdMascota = ?"),
        {nIdMascota}, affected);
    QString pet;
    QString client;
    // An unknown id leaves both texts empty, and both combos are then set to the empty text.
    if (!rs->Eof()) {
        pet = fieldText(rs->Fields(0).Value());
        client = fieldText(rs->Fields(1).Value());
    }
    rs->Close();
    // Setting texts from code releases no key and emits no activated, so the client list is not
    // narrowed here; a client combo that is not editable can show only a name already among its
    // items.
    showText(m_cboMascota, pet);
    showText(m_cboCliente, client);
}
