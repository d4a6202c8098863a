/*
 * Drives the video screen: it lists the clips of the videos folder, plays the chosen one, and
 * adds, deletes or splits clips into pictures. Choosing a row stores the clip's path in
 * m_currentClip, which playing, deleting and writing frames then work on. Button presses arrive as
 * control names in Frm_evtButtonPressed, which picks the action. Adding or deleting a clip ends by
 * refilling the list, which drops the selected row but leaves m_currentClip as it is.
 */
#include "Videos.h"
#include "ui_Videos.h"

#include "ClipPlayer.h"
#include "Clips.h"

#include "G.h"

#include "PictureBox.h"
#include "ToolIcons.h"

#include "CAdo.h"
#include "CUniversal.h"
#include "Notice.h"
#include "Q4Error.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLayout>
#include <QListWidget>
#include <QProgressDialog>
#include <QSaveFile>

namespace {

QString tr_(const QString& sSpanish)
{
    return G::Ado().Translate(sSpanish);
}

// Copies the file over the target through a temporary file beside it, so
// that a failed copy leaves the clip that was there whole.
bool copyOver(const QString& sSource, const QString& sTarget)
{
    QFile in(sSource);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    // Until commit the data is in the temporary file, and a QSaveFile destroyed without commit
    // discards it, so the early returns below leave the target untouched.
    QSaveFile out(sTarget);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    QByteArray chunk;
    // Reads up to 1 MiB at a time, so a large clip is not held in memory whole. An empty chunk
    // means the end or a read error, which is why the error is checked before commit.
    while (!(chunk = in.read(1 << 20)).isEmpty())
        if (out.write(chunk) != chunk.size())
            return false;
    return in.error() == QFileDevice::NoError && out.commit();
}

// Compares paths after resolving links and relative parts. A file that does not exist has an empty
// canonical path and so never counts as the same, which also covers a new target and an empty
// m_currentClip.
bool sameFile(const QString& a, const QString& b)
{
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

} // namespace

Videos::Videos(QWidget* parent) : ScreenWidget(parent), m_ui(std::make_unique<Ui::Videos>())
{
    setObjectName(QStringLiteral("Videos"));
    m_ui->setupUi(this);
    frm()->setStatusBar(false);
    // The player's place stays while it is hidden, so the list keeps its
    // size when a clip starts.
    QSizePolicy keepPlace = m_ui->frVideo->sizePolicy();
    keepPlace.setRetainSizeWhenHidden(true);
    m_ui->frVideo->setSizePolicy(keepPlace);
    m_ui->frVideo->hide();
    setupButtons();

    // Set as members so that a caller can replace the dialogs after construction; an empty string
    // from either one ends the action.
    ElegirArchivo = [](QWidget* owner, const QString& sTitle) {
        return QFileDialog::getOpenFileName(owner, sTitle, QString(),
                                            tr_(QStringLiteral("Archivos Avi")) + QStringLiteral(" (*.avi *.AVI)"));
    };
    ElegirCarpeta = [](const QString& sTitle) {
        return G::Universal().File_BrowseForFolder(sTitle, CUniversal::CSIDL_DESKTOP, CUniversal::BIF_RETURNONLYFSDIRS);
    };

    connect(m_ui->lsAvi_SN, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { lsAvi_SN_Click(m_ui->lsAvi_SN->row(item)); });
    // Serves the keyboard. A mouse click changes the row while the button is still down, and
    // itemClicked follows for it; without the button test such a click would open the clip twice.
    connect(m_ui->lsAvi_SN, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0 && m_ui->lsAvi_SN->item(row) && QApplication::mouseButtons() == Qt::NoButton)
            lsAvi_SN_Click(row);
    });
    // The player's frame appears once playing is reported; lsAvi_SN_Click hides it again before
    // opening another clip.
    connect(m_ui->MP, &ClipPlayer::evtPlaying, this, [this]() { m_ui->frVideo->show(); });
    connect(m_ui->MP, &ClipPlayer::evtEscape, this, [this]() { frm()->FormUnload(); });
    connect(frm(), &Frm::evtKeyEscape, this, []() { G::Reiniciar(false, false); });
    connect(frm(), &Frm::evtButtonPressed, this, [this](QString& sControlName) { Frm_evtButtonPressed(sControlName); });
}

