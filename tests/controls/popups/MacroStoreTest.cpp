/*
 * Stores macro texts in an ini file through MacroStore and reads them back by number. One test
 * sends texts through the store's own write and read, so both sides must agree on how special
 * characters are kept. Another lays the file down by hand, which fixes how plain values and absent
 * keys are read.
 */
#include "MacroStore.h"

#include "TestWaits.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(MacroStoreTest, KeysHaveAtLeastTwoDigits)
{
    EXPECT_EQ(MacroStore::keyOf(0), QStringLiteral("Macro00"));
    EXPECT_EQ(MacroStore::keyOf(7), QStringLiteral("Macro07"));
    EXPECT_EQ(MacroStore::keyOf(99), QStringLiteral("Macro99"));
    EXPECT_EQ(MacroStore::keyOf(101), QStringLiteral("Macro101"));
}

TEST(MacroStoreTest, EveryTextReadsBackAsTyped)
{
    QTemporaryDir folder;
    const QString ini = folder.filePath(QStringLiteral("Orvela.ini"));
    QFile::remove(ini);
    const MacroStore store(ini);
    // Each text strains the one-line form of an ini value in its own way: line breaks, a
    // semicolon, outer blanks, quotes. The fourth holds a typed backslash followed by n, which
    // must not come back as a real line break like those of the second.
    const char* texts[] = {
        "Vacuna antirrábica anual",
        "primera línea\r\nsegunda línea\nsin retorno",
        "dosis 1//2 comprimido",
        "C:\\temp\\nuevo \\n literal \\\\ doble \\",
        "dieta; agua; reposo",
        "  con blancos  ",
        "\"entre comillas\"",
        "'simples'",
        "[Sección]",
        "",
    };
    int number = 0;
    for (const char* text : texts) {
        EXPECT_TRUE(store.write(number, QString::fromUtf8(text))) << text;
        ++number;
    }
    const QString file = QString::fromUtf8(TestWaits::fileContent(ini));
    EXPECT_EQ(file.count(QLatin1Char('[')), 2) << "one section, the macro's bracket inside its value";
    number = 0;
    for (const char* text : texts) {
        EXPECT_EQ(store.read(number), QString::fromUtf8(text)) << text;
        ++number;
    }
}

TEST(MacroStoreTest, MissingEmptyAndZeroAreEmptyMacros)
{
    QTemporaryDir folder;
    const QString ini = folder.filePath(QStringLiteral("Orvela.ini"));
    QFile file(ini);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A lone 0 counts as no macro, the same as an empty value or the absent Macro03. In C:\temp
    // the backslash and the t must stay two characters and not turn into a tab.
    file.write("[MACROS]\nMacro00=0\nMacro01=\nMacro02=C:\\temp\nMacro101=la ultima\n");
    file.close();
    const MacroStore store(ini);
    EXPECT_TRUE(store.read(0).isEmpty());
    EXPECT_TRUE(store.read(1).isEmpty());
    EXPECT_EQ(store.read(2), QStringLiteral("C:\\temp")); // written by hand, read as written
    EXPECT_TRUE(store.read(3).isEmpty());
    EXPECT_EQ(store.read(101), QStringLiteral("la ultima"));
    EXPECT_TRUE(MacroStore(folder.filePath(QStringLiteral("none.ini"))).read(0).isEmpty());
}

} // namespace
