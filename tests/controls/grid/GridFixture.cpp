/*
 * Builds a fresh client database on the engine the parameter picks, then gives the control library
 * its connection, the forms and an ini path. The rows go in before the library is set up, and
 * openList then loads the grid from them. A failed ASSERT ends SetUp early, and the test body does
 * not run.
 */
#include "GridFixture.h"

#include "Q4Controls/CEntry.h"
#include "TestDatabases.h"

#include <QCoreApplication>

void GridFixture::SetUp()
{
    ado.setLang(QStringLiteral("es"));
    if (GetParam() == 0) {
        ASSERT_TRUE(ado.Setup(0, TestDatabases::newSqliteFile()));
    } else {
        const QString db = TestDatabases::newPgDatabase();
        ASSERT_FALSE(db.isEmpty());
        const auto s = TestDatabases::pgServer();
        ASSERT_TRUE(ado.Setup(1, db + QLatin1Char('|') + s.serverName(), s.user, s.password));
    }
    createClientes(ado, clients);
    iniPath = folder.filePath(QStringLiteral("Orvela.ini"));
    Q4Controls::CEntry().Setup(QCoreApplication::instance(), nullptr, &forms, iniPath, &ado);
}

void GridFixture::TearDown()
{
    // The library was given pointers to members of this fixture, so they are replaced by nulls
    // before those members are destroyed.
    Q4Controls::CEntry().Setup(QCoreApplication::instance(), nullptr, nullptr, QString(), nullptr);
}

std::unique_ptr<ClientesList> GridFixture::openList(int widthTwips, int heightTwips)
{
    auto list = std::make_unique<ClientesList>(widthTwips, heightTwips);
    list->show();
    list->gd_fgClientes->SendData_Db_To_Grid();
    return list;
}

void GridFixture::addTranslation(const char* spanish, const char* english)
{
    // The English text fills two columns, since arg() puts its second value in both places marked
    // %2.
    ado.Execute(QStringLiteral("INSERT INTO Translator (sEspanol, sEnglish, sPortugues) VALUES ('%1', '%2', '%2')")
                    .arg(QString::fromUtf8(spanish), QString::fromUtf8(english)));
}

std::string engineName(const ::testing::TestParamInfo<int>& info)
{
    return info.param == 0 ? "Embedded" : "Server";
}