Videos::~Videos() = default;

// Pictures are looked up by object name, so setupUi must have run, and renaming a button changes
// which picture is asked for.
void Videos::setupButtons()
{
    for (PictureBox* box : {m_ui->Nuevo_BI, m_ui->Eliminar_BI, m_ui->Descomponer_BI, m_ui->Foto_BI}) {
        box->setPicture(ToolIcons::pixmap(box->objectName(), box->minimumSize(), box->devicePixelRatioF()));
        box->setCursor(Qt::PointingHandCursor);
    }
}

void Videos::Form_Load()
{
    frm()->setReturnIsTab(G::gbReturnIsTab);
    setWindowTitle(tr_(windowTitle()));
    FillComboAvi();
}

void Videos::Form_Activate()
{
    try {
        if (frm()->FormCurrentState() != fcs_Loaded)
            return;
        if (G::gbExpandedForms)
            window()->showMaximized();
        // The sub-window was sized before the layout first ran: lay the
        // screen out on its real size.
        layout()->update();
    } catch (const Q4Error&) {
        G::ErrorLog(QStringLiteral("Videos::Form_Activate"));
    }
}

void Videos::FillComboAvi()
{
    try {
        // Clearing, filling and resetting the row would otherwise reach currentRowChanged and
        // could start a clip.
        m_ui->lsAvi_SN->blockSignals(true);
        m_ui->lsAvi_SN->clear();
        for (const Clips::Clip& clip : Clips::ListOf(G::gsVideosPath)) {
            auto* item = new QListWidgetItem(clip.sName, m_ui->lsAvi_SN);
            // The row shows the name without its extension, so the real file name is kept beside
            // it; lsAvi_SN_Click builds the path from that, with the extension's letter case
            // intact.
            item->setData(Qt::UserRole, clip.sFileName);
        }
        m_ui->lsAvi_SN->setCurrentRow(-1);
        m_ui->lsAvi_SN->blockSignals(false);
    } catch (const Q4Error&) {
        // Signals are restored on failure too, or the list would stop answering.
        m_ui->lsAvi_SN->blockSignals(false);
        G::ErrorLog(QStringLiteral("Videos::FillComboAvi"));
    }
}

void Videos::lsAvi_SN_Click(int nRow)
{
    const QListWidgetItem* item = m_ui->lsAvi_SN->item(nRow);
    if (!item)
        return;
    const QString path = QDir(G::gsVideosPath).filePath(item->data(Qt::UserRole).toString());
    m_currentClip = path;
    m_ui->frVideo->hide();
    m_ui->MP->Open(m_currentClip);
}

// A name that matches no button is ignored. A Q4Error from an action is logged here rather than
// passing on into Qt's event handling.
void Videos::Frm_evtButtonPressed(const QString& sControlName)
{
    try {
        if (sControlName == QLatin1String("Nuevo_BI"))
            Video_Nuevo();
        else if (sControlName == QLatin1String("Eliminar_BI"))
            Video_Eliminar();
        else if (sControlName == QLatin1String("Descomponer_BI"))
            DescomponerAvi(false);
        else if (sControlName == QLatin1String("Foto_BI"))
            DescomponerAvi(true);
    } catch (const Q4Error&) {
        G::ErrorLog(QStringLiteral("Videos::Frm_evtButtonPressed"));
    }
}

void Videos::Video_Nuevo()
{
    const QString source = ElegirArchivo(this, tr_(QStringLiteral("Busque el archivo a añadir")));
    if (source.isEmpty())
        return;
    const std::optional<QString> answer = Notice::input(
        tr_(QStringLiteral("Nombre")), tr_(QStringLiteral("¿Qué nombre desea asignarle?")), QStringLiteral("NewVideo"));
    // A cancelled question gives no value and an emptied field gives an empty one; both end the
    // action silently.
    if (!answer || answer->isEmpty())
        return;
    if (!Clips::IsClipName(*answer)) {
        information(tr_(QStringLiteral("El nombre no es válido para un archivo:")) + QLatin1Char('\n') + *answer);
        return;
    }
    const QString target = Clips::TargetOf(G::gsVideosPath, *answer);
    // A clip added under its own name is already there.
    if (sameFile(source, target))
        return;
    // The clip about to be overwritten is the current one, which the player may hold open, so it
    // is released before the copy replaces the file.
    if (sameFile(target, m_currentClip))
        m_ui->MP->Release();
    if (!copyOver(source, target)) {
        information(tr_(QStringLiteral("No se pudo grabar el archivo:")) + QLatin1Char('\n') + target);
        return;
    }
    FillComboAvi();
}

