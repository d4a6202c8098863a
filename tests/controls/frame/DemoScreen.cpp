/*
 * Builds one data-entry card in code and keeps a log of its own form handlers. The constructor
 * gives the fields and buttons object names, which the tests use to look them up, and gives some
 * of them a "Tag" property. Widgets hang from the screen or one of its children, so Qt deletes
 * them with it. The form handlers append to handlersRun in the order they are called, and
 * cancelClose decides whether a close is refused.
 */
#include "DemoScreen.h"

#include <QGridLayout>
#include <QVBoxLayout>

namespace {

// Returns the widget in its own type, so one expression can create, name and store it. Without a
// tag the "Tag" property stays unset, not empty.
template <class W>
W* named(W* widget, const char* name, const char* tag = nullptr)
{
    widget->setObjectName(QString::fromLatin1(name));
    if (tag)
        widget->setProperty("Tag", QString::fromLatin1(tag));
    return widget;
}

} // namespace

DemoScreen::DemoScreen(QWidget* parent)
    : ScreenWidget(parent)
{
    setObjectName(QStringLiteral("DemoScreen"));
    setWindowTitle(QStringLiteral("Ficha"));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    layout->addLayout(grid);

    lblNombre = named(new QLabel(QStringLiteral("Nombre"), this), "lblNombre");
    txtNombre = named(new QLineEdit(this), "txtNombre_TX", "sCliente");
    txtNombre->setToolTip(QStringLiteral("Nombre"));
    txtFecha = named(new QLineEdit(this), "txtAlta_LD", "dAlta");
    cboTipo = named(new QComboBox(this), "cboTipo_SN", "nIdTipoCliente");
    cboTipo->addItems({QStringLiteral("Particular"), QStringLiteral("Empresa")});
    chkActivo = named(new QCheckBox(QStringLiteral("Activo"), this), "chkActivo_TX", "bActivo");
    cmdAceptar = named(new QPushButton(QStringLiteral("Aceptar"), this), "cmdAceptar");
    grid->addWidget(lblNombre, 0, 0);
    grid->addWidget(txtNombre, 0, 1);
    grid->addWidget(txtFecha, 1, 1);
    grid->addWidget(cboTipo, 2, 1);
    grid->addWidget(chkActivo, 3, 1);

    // One field of every other suffix the data-entry behaviour knows.
    int row = 4;
    // Rows 4 to 14, leaving row 15 for the combo below. The order counts: Qt's tab order follows
    // creation, and a test expects Return in HW to pass over FR and reach cboRaza_SR.
    for (const char* suffix : {"SD", "HR", "NU", "PN", "PT", "MN", "DE", "SC", "HM", "HW", "FR"}) {
        auto* field = new QLineEdit(this);
        field->setObjectName(QStringLiteral("txtCampo_") + QString::fromLatin1(suffix));
        grid->addWidget(field, row++, 1);
    }
    auto* combo = named(new QComboBox(this), "cboRaza_SR");
    combo->setEditable(true);
    grid->addWidget(combo, row++, 1);

    fraDatos = named(new QGroupBox(QStringLiteral("Datos"), this), "fraDatos");
    auto* inside = new QVBoxLayout(fraDatos);
    txtDentro = named(new QLineEdit(fraDatos), "txtDentro_TX", "sNif");
    txtDentro->setMaxLength(50);  // its column's length
    inside->addWidget(txtDentro);
    layout->addWidget(fraDatos);

    tabFicha = named(new QTabWidget(this), "tabFicha");
    // The pages are made without a parent because addTab hands them to the tab widget.
    tabFicha->addTab(new QWidget, QStringLiteral("Datos"));
    tabFicha->addTab(new QWidget, QStringLiteral("Nombre"));
    layout->addWidget(tabFicha);

    auto* buttons = new QHBoxLayout;
    pGuardar = named(new PictureBox(this), "pGuardar_BT", "Aceptar");
    pGuardar->setMinimumSize(90, 26);
    auto* pImage = named(new PictureBox(this), "pFoto_BI");
    auto* pDraw = named(new PictureBox(this), "pFirma_DW");
    saveTool = named(new ImageBox(this), "Save_NA");
    saveTool->setFixedSize(24, 24);
    saveTool->setToolTip(QStringLiteral("Aceptar"));
    buttons->addWidget(pGuardar);
    buttons->addWidget(pImage);
    buttons->addWidget(pDraw);
    buttons->addWidget(saveTool);
    buttons->addWidget(cmdAceptar);
    layout->addLayout(buttons);
}

void DemoScreen::Form_Load()
{
    handlersRun << QStringLiteral("Load");
}

void DemoScreen::Form_Activate()
{
    handlersRun << QStringLiteral("Activate:") + QString::number(frm()->FormCurrentState());
}

void DemoScreen::Form_QueryUnload(qint16& Cancel, qint16 UnloadMode)
{
    // Noted before the cancel check, so a refused close is in the log too.
    handlersRun << QStringLiteral("QueryUnload:") + QString::number(UnloadMode);
    if (cancelClose)
        Cancel = 1;
}

void DemoScreen::Form_KeyDown(qint16& KeyCode, qint16& Shift)
{
    handlersRun << QStringLiteral("KeyDown:") + QString::number(KeyCode);
}
