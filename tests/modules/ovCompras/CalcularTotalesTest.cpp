// The tax bands of an open delivery note or supplier invoice, shown under
// its lines and written into its header.
#include "ComprasFixture.h"
#include "ComprasTotales.h"

#include "Conta.h"

#include "G.h"

#include "CAdo.h"

#include <QGridLayout>
#include <QLabel>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Each test stores a note with its lines, runs CalcularTotales on it, then compares the label
// texts and the header columns read back from the database.
class CalcularTotalesTest : public ComprasFixture
{
protected:
    void SetUp() override
    {
        // A fatal failure in the base SetUp only returns from that function, so it is checked here
        // before anything is built on a half-prepared fixture.
        ComprasFixture::SetUp();
        if (HasFatalFailure())
            return;
        // The screens' frame with its two control arrays.
        m_frame = std::make_unique<QWidget>();
        auto* grid = new QGridLayout(m_frame.get());
        for (int i = 0; i < 9; ++i) {
            // Indexes 0 to 5 get a caption and a value, 6 to 8 a value alone: three base and tax
            // pairs, then the total base, total tax and grand total.
            if (i < 6) {
                auto* caption = new QLabel(m_frame.get());
                caption->setObjectName(QStringLiteral("lblTotalesEt"));
                caption->setProperty("Index", i);
                grid->addWidget(caption, i, 0);
            }
            // The "x" makes a value label that was never written differ from one set to "0,00" or
            // blanked.
            auto* value = new QLabel(QStringLiteral("x"), m_frame.get());
            value->setObjectName(QStringLiteral("lblTotales"));
            value->setProperty("Index", i);
            grid->addWidget(value, i, 1);
        }
        // Runs after the loop, once all the labels exist. The frame owns them, so m_labels is
        // usable only while m_frame lives.
        m_labels = ComprasTotales::DelMarco(m_frame.get());
    }
    // A delivery note (kind 4) with lines "units,cost,rate".
    int note(const QStringList& lines)
    {
        // The 99 is a marker: it differs from every total the lines add up to, so a header still
        // ending in 99 shows that nTotal was left alone.
        exec(QStringLiteral("INSERT INTO ProvAlbaranes (nIdProveedor, nTotal) VALUES (3, 99)"));
        const int id = value(QStringLiteral("SELECT MAX(nIdAlbaran) FROM ProvAlbaranes")).toInt();
        for (const QString& line : lines)
            exec(QStringLiteral("INSERT INTO ProvAlbaranesItems (nIdAlbaran, nUnidades, nPvd, nPorcIpto) VALUES (%1, %2)")
                     .arg(id)
                     .arg(line));
        return id;
    }
    // Captions come first, then values, which is the order of the expected lists: 6 + 9 = 15
    // texts.
    QStringList shown() const
    {
        QStringList out;
        for (QLabel* l : m_labels.lblTotalesEt)
            out << l->text();
        for (QLabel* l : m_labels.lblTotales)
            out << l->text();
        return out;
    }
    // The header's first band and its total as "base|tax|total".
    std::string header(int id) const
    {
        QStringList parts;
        for (const char* field : {"nBi_1", "nIm_1", "nTotal"}) {
            const AdoRows rows = G::Ado().GetRows(
                QStringLiteral("SELECT %1 FROM ProvAlbaranes WHERE nIdAlbaran=%2").arg(QLatin1String(field)).arg(id));
            const QVariant v = rows.isEmpty() ? QVariant() : rows.first().value(0);
            // A null column gives an empty part and a stored zero gives "0", so "||99" (bands
            // never written) differs from "0|0|99" (bands written as zero).
            parts << (v.isNull() ? QString() : Currency::fromDouble(v.toDouble()).toShortString());
        }
        return parts.join(QLatin1Char('|')).toStdString();
    }
    std::unique_ptr<QWidget> m_frame;
    ComprasTotales::Etiquetas m_labels;
};

TEST_P(CalcularTotalesTest, TheBandsFollowTheRatesUpToThree)
{
    struct Case
    {
        const char* name;
        QStringList lines;
        QStringList expected;
        const char* header;
    };
    // Bands go by ascending rate, not line order, and lines of one rate share a band: 21, 4, 21
    // gives 4% on 10,00 and 21% on 20,00. Labels show two decimals while the header keeps four:
    // 7.47 x 21% is 1,57 on screen and 1.5687 stored. Two taxes of 0.0105 are stored as 0.021,
    // where rounding each to cents first would give 0.02.
    const Case cases[] = {
        {"no lines", {},
         {" B.I. 0%", " Ipto. 0%", " B.I. 0%", " Ipto. 0%", " B.I. 0%", " Ipto. 0%", "0,00", "0,00", "0,00", "0,00",
          "0,00", "0,00", "0,00", "0,00", "0,00"},
         "0|0|99"},
        {"one line: the band tax to four decimals", {"3,2.49,21"},
         {" B.I. 21%", " Ipto. 21%", " B.I. 0%", " Ipto. 0%", " B.I. 0%", " Ipto. 0%", "7,47", "1,57", "0,00", "0,00",
          "0,00", "0,00", "7,47", "1,57", "9,04"},
         "7.47|1.5687|99"},
        {"two small taxes add up before rounding", {"1,0.05,21", "1,0.05,21"},
         {" B.I. 21%", " Ipto. 21%", " B.I. 0%", " Ipto. 0%", " B.I. 0%", " Ipto. 0%", "0,10", "0,02", "0,00", "0,00",
          "0,00", "0,00", "0,10", "0,02", "0,12"},
         "0.1|0.021|99"},
        {"rates 21, 4, 21", {"1,10,21", "2,5,4", "1,10,21"},
         {" B.I. 4%", " Ipto. 4%", " B.I. 21%", " Ipto. 21%", " B.I. 0%", " Ipto. 0%", "10,00", "0,40", "20,00", "4,20",
          "0,00", "0,00", "30,00", "4,60", "34,60"},
         "10|0.4|99"},
        {"three rates fill the three bands", {"1,10,21", "1,10,4", "1,10,10"},
         {" B.I. 4%", " Ipto. 4%", " B.I. 10%", " Ipto. 10%", " B.I. 21%", " Ipto. 21%", "10,00", "0,40", "10,00", "1,00",
          "10,00", "2,10", "30,00", "3,50", "33,50"},
         "10|0.4|99"},
    };
    // The cases share one set of labels, so each run must also overwrite what the previous case
    // left.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int id = note(c.lines);
        EXPECT_EQ(ComprasTotales::CalcularTotales(Conta::di_Albaran, id, m_labels), QString());
        EXPECT_EQ(shown(), c.expected);
        EXPECT_EQ(header(id), c.header);
    }
}

TEST_P(CalcularTotalesTest, AFourthRateBlanksTheBandsNamesTheRatesAndWritesNothing)
{
    const int id = note({"1,10,21", "1,10,4", "1,10,10", "1,10,7.5"});
    const QString notice = ComprasTotales::CalcularTotales(Conta::di_Albaran, id, m_labels);
    // The rates are sorted as numbers, with 7,5 before 10, and written with a decimal comma.
    EXPECT_TRUE(notice.contains(QStringLiteral("4%, 7,5%, 10%, 21%"))) << notice.toStdString();
    for (const QString& text : shown())
        EXPECT_EQ(text, QString());
    EXPECT_EQ(header(id), "||99");
}

// Runs every test of the suite once with 0 and once with 1; the test bodies never read the
// parameter themselves.
INSTANTIATE_TEST_SUITE_P(Engines, CalcularTotalesTest, ::testing::Values(0, 1));

} // namespace
