/*
 * Builds a frameless modal about box in its constructor: a picture, the application version and
 * one button in a single column. The button and the Escape key both end in the same unload of the
 * form.
 */
#include "Acerca.h"

#include "LauncherImages.h"

#include "PictureBox.h"
#include "Twips.h"

#include <QCoreApplication>
#include <QIcon>
#include <QLabel>
#include <QVBoxLayout>

Acerca::Acerca(QWidget* parent)
    : ScreenDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    // The style sheet below selects by this object name, so changing one without the other loses
    // the background and border.
    setObjectName(QStringLiteral("Acerca"));
    setModal(true);
    frm()->setStatusBar(false);
    setStyleSheet(QStringLiteral("#Acerca { background: #ffffff; border: 1px solid #2b4a6f; }"));
    auto* layout = new QVBoxLayout(this);
    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("imAcerca"));
    picture->setPixmap(LauncherImages::picture(QStringLiteral("Acerca"), QSize(300, 110), devicePixelRatioF()));
    picture->setAlignment(Qt::AlignCenter);
    auto* version = new QLabel(QStringLiteral("Orvela ") + QCoreApplication::applicationVersion(), this);
    version->setObjectName(QStringLiteral("lblVersion"));
    version->setAlignment(Qt::AlignCenter);
    auto* ok = new PictureBox(this);
    ok->setObjectName(QStringLiteral("Ok_BT"));
    ok->setProperty("Tag", QStringLiteral("Aceptar"));
    // Sizes are in twips, 1440 to the inch, so 1300 is roughly 87 pixels at 96 dpi.
    ok->setFixedSize(Twips::toPixelsX(this, 1300), Twips::toPixelsY(this, 390));
    layout->addWidget(picture);
    layout->addWidget(version);
    layout->addWidget(ok, 0, Qt::AlignHCenter);
    setMinimumSize(Twips::toPixelsX(this, 4680), Twips::toPixelsY(this, 2235));
    connect(frm(), &Frm::evtButtonPressed, this, [this](QString&) { frm()->FormUnload(false); });
    connect(frm(), &Frm::evtKeyEscape, this, [this] { frm()->FormUnload(false); });
}
