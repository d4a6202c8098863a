#include "TraspasoDatos.h"

#include "WaitCursor.h"
#include "ui_TraspasoDatos.h"

#include "MdbOrvela_MdfOrvela.h"

#include "G.h"

#include "CAdo.h"
#include "DrawnControls.h"
#include "Frm.h"
#include "Notice.h"
#include "Q4Error.h"
#include "PictureBox.h"
#include "Twips.h"

#include <QApplication>
#include <QFileDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QTimer>

namespace {

constexpr qint32 kBlue = 0xFF0000;  // the frame's colour order (BGR)

// For the length of the transfer the program takes no input: clicks and
// keys meanwhile are dropped, not run once it has ended.
class InputBlocker : public QObject
{
public:
    InputBlocker() { qApp->installEventFilter(this); }
    ~InputBlocker() override
    {
        // What came in meanwhile is dropped before the window takes input again.
        QCoreApplication::processEvents();
        qApp->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Wheel:
        case QEvent::Shortcut:
        case QEvent::ShortcutOverride:
            return true;
        default:
            return QObject::eventFilter(watched, event);
        }
    }
};

} // namespace

TraspasoDatos::TraspasoDatos(QWidget* parent)
    : ScreenWidget(parent)
    , m_ui(std::make_unique<Ui::TraspasoDatos>())
{
    m_ui->setupUi(this);
    setObjectName(QStringLiteral("TraspasoDatos"));
    setWindowTitle(QStringLiteral("Traspaso de Datos"));
    frm()->setBorder(bf_3Dimensional);
    const QList<QRadioButton*> operations = {m_ui->opOper_0, m_ui->opOper_1};
    for (int i = 0; i < operations.size(); ++i) {
        operations[i]->setObjectName(QStringLiteral("opOper"));
        operations[i]->setProperty("Index", i);
        connect(operations[i], &QRadioButton::toggled, this, [this, i](bool checked) {
            if (checked)
                m_nOperacion = quint8(i);
        });
    }
    m_ui->frGral_0->setObjectName(QStringLiteral("frGral"));
    m_ui->frGral_0->setProperty("Index", 0);
    m_ui->frGral_2->setObjectName(QStringLiteral("frGral"));
    m_ui->frGral_2->setProperty("Index", 2);
    m_ui->Label1->setStyleSheet(QStringLiteral("background: #808080; color: #ffffff;"));
    m_ui->Label1->setMinimumHeight(Twips::toPixelsY(this, 315));
    m_ui->lblRutaDb->setMinimumHeight(Twips::toPixelsY(this, 315));
    m_ui->Ruta_BT->setFixedSize(Twips::toPixelsX(this, 400), Twips::toPixelsY(this, 315));
    m_ui->IniciarTraspaso_BT->setMinimumHeight(Twips::toPixelsY(this, 450));
    // The start button spans its frame: drawn again at each new width.
    m_ui->IniciarTraspaso_BT->installEventFilter(this);

    ElegirArchivo = [](QWidget* parent) { return QFileDialog::getOpenFileName(parent); };
    connect(frm(), &Frm::evtButtonPressed, this, &TraspasoDatos::Frm_evtButtonPressed);
    // Escape ends this program at once, and only this one.
    connect(frm(), &Frm::evtKeyEscape, this, [] { G::Reiniciar(false, false); });
}

TraspasoDatos::~TraspasoDatos() = default;

void TraspasoDatos::Form_Load()
{
    // The caption of the path, whole in any language.
    const QString caption = G::Ado().Translate(m_ui->Label1->text());
    m_ui->Label1->setMinimumWidth(m_ui->Label1->fontMetrics().horizontalAdvance(caption + QStringLiteral("  ")));
    m_ui->lblRutaDb->setText(G::gsMdbPath);
    seguirActivacion();
    // The window fills the host, without a border of its own.
    if (auto* window = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        window->setWindowFlags(Qt::FramelessWindowHint);
        QTimer::singleShot(0, window, &QMdiSubWindow::showMaximized);
    }
}

bool TraspasoDatos::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_ui->IniciarTraspaso_BT && event->type() == QEvent::Resize && isLoaded())
        DrawnControls::ButtonDraw(m_ui->IniciarTraspaso_BT, false, m_ui->IniciarTraspaso_BT->hasFocus());
    return ScreenWidget::eventFilter(watched, event);
}

void TraspasoDatos::Form_Activate()
{
    G::SetupStatusBar(frm());
}

// The path goes back to the suite's database file whenever the window
// becomes the active one of the host; the host's own activation (after a
// dialog closes, say) leaves it as it is.
void TraspasoDatos::seguirActivacion()
{
    auto* window = qobject_cast<QMdiSubWindow*>(parentWidget());
    if (!window || !window->mdiArea())
        return;
    m_ultimaActiva = window;
    connect(window->mdiArea(), &QMdiArea::subWindowActivated, this, [this, window](QMdiSubWindow* active) {
        if (!active)
            return;
        if (active == window && m_ultimaActiva != window)
            m_ui->lblRutaDb->setText(G::gsMdbPath);
        m_ultimaActiva = active;
    });
}

void TraspasoDatos::Frm_evtButtonPressed(QString& sControlName)
{
    if (sControlName == QLatin1String("Ruta_BT"))
        elegirRuta();
    else if (sControlName == QLatin1String("IniciarTraspaso_BT"))
        IniciarTraspaso();
}

void TraspasoDatos::elegirRuta()
{
    const QString file = ElegirArchivo ? ElegirArchivo(this) : QString();
    if (!file.isEmpty())
        m_ui->lblRutaDb->setText(file);
}

bool TraspasoDatos::preguntaNo(const QString& sTexto)
{
    const QString title = G::Ado().Translate(QStringLiteral("Confirmación"));
    if (!Notice::canShowBoxes())
        return Notice::ask(QMessageBox::Question, title, sTexto, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    QMessageBox box(QMessageBox::Question, title, sTexto, QMessageBox::Yes | QMessageBox::No);
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

void TraspasoDatos::mostrarProgreso(qint32 nPorcentaje, const QString& sTexto)
{
    frm()->Sb_ProgressValue(nPorcentaje, sTexto);
    // The status bar shows each table while the window takes no input.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TraspasoDatos::IniciarTraspaso()
{
    if (m_ui->lblRutaDb->text().trimmed().isEmpty()) {
        G::Msg(G::msg_Info, QStringLiteral("Debe completar la ruta a la base de datos de origen!"));
        return;
    }
    if (m_nOperacion != 0) {
        G::Msg(G::msg_Info, QStringLiteral("Opción no disponible actualmente."));
        return;
    }
    MdbOrvela_MdfOrvela engine(G::Ado());
    engine.setPregunta(&TraspasoDatos::preguntaNo);
    connect(&engine, &MdbOrvela_MdfOrvela::Progreso, this, &TraspasoDatos::mostrarProgreso);
    MdbOrvela_MdfOrvela::Resultado r;
    {
        WaitCursor wait;
        InputBlocker blocker;
        r = engine.Traspasar(m_ui->lblRutaDb->text());
    }
    frm()->Sb_PanelClear();
    if (r.estado == MdbOrvela_MdfOrvela::Resultado::Traspasado)
        frm()->Sb_PanelText_Set(1, engine.Mensaje(r), true, kBlue);
    else
        G::Msg(G::msg_Info, engine.Mensaje(r));
}
