// Every screen of the program shows each of its controls whole, at the size
// it opens with, in a 1024x768 window and maximised on 1920x1080: no
// visible control lies partly outside what its parent shows, and none is
// squeezed below the least size it needs.
#include "ClinicFixture.h"
#include "ClinicProgram.h"
#include "TestWidgets.h"

#include "Cliente.h"
#include "ClientesMascotas.h"
#include "Mascota.h"

#include "Docs.h"
#include "G.h"
#include "ListCards.h"
#include "Mainform.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QMdiSubWindow>
#include <QTabBar>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <functional>

namespace {

using TestWidgets::child;

// A widget drawn inside another control (a combo's line edit, a scroll
// area's viewport and bars) belongs to that control, not to the screen.
bool insideAControl(const QWidget* widget, const QWidget* screen)
{
    for (const QWidget* up = widget->parentWidget(); up && up != screen; up = up->parentWidget()) {
        if (qobject_cast<const QAbstractScrollArea*>(up) || qobject_cast<const QComboBox*>(up)
            || qobject_cast<const QAbstractSpinBox*>(up) || qobject_cast<const QTabBar*>(up))
            return true;
    }
    return false;
}

// What the parent of a control shows of it, in the screen's coordinates:
// the parent's rect cut by every rect above it.
QRect shownRect(const QWidget* widget, const QWidget* screen)
{
    QRect shown(widget->mapTo(screen, QPoint(0, 0)), widget->size());
    for (const QWidget* up = widget->parentWidget(); up && up != screen; up = up->parentWidget())
        shown &= QRect(up->mapTo(screen, QPoint(0, 0)), up->size());
    return shown & screen->rect();
}

QString describe(const QWidget* widget)
{
    const QString name = widget->objectName().isEmpty() ? QStringLiteral("(unnamed)") : widget->objectName();
    return QStringLiteral("%1 %2 in %3").arg(QString::fromLatin1(widget->metaObject()->className()), name,
                                              widget->parentWidget() ? widget->parentWidget()->objectName() : QString());
}

// The least size a layout gives the control: its minimum size hint, where
// the screen set no minimum of its own, within the maximum it set (a notes
// box fixed at three lines is not cut by being lower than a scroll area's
// usual hint).
QSize leastSize(const QWidget* widget)
{
    QSize least = widget->minimumSizeHint();
    if (widget->minimumWidth() > 0)
        least.setWidth(widget->minimumWidth());
    if (widget->minimumHeight() > 0)
        least.setHeight(widget->minimumHeight());
    return least.boundedTo(widget->maximumSize());
}

// The controls of the screen that are cut by their parent or squeezed.
QStringList clippedControls(QWidget* screen)
{
    QStringList clipped;
    const auto widgets = screen->findChildren<QWidget*>();
    for (QWidget* widget : widgets) {
        if (widget->isWindow() || !widget->isVisible() || insideAControl(widget, screen))
            continue;
        const QWidget* parent = widget->parentWidget();
        const QRect own(widget->mapTo(screen, QPoint(0, 0)), widget->size());
        const QRect parentShown = parent == screen ? screen->rect() : shownRect(parent, screen);
        if (!parentShown.contains(own)) {
            clipped << describe(widget) + QStringLiteral(": %1,%2 %3x%4 outside %5,%6 %7x%8")
                                              .arg(own.x()).arg(own.y()).arg(own.width()).arg(own.height())
                                              .arg(parentShown.x()).arg(parentShown.y())
                                              .arg(parentShown.width()).arg(parentShown.height());
            continue;
        }
        const QSize least = leastSize(widget);
        if ((least.width() > 0 && widget->width() < least.width())
            || (least.height() > 0 && widget->height() < least.height()))
            clipped << describe(widget) + QStringLiteral(": %1x%2 below %3x%4")
                                              .arg(widget->width()).arg(widget->height())
                                              .arg(least.width()).arg(least.height());
    }
    return clipped;
}

// Each tab page of the screen in turn, the screen's own state last;
// pageShown gets the title of each page as it is shown.
QStringList clippedOnEveryPage(QWidget* screen, const std::function<void(const QString&)>& pageShown)
{
    QStringList clipped;
    for (QTabWidget* tabs : screen->findChildren<QTabWidget*>()) {
        const int current = tabs->currentIndex();
        for (int page = 0; page < tabs->count(); ++page) {
            tabs->setCurrentIndex(page);
            ClinicProgram::settle();
            pageShown(tabs->tabText(page).remove(QLatin1Char('&')));
            for (const QString& line : clippedControls(screen))
                clipped << tabs->tabText(page) + QStringLiteral(": ") + line;
        }
        tabs->setCurrentIndex(current);
    }
    ClinicProgram::settle();
    clipped << clippedControls(screen);
    clipped.removeDuplicates();
    return clipped;
}

// The two sizes besides the one the program opens with: its host window
// at 1024x768 and at 1920x1080, the screen maximised in it.
const QSize kHostSizes[] = {QSize(1024, 768), QSize(1920, 1080)};

class ScreenFit : public ClinicFixture
{
protected:
    // Checks the screen in the host as it opened and maximised in the host
    // at each of kHostSizes (when ORVELA_SCREEN_SHOTS names a folder, a
    // picture of each state is kept there).
    void expectWhole(ClinicProgram& program, QWidget* screen, const char* what)
    {
        ASSERT_NE(screen, nullptr) << what;
        auto* window = qobject_cast<QMdiSubWindow*>(screen->parentWidget());
        ASSERT_NE(window, nullptr) << what;
        const QSize opened = program.host().size();
        expectWholeIn(program, screen, QString::fromLatin1(what) + QStringLiteral("_default"));
        for (const QSize& size : kHostSizes) {
            program.host().resize(size);
            window->showMaximized();
            expectWholeIn(program, screen,
                          QStringLiteral("%1_%2x%3").arg(QString::fromLatin1(what)).arg(size.width()).arg(size.height()));
        }
        window->showNormal();
        program.host().resize(opened);
        ClinicProgram::settle();
    }

