/*
 * Tests how the server of a folder is found in the Linux mount table, and how the connection
 * switch rewrites the ini file. One fixed table serves both: it is passed as text to the lookup
 * and written to a file for the switch. A chooser that returns m_folder replaces the folder
 * dialog. A switch that succeeds ends the program, seen here as a ProgramEnded exception, while a
 * failed one returns false and must leave the ini file as it was.
 */
#include "LauncherTestSupport.h"

#include "Conexion.h"

#include "G.h"

#include "CUniversal.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

// ---- the server of a folder, from the mount table ---------------------------------

const char* const kMountInfo =
    "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
    "30 22 0:40 / /mnt/clinica rw,relatime shared:5 - nfs4 servidor1:/export/clinica rw,vers=4.2\n"
    "31 22 0:41 / /mnt/win rw,relatime shared:6 - cifs //SERVIDOR2/Orvela rw,vers=3.0\n"
    "32 22 0:42 / /mnt/con\\040blanco rw - nfs 192.168.1.9:/datos rw\n"
    "33 22 0:43 / /mnt/ssh rw - fuse.sshfs vet@servidor3:/home/vet rw\n"
    "34 22 0:44 / /mnt/v6 rw - nfs [fe80::1]:/x rw\n"
    "35 30 0:45 / /mnt/clinica/local rw - tmpfs tmpfs rw\n"
    "36 22 0:46 / /mnt/win2 rw - smb3 \\\\SERVIDOR4\\Orvela rw\n";

// An empty server means that the folder is not on a network mount.
struct MountCase
{
    const char* folder;
    const char* server;
};

class MountSources : public ::testing::TestWithParam<MountCase>
{
};

TEST_P(MountSources, ServerIsTheHostOfANetworkMount)
{
    EXPECT_EQ(Conexion::ServidorDeCarpeta(QString::fromUtf8(GetParam().folder), QString::fromUtf8(kMountInfo)),
              QString::fromUtf8(GetParam().server))
        << GetParam().folder;
}

// The deepest mount that contains the folder decides, and only whole path parts count:
// /mnt/clinicas is not under /mnt/clinica, and the tmpfs on /mnt/clinica/local hides the network
// mount around it. From the source only the host is kept, without the user before the @ or the
// brackets of an IPv6 address. The \040 in the table is an escaped blank, so /mnt/con blanco must
// still match.
INSTANTIATE_TEST_SUITE_P(
    Lines, MountSources,
    ::testing::Values(MountCase{"/srv/Orvela", ""}, MountCase{"/mnt/clinica/Orvela", "servidor1"},
                      MountCase{"/mnt/clinica", "servidor1"}, MountCase{"/mnt/clinicas/Orvela", ""},
                      MountCase{"/mnt/win/Orvela", "SERVIDOR2"}, MountCase{"/mnt/con blanco/Orvela", "192.168.1.9"},
                      MountCase{"/mnt/ssh/Orvela", "servidor3"}, MountCase{"/mnt/v6/Orvela", "fe80::1"},
                      MountCase{"/mnt/clinica/local/Orvela", ""}, MountCase{"/mnt/win2/Orvela", "SERVIDOR4"}));

// ---- the switch ---------------------------------------------------------------------

class Switch : public LauncherSession
{
protected:
    void SetUp() override
    {
        LauncherSession::SetUp();
        // The ini starts on Engine 1 whatever the suite's parameter is, so a switch to 0 can be
        // seen to have written the key.
        writeIni(QStringLiteral("Database"), QStringLiteral("Engine"), QStringLiteral("1"));
        writeIni(QStringLiteral("Database"), QStringLiteral("MdfServer"), QStringLiteral("SERVIDOR"));
        m_mountInfo = root() + QStringLiteral("/mountinfo");
        QFile file(m_mountInfo);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(kMountInfo);
        file.close();
        m_conexion.setMountInfoPath(m_mountInfo);
        // The folder is read when the chooser is called, so a test sets m_folder before each run.
        // The titles are collected to show what was asked, and whether anything was.
        m_conexion.setFolderChooser([this](const QString& title) {
            m_titles << title;
            return m_folder;
        });
    }

    // Runs the switch; true when it ended the program (after the restart).
    bool runSwitch(qint16 mode, const char* user = "Admin", const char* password = "")
    {
        // A successful switch leaves by the exception, so a normal return must carry false; the
        // expectation catches a return of true.
        try {
            EXPECT_FALSE(m_conexion.CambiarConexion(mode, QString::fromUtf8(user), QString::fromUtf8(password)));
        } catch (const ProgramEnded&) {
            return true;
        }
        return false;
    }

    QString key(const char* name) const { return iniValue(QStringLiteral("Database"), QString::fromLatin1(name)); }

    Conexion m_conexion;
    QString m_mountInfo;
    QString m_folder;
    QStringList m_titles;
};

