/*
 * Turns a listing, a kind letter plus an SQL statement, into a pick list of template files and
 * hands the chosen one to the mail merge. Setup must run before Aceptar: it stores the listing and
 * the language folder and fills the list, and Aceptar later joins that folder, the file name kept
 * in the selected item and the stored statement. The static functions hold no state, so names,
 * folders and statements can be worked out without a window.
 */
#include "Docs.h"
#include "ui_Docs.h"

#include "G.h"

#include "CAdo.h"
#include "CUniversal.h"
#include "Frm.h"
#include "Q4Error.h"
#include "Twips.h"
#include "VbConvert.h"

#include <QDir>
#include <QListWidgetItem>

namespace {

// Where each list item keeps the file it stands for.
constexpr int kFileRole = Qt::UserRole;

const QString kTemplateEnding = QStringLiteral(".odt");

} // namespace

Docs::Docs(QWidget* parent)
    : SmallDialog(parent)
    , ui(std::make_unique<Ui::Docs>())
{
    ui->setupUi(this);
    setupSmallFrame(ui->lblTitle, ui->TitleBarClose_NA, {ui->Aceptar_BT});
    // At 1440 twips to the inch, 3915 twips is about 2.72 inches, or 261 pixels at 96 dpi.
    setMinimumSize(Twips::toPixelsX(this, 3915), Twips::toPixelsY(this, 3915));
    ui->layDocs->setAlignment(ui->Aceptar_BT, Qt::AlignHCenter);

    // The button arrives through the frame by control name, the double click straight from the
    // list; both end in Aceptar.
    connect(frm(), &Frm::evtButtonPressed, this, &Docs::Frm_evtButtonPressed);
    connect(ui->lst, &QListWidget::itemDoubleClicked, this, [this] { Aceptar(); });
}

// Defined here because unique_ptr needs the complete Ui::Docs to delete it, and the header only
// declares that class.
Docs::~Docs() = default;

// The code must match exactly, in lower case. The result ends in a slash because Aceptar appends
// the file name directly: "es" under "/d/Docs" gives "/d/Docs/Español/".
QString Docs::TemplateFolder(const QString& sDocsPath, const QString& sLang)
{
    QString language;
    if (sLang == QLatin1String("es"))
        language = QStringLiteral("Español");
    else if (sLang == QLatin1String("pt"))
        language = QStringLiteral("Português");
    else if (sLang == QLatin1String("en"))
        language = QStringLiteral("English");
    else
        return QString();
    return sDocsPath + QLatin1Char('/') + language + QLatin1Char('/');
}

// "Name.k.odt": the ending in any case, the kind letter exactly as given.
QString Docs::ListedName(const QString& sFileName, QChar kindLetter)
{
    if (sFileName.right(kTemplateEnding.size()).compare(kTemplateEnding, Qt::CaseInsensitive) != 0)
        return QString();
    const QStringList parts = sFileName.split(QLatin1Char('.'));
    // "Carta.m.odt" splits into Carta, m and odt and is listed for m as "Carta"; "Carta.odt" has
    // only two parts, and "Carta.v2.m.odt" has v2 in second place, so both are refused.
    if (parts.size() < 3 || parts.at(1) != QString(kindLetter))
        return QString();
    return parts.at(0);
}

Docs::Listing Docs::CompanyListing()
{
    // Every column of the company's row but the clinic's web account.
    return {QLatin1Char('q'),
            QStringLiteral("SELECT sLock, sNombre, sTitulo, sNif, sDomicilio, sPoblacion, sProvincia, sPais, "
                           "sCodigoPostal, sTelefono1, sTelex, sFax, sEmail, sWeb FROM ConfiguracionEmpresa")};
}

