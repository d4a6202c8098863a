/*
 * Builds and takes down the program state the frame tests share, in a fixed order: the database,
 * its translations, the language, and last the library that is handed the result.
 */
#include "FrameFixture.h"

#include "TestDatabases.h"

#include <QCoreApplication>

void FrameFixture::SetUp()
{
    ASSERT_TRUE(ado.Setup(0, TestDatabases::newSqliteFile()));
    for (const auto& [spanish, english] : {std::pair{"Nombre", "Name"}, {"Datos", "Details"}, {"Aceptar", "OK"},
                                           {"Activo", "Active"}, {"Ayuda", "Help"}, {"Aviso", "Notice"}})
        addTranslation(spanish, english);
    ado.setLang(QStringLiteral("en"));
    iniPath = folder.filePath(QStringLiteral("Orvela.ini"));
    // The program's folder: empty of tools, so that Ctrl+F1 starts nothing.
    QCoreApplication::instance()->setProperty("Path", folder.path());
    Q4Controls::CEntry().Setup(QCoreApplication::instance(), nullptr, &forms, iniPath, &ado);
}

void FrameFixture::TearDown()
{
    // The library must let go of forms and ado here, since both are members that die with the
    // fixture.
    Q4Controls::CEntry().Setup(QCoreApplication::instance(), nullptr, nullptr, QString(), nullptr);
    Q4Controls::CEntry::setMdiHostForm(nullptr);
}

void FrameFixture::addTranslation(const char* spanish, const char* english)
{
    // The English word fills the Portuguese column too.
    ado.Execute(QStringLiteral("INSERT INTO Translator (sEspanol, sEnglish, sPortugues) VALUES ('%1', '%2', '%2')")
                    .arg(QString::fromUtf8(spanish), QString::fromUtf8(english)));
}
