/*
 * Tests the sign-in from the user table up to the dialog, on both engines. ComprobarUsuario
 * compares a typed name and password with the stored rows and returns a result with the row's id.
 * ValidarUsuario works on the name and password in the G globals and either sets the user id or
 * ends the program with a message. The Splash dialog fills those globals from its fields when
 * Entrar is pressed. A password stored in clear is replaced by its hash at the first successful
 * sign-in, so the order of the attempts matters.
 */
#include "LauncherTestSupport.h"

#include "SignIn.h"
#include "Splash.h"

#include "G.h"

#include "CAdo.h"
#include "PasswordHash.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

class SignIn : public LauncherSession
{
};

// What a row's sClave holds after the check.
enum StoredAfter { Unchanged, NowHashed };

struct SignInCase
{
    const char* typedName;
    const char* password;
    L::eUsuarioCheck result;
    const char* rowName;  // the row whose sClave is looked at; nullptr for none
    StoredAfter stored;
};

TEST_P(SignIn, ChecksTheTypedUserAgainstOneActiveRow)
{
    // The rows run in order on one database. The failed attempts for Clear come first and must
    // leave the clear password alone; the first exact match replaces it with a hash, and the same
    // attempt repeated must then pass against that hash without another change.
    const SignInCase cases[] = {
        {"Admin", "", L::uc_Accepted, "Admin", Unchanged},                 // no password asked
        {"  aDMIN ", "cualquiera", L::uc_Accepted, "Admin", Unchanged},   // case and blanks
        {"Hashed", "Secreto1", L::uc_Accepted, "Hashed", Unchanged},
        {"hashed", "secreto1", L::uc_WrongPassword, "Hashed", Unchanged},
        {"Clear", "viejaclave", L::uc_WrongPassword, "Clear", Unchanged}, // clear, other case
        {"Clear", "ViejaClave ", L::uc_WrongPassword, "Clear", Unchanged},
        {"Clear", "ViejaClave", L::uc_Accepted, "Clear", NowHashed},       // clear, exact
        {"Clear", "ViejaClave", L::uc_Accepted, "Clear", Unchanged},       // the hash matches now
        {"Nadie", "", L::uc_UnknownUser, nullptr, Unchanged},
        {"Borrado", "", L::uc_UnknownUser, nullptr, Unchanged},            // deleted
        {"doble", "", L::uc_Ambiguous, nullptr, Unchanged},                // two active rows
        {"único", "", L::uc_Accepted, "Único", Unchanged},                 // letters beyond ASCII
        {"Ana:Maria", "", L::uc_Accepted, "Ana:Maria", Unchanged},
        {"x' OR '1'='1", "", L::uc_UnknownUser, nullptr, Unchanged},
    };
    for (const SignInCase& c : cases) {
        const QString name = QString::fromUtf8(c.typedName);
        // Zero marks a case with no row to look at; the checks on the stored password are then
        // skipped.
        const qint32 row = c.rowName ? idOf(QString::fromUtf8(c.rowName)) : 0;
        // Read before the check, because the check itself may rewrite this value.
        const QString before = row ? storedClave(row) : QString();
        const L::UsuarioCheck check = L::ComprobarUsuario(name, QString::fromUtf8(c.password));
        EXPECT_EQ(check.result, c.result) << c.typedName << " / " << c.password;
        if (!row)
            continue;
        const QString after = storedClave(row);
        if (c.stored == Unchanged) {
            EXPECT_EQ(after, before) << c.typedName;
        } else {
            // Both tests are needed: the first shows that the text is a hash, the second that it
            // is the hash of the password just typed.
            EXPECT_TRUE(PasswordHash::isHashed(after)) << c.typedName;
            EXPECT_TRUE(PasswordHash::verify(after, QString::fromUtf8(c.password)));
        }
        if (c.result == L::uc_Accepted) {
            EXPECT_EQ(check.nIdUsuario, row) << c.typedName;
        }
    }
}

TEST_P(SignIn, ValidarUsuarioSetsTheSessionOrEndsWithTheMessage)
{
    // The leading blank and the lower case are there on purpose: the lookup must ignore them,
    // while gsUser must keep them.
    G::gsUser = QStringLiteral(" hashed");
    G::gsPassword = QStringLiteral("Secreto1");
    L::ValidarUsuario();
    EXPECT_EQ(G::gnIdUsuario, idOf(QStringLiteral("Hashed")));
    EXPECT_EQ(G::gsUser, QStringLiteral(" hashed"));  // kept as typed

    struct Refusal
    {
        const char* user;
        const char* password;
        const char* message;
    };
    const Refusal refusals[] = {
        {"Hashed", "otra", "Permiso Denegado. La contraseña introducida no es válida."},
        {"Nadie", "", "Permiso Denegado. El usuario no existe."},
        {"Borrado", "", "Permiso Denegado. El usuario no existe."},
        {"Doble", "", "Permiso Denegado. Hay más de un usuario con ese nombre."},
    };
    for (const Refusal& r : refusals) {
        m_notices.clear();
        G::gsUser = QString::fromUtf8(r.user);
        G::gsPassword = QString::fromUtf8(r.password);
        // A refusal does not return to the caller: it ends the program with code 1, which arrives
        // here as an exception. Getting past the call means that a refused user was let in.
        try {
            L::ValidarUsuario();
            ADD_FAILURE() << r.user << " signed in";
        } catch (const ProgramEnded& ended) {
            EXPECT_EQ(ended.code, 1);
        }
        EXPECT_TRUE(m_notices.contains(QString::fromUtf8(r.message))) << r.user << ": " << m_notices.lines().join('|').toStdString();
    }
}

