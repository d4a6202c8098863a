/*
 * Writes into the frame (Frm) of a window: the saved notice and the user panel of its status bar,
 * and the caption with client and pet. FrameOf finds the frame and gives null when there is none,
 * in which case the callers write nothing.
 */
#include "G.h"

#include "Mainform.h"

#include "CAdo.h"
#include "CUniversal.h"
#include "FormEvents.h"
#include "Frm.h"
#include "VbConvert.h"
#include "VbVariant.h"

#include <QApplication>

namespace {

constexpr int kSavedNoticeTicks = 200;
constexpr qint32 kBlue = 0xFF0000;  // blue in the frame's colour order (BGR)
constexpr qint16 kAlignCenter = 2;
constexpr int kCaptionLength = 30;

// A program has one host window, nearly always the active one: asking it
// first spares a walk over every widget of the program.
Mainform* hostWindow()
{
    if (auto* active = qobject_cast<Mainform*>(QApplication::activeWindow()))
        return active;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* host = qobject_cast<Mainform*>(window))
            return host;
    }
    return nullptr;
}

} // namespace

namespace G {

Frm* FrameOf(QWidget* form)
{
    if (!form)
        return nullptr;
    // A FormEvents screen knows its frame; any other widget is searched for a child named "Frm".
    // Only direct children count, so a frame nested deeper is not taken for the form's own.
    if (auto* screen = dynamic_cast<FormEvents*>(form))
        return screen->frm();
    return form->findChild<Frm*>(QStringLiteral("Frm"), Qt::FindDirectChildrenOnly);
}

void ShowSavedNotice(const QString& sText)
{
    // With a host window the notice goes to its active screen, without one to the active window
    // itself.
    Mainform* host = hostWindow();
    // The save is over and the event loop is next: the notice waits for its
    // paint, which then also takes the card's other changes.
    if (Frm* frame = FrameOf(host ? host->ActiveScreen() : QApplication::activeWindow()))
        frame->Sb_PanelText_Set(1, sText, true, kBlue, 0, kSavedNoticeTicks, false);
}

void SetupStatusBar(Frm* frame)
{
    if (!frame)
        return;
    frame->Sb_PanelsTooltips(Ado().Translate(QStringLiteral("Información de actividad")),
                             Ado().Translate(QStringLiteral("Barra de progreso")),
                             Ado().Translate(QStringLiteral("Usuario - Fecha")));
    const QString date = vbText(Universal().Fmt_DateTime(efd_Date_NumToStr, gnWorkDate));
    // Engine 0, the mdb file, shows the user and date in blue; a server connection uses 0.
    const qint32 colour = Ado().Engine() == 0 ? kBlue : 0;
    // The name is cut to ten characters: "administrador" shows as "administra".
    frame->Sb_PanelText_Set(3, gsUser.left(10) + QLatin1Char(' ') + date, false, colour, kAlignCenter);
}

void CaptionMascota(QWidget* form)
{
    CaptionMascota(form, gnIdMascota);
}

void CaptionMascota(QWidget* form, qint32 nIdMascota)
{
    if (!form)
        return;
    const QString pet = vbText(Ado().GetValue(QStringLiteral("Mascotas"),
                                              QStringLiteral("nIdMascota=") + QString::number(nIdMascota),
                                              QStringLiteral("sMascota")));
    // An id without a pet, or a pet without a name, leaves the caption as it was.
    if (pet.isEmpty())
        return;
    const QVariant clientId = Ado().GetValue(QStringLiteral("Mascotas"),
                                             QStringLiteral("nIdMascota=") + QString::number(nIdMascota),
                                             QStringLiteral("nIdCliente"));
    const QString client = vbText(Ado().GetValue(QStringLiteral("Clientes"),
                                                 QStringLiteral("nIdCliente=") + QString::number(qint32(vbVal(vbText(clientId)))),
                                                 QStringLiteral("sCliente")));
    CaptionMascota(form, client, pet);
}

void CaptionMascota(QWidget* form, const QString& sCliente, const QString& sMascota)
{
    if (!form || sMascota.isEmpty())
        return;
    // The separator counts towards the 30 characters: a client name of 25 leaves room for only two
    // letters of the pet's.
    if (Frm* frame = FrameOf(form))
        frame->Caption((sCliente + QStringLiteral(" / ") + sMascota).left(kCaptionLength), QString(), QString(), true);
}

} // namespace G