TEST_P(Switch, EachModeWritesItsKeysAndRestarts)
{
    const QString computer = G::Universal().OS_ComputerName();
    // Taken before the first switch, so the key is compared with the path the session began with.
    const QString dataPath = G::gsDataPath;

    EXPECT_TRUE(runSwitch(Conexion::cm_AccessServer));
    EXPECT_EQ(key("DataPath"), dataPath);
    EXPECT_EQ(key("Engine"), QStringLiteral("0"));
    EXPECT_EQ(key("MdfServer"), computer);
    EXPECT_TRUE(m_notices.contains(QStringLiteral("Deberá reiniciar la aplicación para su correcto funcionamiento.")));

    // The folder name is accepted in any letter case and written as chosen, with /Data added. The
    // server is the host of the cifs mount on /mnt/win.
    m_folder = QStringLiteral("/mnt/win/orvela");  // another letter case
    EXPECT_TRUE(runSwitch(Conexion::cm_AccessClient));
    EXPECT_EQ(key("DataPath"), QStringLiteral("/mnt/win/orvela/Data"));
    EXPECT_EQ(key("MdfServer"), QStringLiteral("SERVIDOR2"));
    EXPECT_EQ(key("Engine"), QStringLiteral("0"));
    EXPECT_EQ(m_titles.value(0), QStringLiteral("Busque la carpeta Orvela EN EL ORDENADOR SERVIDOR."));

    // The slash at the end must not be doubled in DataPath. MdfServer has to be emptied, or
    // SERVIDOR2 from the step before would remain as the server of a local folder.
    m_folder = QStringLiteral("/srv/Orvela/");  // local: no server
    EXPECT_TRUE(runSwitch(Conexion::cm_AccessClient));
    EXPECT_EQ(key("DataPath"), QStringLiteral("/srv/Orvela/Data"));
    EXPECT_EQ(key("MdfServer"), QString());

    m_folder = QStringLiteral("/mnt/clinica/Orvela");
    EXPECT_TRUE(runSwitch(Conexion::cm_SqlClient));
    EXPECT_EQ(key("MdfServer"), QStringLiteral("servidor1"));
    EXPECT_EQ(key("Engine"), QStringLiteral("1"));
    EXPECT_EQ(key("DataPath"), QStringLiteral("/srv/Orvela/Data"));  // not written in mode 3
}

TEST_P(Switch, FailureKeepsEveryKeyAndTheDialog)
{
    // Reads the raw bytes, so a key that was moved or added shows up as well as a changed value.
    auto readIni = [] {
        QFile f(G::gsIniPath);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    };
    const QByteArray original = readIni();
    struct FailureCase
    {
        qint16 mode;
        const char* folder;
        const char* reason;
    };
    // OrvelaX shows that a name which only begins with Orvela is refused. Each of these cases must
    // fail before a key is written, because the ini file is compared whole after every run.
    const FailureCase cases[] = {
        {Conexion::cm_AccessClient, "", "El usuario ha cancelado la acción."},
        {Conexion::cm_SqlClient, "", "El usuario ha cancelado la acción."},
        {Conexion::cm_AccessClient, "/mnt/win/Otra", "La carpeta seleccionada no es Orvela."},
        {Conexion::cm_SqlClient, "/mnt/win/OrvelaX", "La carpeta seleccionada no es Orvela."},
        // No administrator login in the installation's settings.
        {Conexion::cm_SqlServer, "", "No se ha podido iniciar Sql-Server."},
    };
    for (const FailureCase& c : cases) {
        m_notices.clear();
        m_folder = QString::fromUtf8(c.folder);
        EXPECT_FALSE(runSwitch(c.mode)) << c.mode << " " << c.folder;
        EXPECT_EQ(readIni(), original) << c.mode << " " << c.folder;
        EXPECT_TRUE(m_notices.contains(QStringLiteral("No se ha podido cambiar la conexión!")));
        EXPECT_TRUE(m_notices.contains(QString::fromUtf8(c.reason))) << m_notices.lines().join('|').toStdString();
        // The request to restart belongs to a switch that took place, so it may not appear next to
        // the failure notice.
        EXPECT_FALSE(m_notices.contains(QStringLiteral("Deberá reiniciar")));
    }
}

TEST_P(Switch, OnlyAMasterWhoSignsInMaySwitch)
{
    QFile f(G::gsIniPath);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray original = f.readAll();
    f.close();
    struct WhoCase
    {
        const char* user;
        const char* password;
    };
    // Whether the user is unknown, deleted, without the right or has typed a wrong password, the
    // notice is the same, so it does not tell which of these applied.
    const WhoCase cases[] = {{"Recepcion", ""}, {"Hashed", "mal"}, {"Nadie", ""}, {"Borrado", ""}, {"", ""}};
    for (const WhoCase& c : cases) {
        m_notices.clear();
        EXPECT_FALSE(runSwitch(Conexion::cm_AccessServer, c.user, c.password)) << c.user;
        EXPECT_TRUE(m_notices.contains(QStringLiteral("No tiene permiso para realizar esta operación."))) << c.user;
    }
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), original);
    EXPECT_TRUE(m_titles.isEmpty());
    // The same mode succeeds for a user who may switch, so the refusals above came from who asked
    // and not from the mode. The lower-case name shows that letter case does not matter here
    // either.
    EXPECT_TRUE(runSwitch(Conexion::cm_AccessServer, "hashed", "Secreto1"));
}

INSTANTIATE_TEST_SUITE_P(Engines, Switch, ::testing::Values(qint16(0), qint16(1)));

} // namespace