void Videos::Video_Eliminar()
{
    // Both tests are needed: after a refill no row is selected although m_currentClip may still
    // hold a path.
    if (m_ui->lsAvi_SN->currentRow() < 0 || m_currentClip.isEmpty())
        return;
    if (!G::Msg(G::msg_Confirm, QStringLiteral("¿Desea eliminar el video seleccionado?")).toBool())
        return;
    // The player lets go of the file before it is deleted.
    m_ui->MP->Release();
    m_ui->frVideo->hide();
    G::Universal().File_Kill(m_currentClip);
    // Forgets the path, so that a later request to write frames asks for a selection instead of
    // opening the deleted file.
    m_currentClip.clear();
    FillComboAvi();
}

void Videos::information(const QString& sText)
{
    Notice::show(QMessageBox::Information, windowTitle(), sText);
}

// With bCurrentFrame, writes the one frame at the player's position; otherwise the whole clip,
// with a progress window. Both ways end in showOutcome.
void Videos::DescomponerAvi(bool bCurrentFrame)
{
    try {
        if (m_currentClip.isEmpty()) {
            G::Msg(G::msg_Info, QStringLiteral("Debe seleccionar un video previamente!"));
            return;
        }
        QCoreApplication::processEvents();
        const QString folder = ElegirCarpeta(tr_(QStringLiteral("Elija la Carpeta donde se grabarán los archivos")));
        if (folder.isEmpty())
            return;
        Clips::Outcome outcome;
        if (bCurrentFrame) {
            outcome = Clips::WriteFrameAt(m_currentClip, folder, m_ui->MP->Position(), m_ui->MP->Duration());
        } else {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            QProgressDialog progress(tr_(QStringLiteral("Descomponer el video en sus imágenes")), QString(), 0, 100,
                                     this);
            progress.setWindowModality(Qt::WindowModal);
            // The window appears if the work is expected to last longer than 400 milliseconds, so
            // short clips pass without it.
            progress.setMinimumDuration(400);
            progress.setCancelButton(nullptr);
            // The lambda holds progress by reference, which is sound because WriteAllFrames
            // returns before progress goes out of scope.
            outcome = Clips::WriteAllFrames(m_currentClip, folder, [&progress](qint64 done, qint64 total) {
                // The counts are 64-bit and the dialog takes int, so larger values are capped:
                // 3,000,000,000 becomes 2,147,483,647.
                progress.setMaximum(int(qMin<qint64>(total, INT_MAX)));
                progress.setValue(int(qMin<qint64>(done, INT_MAX)));
                // Lets the windows repaint while WriteAllFrames has not yet returned.
                QCoreApplication::processEvents();
            });
            QApplication::restoreOverrideCursor();
        }
        showOutcome(outcome.result, outcome.sFailedFile);
    } catch (const Q4Error&) {
        // Undoes the wait cursor if the error came while frames were being written. When no
        // override is set, the call does nothing.
        QApplication::restoreOverrideCursor();
        G::ErrorLog(QStringLiteral("Videos::DescomponerAvi"));
    }
}

// Takes the result as an int, so Videos.h does not need Clips.h. Results without a case of their
// own, res_Written and res_NoFrames, show no message.
void Videos::showOutcome(int nResult, const QString& sFailedFile)
{
    switch (nResult) {
    case Clips::res_OpenFailed:
        information(QStringLiteral("There was an error working with the file:") + QLatin1Char('\n') + m_currentClip);
        break;
    case Clips::res_NoDecompressor:
        information(QStringLiteral("No suitable decompressor found for this video stream!"));
        break;
    case Clips::res_WriteFailed:
        information(tr_(QStringLiteral("No se pudo grabar el archivo:")) + QLatin1Char('\n') + sFailedFile);
        break;
    default:
        break;
    }
}