// The dialog on the offscreen platform: what Entrar takes into the session.
TEST_P(SignIn, DialogTakesOnlyAUserAndARealDate)
{
    // The dialog offers this name when it opens, which the first expectation in the loop relies
    // on.
    writeIni(QStringLiteral("Console"), QStringLiteral("User"), QStringLiteral("Admin"));
    struct DateCase
    {
        const char* user;
        const char* date;
        bool accepted;
        qint32 workDate;
        const char* notice;
    };
    // Dates are typed as day, month and year and stored as one number, so 29/02/2024 becomes
    // 20240229. A lone 0 counts as an empty field, for the user as well as for the date.
    const DateCase cases[] = {
        {"Admin", "29/02/2024", true, 20240229, nullptr},
        // The date field empties an impossible date, or Entrar refuses it.
        {"Admin", "31/02/2024", false, 0, "Aviso - "},
        {"Admin", "", false, 0, "Ha omitido completar un campo."},
        {"Admin", "0", false, 0, "Ha omitido completar un campo."},
        {"", "01/03/2024", false, 0, "Ha omitido completar un campo."},
        {"0", "01/03/2024", false, 0, "Ha omitido completar un campo."},
    };
    for (const DateCase& c : cases) {
        // Each row gets a new dialog, so neither the result nor the typed text of the row before
        // can carry over.
        Splash splash;
        splash.show();
        EXPECT_EQ(splash.txtNombreUsuario()->text(), QStringLiteral("Admin"));
        EXPECT_TRUE(splash.frConexion()->isHidden());
        EXPECT_EQ(splash.cboEngine()->count(), 4);
        splash.txtNombreUsuario()->setText(QString::fromUtf8(c.user));
        splash.txtFechaTrabajo()->setText(QString::fromUtf8(c.date));
        splash.txtClave()->setText(QStringLiteral("tecleada"));
        // Reset so that an accepted row proves that this press set the date.
        G::gnWorkDate = 0;
        m_notices.clear();
        splash.ButtonPressed(QStringLiteral("Entrar_BT"));
        EXPECT_EQ(splash.result() == QDialog::Accepted, c.accepted) << c.user << " " << c.date;
        if (c.accepted) {
            EXPECT_EQ(G::gnWorkDate, c.workDate);
            EXPECT_EQ(G::gsPassword, QStringLiteral("tecleada"));
            // Once the password is in the session, the field must no longer hold it.
            EXPECT_TRUE(splash.txtClave()->text().isEmpty());
        } else {
            EXPECT_TRUE(m_notices.contains(QString::fromUtf8(c.notice)))
                << c.user << " " << c.date << ": " << m_notices.lines().join('|').toStdString();
        }
    }
}

TEST_P(SignIn, ConnectionPanelOpensAndCloses)
{
    Splash splash;
    splash.show();
    // Measured after the dialog is shown and compared again at the end, so closing the panel must
    // give back exactly the height that opening it took.
    const int closedHeight = splash.height();
    splash.TogglePanelConexion();
    EXPECT_FALSE(splash.frConexion()->isHidden());
    EXPECT_GT(splash.height(), closedHeight);
    splash.TogglePanelConexion();
    EXPECT_TRUE(splash.frConexion()->isHidden());
    EXPECT_EQ(splash.height(), closedHeight);
}

TEST_P(SignIn, ModePreselectedFromTheIni)
{
    struct ModeCase
    {
        const char* engine;
        const char* server;
        const char* dataPath;
        qint16 mode;
    };
    // The engine chooses the pair of modes: 0 or 1 for engine 0, 2 or 3 for engine 1. Within
    // engine 0 the data path decides, and a path that begins with two slashes of either kind is a
    // network folder. Within engine 1 the server name decides: ESTE is this computer and gives 2,
    // another name gives 3.
    const ModeCase cases[] = {
        {"0", "PC1", "/srv/Orvela/Data", 0},
        {"0", "PC1", "\\\\SERVIDOR\\Orvela\\Data", 1},
        {"0", "PC1", "//servidor/Orvela/Data", 1},
        {"1", "ESTE", "/srv/Orvela/Data", 2},
        {"1", "OTRO", "/srv/Orvela/Data", 3},
    };
    for (const ModeCase& c : cases) {
        writeIni(QStringLiteral("Database"), QStringLiteral("Engine"), QString::fromUtf8(c.engine));
        writeIni(QStringLiteral("Database"), QStringLiteral("MdfServer"), QString::fromUtf8(c.server));
        writeIni(QStringLiteral("Database"), QStringLiteral("DataPath"), QString::fromUtf8(c.dataPath));
        // The computer's name is passed in, so the result does not depend on the machine that runs
        // the tests.
        EXPECT_EQ(Splash::ModoActual(G::gsIniPath, QStringLiteral("ESTE")), c.mode) << c.dataPath;
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, SignIn, ::testing::Values(qint16(0), qint16(1)));

} // namespace