    void expectWholeIn(ClinicProgram& program, QWidget* screen, const QString& name)
    {
        SCOPED_TRACE(name.toStdString());
        ClinicProgram::settle();
        keepPicture(&program.host(), name);
        QStringList clipped = clippedOnEveryPage(screen, [&](const QString& page) {
            keepPicture(&program.host(), name + QLatin1Char('_') + page);
        });
        const QSize least = leastSize(screen);
        if (screen->width() < least.width() || screen->height() < least.height())
            clipped.prepend(QStringLiteral("%1: %2x%3 below %4x%5").arg(screen->objectName())
                                .arg(screen->width()).arg(screen->height()).arg(least.width()).arg(least.height()));
        EXPECT_TRUE(clipped.isEmpty()) << clipped.join(QLatin1Char('\n')).toStdString();
    }

    static void keepPicture(QWidget* window, const QString& name)
    {
        const QString folder = qEnvironmentVariable("ORVELA_SCREEN_SHOTS");
        if (!folder.isEmpty())
            window->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
    }
};

TEST_P(ScreenFit, TheListAndItsCardsShowEveryControlWhole)
{
    ClinicProgram program{QSize()};
    program.listAll();
    expectWhole(program, &program.list(), "ClientesMascotas");

    ASSERT_TRUE(program.select("IdC", 1));
    program.tool("C");
    Cliente* client = program.clientCard();
    expectWhole(program, client, "Cliente");
    ASSERT_NE(client, nullptr);
    // The invoicing detail shown in place of the debt notice.
    child<QCheckBox>(client, "ckFacturacion_TX")->click();
    ClinicProgram::settle();
    ASSERT_TRUE(child<QGroupBox>(client, "frFacturacion")->isVisible());
    expectWhole(program, client, "Cliente_Detalle");
    program.closeCard(client);

    ASSERT_TRUE(program.select("IdM", 2));
    program.tool("M");
    auto* pet = qobject_cast<Mascota*>(program.list().Cards()->Card(QStringLiteral("Mascota")));
    expectWhole(program, pet, "Mascota");
}

TEST_P(ScreenFit, TheDocumentsWindowShowsEveryControlWhole)
{
    ClinicProgram program{QSize()};
    Docs docs(&program.host());
    docs.Setup(Docs::dl_Mascota, QStringLiteral("2"));
    docs.show();
    ClinicProgram::settle();
    const QSize opened = docs.size();
    for (const QSize size : {opened, QSize(1024, 768), QSize(1920, 1080)}) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()).toStdString());
        docs.resize(size);
        ClinicProgram::settle();
        keepPicture(&docs, QStringLiteral("Docs_%1x%2").arg(size.width()).arg(size.height()));
        const QStringList clipped = clippedControls(&docs);
        EXPECT_TRUE(clipped.isEmpty()) << clipped.join(QLatin1Char('\n')).toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, ScreenFit, ::testing::Values(qint16(0)));

} // namespace