Docs::Listing Docs::PetListing(const QString& ref)
{
    // The left joins keep the pet's row when it has no owner or vet. The id goes through a number
    // first, so the text of ref never enters the statement itself.
    return {QLatin1Char('m'),
            QStringLiteral("SELECT DISTINCT ")
                + QStringLiteral(" Mascotas.nIdMascota AS [Id], ")
                + QStringLiteral(" Mascotas.sMascota AS [Mascota], ")
                + QStringLiteral(" Mascotas.sSexo AS [Sexo], ")
                + QStringLiteral(" Mascotas.dNacimiento AS [Nac], ")
                + QStringLiteral(" Clientes.nIdCliente AS [Id Cl], ")
                + QStringLiteral(" Clientes.sCliente AS [Cliente], ")
                + QStringLiteral(" Clientes.sTelefono1 AS [Tel], ")
                + QStringLiteral(" Clientes.sDomicilio AS [Domicilio], ")
                + QStringLiteral(" Clientes.sCodigoPostal AS [CP], ")
                + QStringLiteral(" Clientes.sPoblacion AS [Población], ")
                + QStringLiteral(" Clientes.sProvincia AS [Provincia], ")
                + QStringLiteral(" Clientes.dUltimaCarta AS [Ultima Carta], ")
                + QStringLiteral(" Clientes.nCartasEnviadas AS [Cartas], ")
                + QStringLiteral(" Empleados.sEmpleado AS [Veterinario], ")
                + QStringLiteral(" Empleados.sNumColegiado AS [NumColegiado] ")
                + QStringLiteral(" FROM ((Mascotas ")
                + QStringLiteral(" LEFT JOIN Clientes ON Clientes.nIdCliente=Mascotas.nIdCliente) ")
                + QStringLiteral(" LEFT JOIN Empleados ON Empleados.nIdEmpleado=Mascotas.nIdEmpleado) ")
                + QStringLiteral(" WHERE Mascotas.nIdMascota=") + QString::number(qint64(vbVal(ref)))};
}

// Any value other than dl_Empresa gives the pet listing.
Docs::Listing Docs::ListingOf(qint16 listing, const QString& ref)
{
    return listing == dl_Empresa ? CompanyListing() : PetListing(ref);
}

QString Docs::MergeSql(qint16 listing, const QString& ref)
{
    return ListingOf(listing, ref).mergeSql;
}

void Docs::Setup(qint16 listing, const QString& ref)
{
    Setup(ListingOf(listing, ref));
}

void Docs::Setup(const Listing& listing)
{
    try {
        ui->lst->clear();
        // Stored before the folder check, so an unknown language leaves an empty list but already
        // the new listing.
        m_listing = listing;
        m_folder = TemplateFolder(G::gsDocsPath, G::Ado().Lang());
        if (m_folder.isEmpty())
            return;
        const QFileInfoList files =
            QDir(m_folder).entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase);
        for (const QFileInfo& file : files) {
            const QString name = ListedName(file.fileName(), m_listing.letter);
            if (name.isEmpty())
                continue;
            auto* item = new QListWidgetItem(name, ui->lst);
            // The shown name is not unique: "Carta.m.odt" and "Carta.m.v2.odt" both appear as
            // "Carta", and only this stored name tells them apart.
            item->setData(kFileRole, file.fileName());
        }
    } catch (const Q4Error& e) {
        G::ErrorLog(QStringLiteral("Docs::Setup"), QString::number(e.Number()) + QLatin1Char(' ') + e.Description());
        // Does not return: a database error here ends the whole program with exit code 1.
        G::EndProgram(1);
    }
}

QStringList Docs::listedFiles() const
{
    QStringList files;
    for (int i = 0; i < ui->lst->count(); ++i)
        files << ui->lst->item(i)->data(kFileRole).toString();
    return files;
}

// The merge takes the listed file itself: its name is never rebuilt, so
// a template whose ending is written in capitals, or whose name has a
// translation, is found all the same. A failed merge leaves no message here.
void Docs::Aceptar()
{
    const QList<QListWidgetItem*> selected = ui->lst->selectedItems();
    if (ui->lst->count() == 0 || selected.isEmpty())
        return;
    // Only the first selected item is merged.
    const QString path = m_folder + selected.first()->data(kFileRole).toString();
    G::Universal().App_MailMerge(path, m_listing.mergeSql);
}

void Docs::Frm_evtButtonPressed(QString& sControlName)
{
    if (sControlName == QLatin1String("Aceptar_BT"))
        Aceptar();
}

void Docs::Form_Activate()
{
    ui->lst->setFocus();
}
