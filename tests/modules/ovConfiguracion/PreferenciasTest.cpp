// The local preferences: the ini lines they read and write, a web address
// kept as typed, and the program paths written at each browse.
#include "ConfiguracionFixture.h"

#include "Configuracion.h"
#include "Preferencias.h"

#include "G.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Both tests go the same way: write an ini, open the screen on it, act, then read the file again
// as plain text. The checks therefore judge the lines on disk as well as what the widgets show.
class PreferenciasLocales : public ConfiguracionFixture
{
protected:
    // Goes through the tree by the node's caption, then asks for the screen by its own, different
    // name. The cast gives null for a missing screen or one of another type, so a test asserts the
    // pointer before using it.
    Preferencias* open()
    {
        openProgram();
        m_tree->MuestraNodo(QStringLiteral("Preferencias Locales"));
        settle();
        return qobject_cast<Preferencias*>(m_tree->Pantalla(QStringLiteral("Preferencias")));
    }
    // Reads the file anew at each call. A file that cannot be opened gives a null string, on which
    // the contains checks fail instead of passing.
    static QString ini()
    {
        QFile f(G::gsIniPath);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    // Returns void because ASSERT_TRUE leaves the function by a plain return. The QFile closes at
    // the end of the scope, so the text is on disk before the program is opened.
    static void writeIni(const QByteArray& text)
    {
        QFile f(G::gsIniPath);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }
    // Finds by object name and type together; a name that no child of type T carries gives null.
    template <class T>
    static T* child(QWidget* w, const char* name)
    {
        return w->findChild<T*>(QString::fromLatin1(name));
    }
};

TEST_P(PreferenciasLocales, AnIniWithoutTheKeysShowsEmptyFieldsAndTheSaveWritesTheConsoleLines)
{
    // A section that holds none of the screen's keys. It must still be there after the save, which
    // is checked below.
    writeIni("[Database]\nEngine=0\n");
    Preferencias* p = open();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(child<QLineEdit>(p, "txtWebInicio_HW")->text().isEmpty());
    EXPECT_FALSE(child<QCheckBox>(p, "ckReturnIsTab_TX")->isChecked());
    EXPECT_FALSE(child<QCheckBox>(p, "ckFormsExpandidos_TX")->isChecked());
    for (const char* name : {"lblHojaCalculo", "lblEditorTexto", "lblNavegador", "lblAcroRead"})
        EXPECT_TRUE(child<QLabel>(p, name)->text().isEmpty()) << name;

    // The screen's fields take capitals; the web address is typed as is.
    QLineEdit* web = child<QLineEdit>(p, "txtWebInicio_HW");
    web->setFocus();
    QTest::keyClicks(web, QStringLiteral("https://vet.example/inicio?id=a"));
    EXPECT_EQ(web->text(), QStringLiteral("https://vet.example/inicio?id=a"));
    // The typed address was all lower case; this one has capitals, so the saved line shows that
    // the save changes case in neither direction.
    web->setText(QStringLiteral("https://Vet.example/Inicio"));
    child<QCheckBox>(p, "ckReturnIsTab_TX")->setChecked(true);
    NoticeLog log;
    p->Guardar();
    const QString text = ini();
    EXPECT_TRUE(text.contains(QStringLiteral("WebHome=https://Vet.example/Inicio"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("ReturnIsTab=1"))) << text.toStdString();
    // The box nobody ticked is written as 0, not left out.
    EXPECT_TRUE(text.contains(QStringLiteral("ExpandedForms=0"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("[Database]"))) << text.toStdString();

    web->clear();
    p->Guardar();
    // A second screen, built without the tree, reads what the first one saved: the emptied address
    // stays empty and the tick outlives the second save.
    Preferencias again;
    again.show();
    settle();
    EXPECT_TRUE(child<QLineEdit>(&again, "txtWebInicio_HW")->text().isEmpty());
    EXPECT_TRUE(child<QCheckBox>(&again, "ckReturnIsTab_TX")->isChecked());
}

TEST_P(PreferenciasLocales, EachBrowseWritesTheFourProgramsAndACancelledOneKeepsTheLabel)
{
    // Word=0 means no program: its label must be empty and not show "0".
    writeIni("[Applications]\nExcel=/usr/bin/calc\nWord=0\n");
    Preferencias* p = open();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(child<QLabel>(p, "lblHojaCalculo")->text(), QStringLiteral("/usr/bin/calc"));
    EXPECT_TRUE(child<QLabel>(p, "lblEditorTexto")->text().isEmpty());

    // Replacing ElegirArchivo keeps a file dialog from opening. The later replacement returns an
    // empty string, which stands for a cancelled choice.
    p->ElegirArchivo = [](QWidget*) { return QStringLiteral("/opt/pdf/Lector"); };
    p->Examinar(QStringLiteral("btnAcroRead_BT"));
    p->ElegirArchivo = [](QWidget*) { return QString(); };
    p->Examinar(QStringLiteral("btnHojaCalculo_BT"));
    EXPECT_EQ(child<QLabel>(p, "lblHojaCalculo")->text(), QStringLiteral("/usr/bin/calc"));
    // Read after both browses: the chosen path is in, the cancelled one is unchanged, and
    // InternetExplorer has a line although the ini began without it.
    const QString text = ini();
    EXPECT_TRUE(text.contains(QStringLiteral("AcrobatReader=/opt/pdf/Lector"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Excel=/usr/bin/calc"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("InternetExplorer="))) << text.toStdString();
}

// Each test runs twice, with the parameter 0 and 1.
INSTANTIATE_TEST_SUITE_P(Engines, PreferenciasLocales, ::testing::Values(qint16(0), qint16(1)));

} // namespace
