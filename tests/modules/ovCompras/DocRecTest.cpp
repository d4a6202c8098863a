// The received-document dialog: what it hands back for each way of
// leaving it, and what its number box lets in.
#include "ComprasFixture.h"
#include "DocRec.h"
#include "GCompras.h"

#include "G.h"

#include "CUniversal.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>

#include "TestWidgets.h"

#include <gtest/gtest.h>

namespace {

// Each test shows a new dialog without blocking on it, fills its two line edits by object name and
// leaves it through Aceptar or the Escape key. The outcome is read from the globals
// G::sFechaDocRecibido and G::sNumeroDocRecibido, which outlive the dialog. That is why a case has
// to set them to a known value before the dialog is shown.
class DocRecTest : public ComprasFixture
{
protected:
    // Shows a new dialog (the load sets its defaults) without waiting on it.
    std::unique_ptr<DocRec> open()
    {
        auto dialog = std::make_unique<DocRec>();
        dialog->show();
        QCoreApplication::processEvents();
        return dialog;
    }
};

TEST_P(DocRecTest, AcceptingNeedsBothBoxesAndAnythingElseLeavesBothResultsEmpty)
{
    const QString today = G::Universal().Time_Today();
    struct Case
    {
        const char* name;
        const char* date;
        const char* number;
        bool accept;
        bool stillOpen;
        // Null stands for today's date, which a constant table cannot hold; an empty string
        // expects an empty result. In the date field above, null leaves the box as the dialog
        // filled it.
        const char* resultDate;
        const char* resultNumber;
    };
    const Case cases[] = {
        {"both typed", nullptr, "A-2024/17", true, false, nullptr, "A-2024/17"},
        {"no number", nullptr, "", true, true, "", ""},
        {"blank number", nullptr, "   ", true, true, "", ""},
        {"no date", "", "F 12", true, true, "", ""},
        {"closed after typing both", nullptr, "F 12", false, false, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No case expects "old", so a global that the dialog neither sets nor empties shows up as
        // a failure.
        G::sFechaDocRecibido = QStringLiteral("old");
        G::sNumeroDocRecibido = QStringLiteral("old");
        auto dialog = open();
        // Every showing starts again from today and an empty number.
        EXPECT_EQ(TestWidgets::child<QLineEdit>(dialog, "txtFecha_LD")->text(), today);
        EXPECT_EQ(TestWidgets::child<QLineEdit>(dialog, "txtNumero_TX")->text(), QString());
        // Showing the dialog already empties the number, before any way of leaving it.
        EXPECT_EQ(G::sNumeroDocRecibido, QString());
        if (c.date)
            TestWidgets::child<QLineEdit>(dialog, "txtFecha_LD")->setText(QString::fromUtf8(c.date));
        TestWidgets::child<QLineEdit>(dialog, "txtNumero_TX")->setText(QString::fromUtf8(c.number));
        if (c.accept)
            dialog->Aceptar();
        else
            QTest::keyClick(dialog.get(), Qt::Key_Escape);
        QCoreApplication::processEvents();
        EXPECT_EQ(dialog->isVisible(), c.stillOpen);
        EXPECT_EQ(G::sFechaDocRecibido, c.resultDate ? QString::fromUtf8(c.resultDate) : today);
        EXPECT_EQ(G::sNumeroDocRecibido, QString::fromUtf8(c.resultNumber));
    }
}

TEST_P(DocRecTest, TheNumberTakesFifteenCharactersAndNeverAnAsterisk)
{
    auto dialog = open();
    QLineEdit* number = TestWidgets::child<QLineEdit>(dialog, "txtNumero_TX");
    number->setFocus();
    QTest::keyClicks(number, QStringLiteral("AB*12*"));
    EXPECT_EQ(number->text(), QStringLiteral("AB12"));
    // Pasting does not go through single key presses, so it is tried apart: only the asterisks are
    // dropped and the X and Y stay.
    QApplication::clipboard()->setText(QStringLiteral("*X*Y"));
    number->paste();
    EXPECT_EQ(number->text(), QStringLiteral("AB12XY"));
    // Six characters are already in the box, so nine of these thirteen fit: 6 + 9 = 15, and the
    // typing stops counting after the 8.
    QTest::keyClicks(number, QStringLiteral("0123456789abc"));
    EXPECT_EQ(number->text(), QStringLiteral("AB12XY012345678"));
    dialog->Aceptar();
    EXPECT_EQ(G::sNumeroDocRecibido, QStringLiteral("AB12XY012345678"));
}

INSTANTIATE_TEST_SUITE_P(Engines, DocRecTest, ::testing::Values(0, 1));

} // namespace
