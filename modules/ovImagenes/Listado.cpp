/*
 * Shows the current pet's pictures as an editable grid and opens the chosen one in an image
 * editor. BuildList supplies the query for G::gnIdMascota, ListLoaded attaches the writer for the
 * rows, and the current row's id leads to its file through ImagenesSql. The editor is made on
 * first use and pulls id, path and comment from the list through a callback, which is valid only
 * while the list exists.
 */
#include "Listado.h"
#include "ui_Listado.h"

#include "Imagen.h"
#include "ImagenesSql.h"

#include "G.h"
#include "GridRowWriter.h"
#include "Mainform.h"

#include "CGrid.h"
#include "CGridBar.h"
#include "FlexGrid.h"

#include "CAdo.h"
#include "CUniversal.h"

#include <QLabel>

namespace {

const QString kTable = QStringLiteral("Imagenes");

} // namespace

Listado::Listado(QWidget* parent) : ListScreen(parent), m_ui(std::make_unique<Ui::Listado>())
{
    setObjectName(QStringLiteral("Listado"));
    m_ui->setupUi(this);
    DeclareGridBar(m_ui->FrBotoneraGrid, 0, CGridBar::AllImages(), m_ui->lgd);
    m_ui->FrBotoneraGrid->insertSpacing(int(CGridBar::AllImages().size()), 12);
    DeclareGrid({m_ui->gdImagenes, QStringLiteral("nlst"), QStringLiteral("7,11,32,50"), nullptr, true, true});
    SetupTools(m_ui->toolsRow,
               {{QStringLiteral("Image_NA"), QStringLiteral("Mostrar Imagen"), QChar(), [this]() { Image_NA_Click(); }}});
}

Listado::~Listado() = default;

ListScreen::ListQuery Listado::BuildList()
{
    return {ImagenesSql::Build(G::gnIdMascota), ImagenesSql::Where(G::gnIdMascota), QString()};
}

void Listado::ListLoaded()
{
    gd->setEditableCells(true);
    gd->setColsMaxLength(QStringLiteral("10,15,100,50"));
    auto* writer = new GridRowWriter(gd, {kTable, QStringLiteral("nIdImagen"), QStringLiteral("nIdMascota"),
                                          []() { return G::gnIdMascota; }, QString()},
                                     this);
    // The file goes once the row's delete committed, so a refused delete
    // keeps the row with its picture.
    writer->onDelete.after = [](qint32, qint32 nId) {
        G::Universal().File_Kill(ImagenesSql::FilePath(G::gsPicsPath, nId));
    };
    connect(gd, &CGrid::evtComboDropDown, this, &Listado::gd_evtComboDropDown);
}

bool Listado::FirstActivation()
{
    G::CaptionMascota(this);
    gd->SendData_Db_To_Grid();
    gd->Focus(true);
    return true;
}

QString Listado::PrintTitle() const
{
    return G::Ado().Translate(QStringLiteral("Imágenes"));
}

qint32 Listado::CurrentId()
{
    if (!gd || gd->EmptyGrid())
        return 0;
    const qint32 id = gd->nId(rp_Current);
    return id > 0 ? id : 0;
}

QString Listado::CurrentPath()
{
    const qint32 id = CurrentId();
    return id > 0 ? ImagenesSql::FilePath(G::gsPicsPath, id) : QString();
}

QString Listado::CurrentComment()
{
    return CurrentId() > 0 ? gd->CellText(-1, QStringLiteral("Comentario")) : QString();
}

Imagen* Listado::Editor() const
{
    return m_editor.data();
}

// The editor asks for the list's current picture each time it becomes
// active, so coming back to it after choosing another row shows that row's
// picture.
void Listado::Image_NA_Click()
{
    if (CurrentId() <= 0)
        return;
    // m_editor is a QPointer: it becomes null when the editor is destroyed, and the next click
    // then builds a new one.
    if (!m_editor) {
        m_editor = new Imagen;
        // The source is set before the editor is shown, because the editor's Form_Activate asks it
        // for the picture to load.
        m_editor->setPictureSource([this]() {
            return Imagen::Picture{CurrentId(), CurrentPath(), CurrentComment()};
        });
        if (auto* host = qobject_cast<Mainform*>(window()))
            host->ShowScreen(m_editor);
    }
    frm()->FormChild_Show(m_editor);
    // If activation has already loaded this row, ShowPicture sees the same id and only takes over
    // the comment. If no activation took place, this call is the one that loads the picture.
    m_editor->ShowPicture({CurrentId(), CurrentPath(), CurrentComment()});
}

void Listado::Frm_evtKeyEscape()
{
    // The editor may still ask to save, and its answer needs the list's row, so it is closed
    // before the base class handles Escape.
    if (m_editor)
        m_editor->CloseEditor();
    ListScreen::Frm_evtKeyEscape();
}

void Listado::gd_evtComboDropDown(qint32)
{
    gd->Combo_FillControl2(ImagenesSql::TiposSql(), QStringLiteral("sTipoImagen"), QStringLiteral("nIdTipoImagen"),
                           false);
}
