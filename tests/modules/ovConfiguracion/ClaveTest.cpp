// The password dialog and the Master check: the stored forms a current
// password is checked against, what is stored, and the exact group name.
#include "ConfiguracionFixture.h"
#include "TestWidgets.h"

#include "GConfiguracion.h"
#include "Seguridad_Clave.h"

#include "G.h"

#include "CAdo.h"
#include "PasswordHash.h"

#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

// The helpers read and write the row of user 2 directly, so the dialog's work is judged by what
// the table holds.
class Clave : public ConfiguracionFixture
{
protected:
    // Sets Marta's stored password (already in its stored form).
    static void storeAsIs(const QString& stored)
    {
        // bClave goes to false as well, so that a later true can only come from the dialog. The
        // text enters the literal unescaped and so must hold no apostrophe.
        exec(QStringLiteral("UPDATE Usuarios SET sClave='") + stored + QStringLiteral("', bClave=false WHERE nIdUsuario=2"));
    }
    static QString stored() { return value(QStringLiteral("SELECT sClave FROM Usuarios WHERE nIdUsuario=2")); }
    // Booleans arrive here as the text "True", hence the comparison with a string.
    static bool asked() { return value(QStringLiteral("SELECT bClave FROM Usuarios WHERE nIdUsuario=2")) == QLatin1String("True"); }
};

struct PasswordCase
{
    const char* name;
    const char* stored;     // "#" + text: the hashed form of the text
    const char* current;
    bool accepted;
};

// An older value is stored in clear and compared exactly; a "#" value goes through the hash first.
// So "#Clave 1" accepts "Clave 1" but neither "clave 1" nor "Clave1": case and inner blanks count.
const PasswordCase kCases[] = {
    {"no password: no current one asked", "", "", true},
    {"older clear value typed as stored", "Vieja", "Vieja", true},
    {"older clear value in another case", "Vieja", "vieja", false},
    {"hashed value typed with its blank", "#Clave 1", "Clave 1", true},
    {"hashed value in another case", "#Clave 1", "clave 1", false},
    {"hashed value without its blank", "#Clave 1", "Clave1", false},
};

TEST_P(Clave, TheCurrentPasswordIsCheckedAgainstItsStoredFormAndTheNewOneStoredHashed)
{
    for (const PasswordCase& c : kCases) {
        SCOPED_TRACE(c.name);
        const QString s = QString::fromUtf8(c.stored);
        // "#Clave 1" loses its mark and "Clave 1" is hashed; "Vieja" and the empty text are stored
        // unchanged.
        storeAsIs(s.startsWith(QLatin1Char('#')) ? PasswordHash::hash(s.mid(1)) : s);
        const QString before = stored();
        Seguridad_Clave dialog(2);
        dialog.show();
        // The current password is asked for only when one is stored. In the first case the field
        // is hidden and its empty text is not held against the user.
        EXPECT_EQ(TestWidgets::child<QLineEdit>(&dialog, "txtClave_TX")->isVisible(), !s.isEmpty());
        TestWidgets::child<QLineEdit>(&dialog, "txtClave_TX")->setText(QString::fromUtf8(c.current));
        // The outer blanks show whether the new password is trimmed, and the apostrophe whether it
        // survives its way into the SQL statement.
        TestWidgets::child<QLineEdit>(&dialog, "txtNuevaClave_TX")->setText(QStringLiteral(" Nueva'Clave "));
        NoticeLog log;
        EXPECT_EQ(dialog.Aceptar(), c.accepted);
        if (c.accepted) {
            const QString now = stored();
            EXPECT_TRUE(now.startsWith(PasswordHash::marker()));
            EXPECT_NE(now, QStringLiteral(" Nueva'Clave "));
            EXPECT_TRUE(PasswordHash::verify(now, QStringLiteral(" Nueva'Clave ")));
            // The trimmed form must fail, which proves the blanks were hashed too.
            EXPECT_FALSE(PasswordHash::verify(now, QStringLiteral("Nueva'Clave")));
            EXPECT_TRUE(asked());
            // The new password must not show up in clear in a notice.
            EXPECT_FALSE(log.contains(QStringLiteral("Nueva'Clave")));
        } else {
            EXPECT_TRUE(log.contains(QStringLiteral("La contraseña no es la correcta."))) << log.text().toStdString();
            // A refusal leaves the stored value and the flag alone and keeps the dialog open for
            // another try.
            EXPECT_EQ(stored(), before);
            EXPECT_FALSE(asked());
            EXPECT_TRUE(dialog.isVisible());
        }
    }
}

TEST_P(Clave, ANewPasswordOfBlanksOnlyIsRefused)
{
    // With no stored password there is no current one to get wrong, so the refusal can only be
    // about the new one.
    storeAsIs(QString());
    Seguridad_Clave dialog(2);
    dialog.show();
    TestWidgets::child<QLineEdit>(&dialog, "txtNuevaClave_TX")->setText(QStringLiteral("   "));
    NoticeLog log;
    EXPECT_FALSE(dialog.Aceptar());
    EXPECT_TRUE(log.contains(QStringLiteral("No puede ingresar una clave vacía!")));
    EXPECT_EQ(stored(), QString());
    EXPECT_FALSE(asked());
}

TEST_P(Clave, OnlyTheGroupNamedExactlyMasterIsMaster)
{
    // Another case or a trailing blank is enough to lose the rights.
    const struct
    {
        const char* name;
        bool master;
    } groups[] = {{"Master", true}, {"master", false}, {"Master ", false}, {"Consultorio", false}};
    for (const auto& g : groups) {
        SCOPED_TRACE(g.name);
        // The session belongs to group 1 from SetUp, so renaming that row changes the answer of
        // EsMaster from one pass to the next.
        exec(QStringLiteral("UPDATE UsuariosGrupos SET sUsuarioGrupo='") + QString::fromUtf8(g.name)
             + QStringLiteral("' WHERE nIdUsuarioGrupo=1"));
        NoticeLog log;
        // The argument decides whether a refusal is told: false only answers, true also shows the
        // notice, and a Master sees none either way.
        EXPECT_EQ(G::EsMaster(false), g.master);
        EXPECT_TRUE(log.lines().isEmpty());
        EXPECT_EQ(G::EsMaster(true), g.master);
        EXPECT_EQ(log.contains(QStringLiteral("Sólo los usuarios del grupo Master pueden acceder a esta opción.")),
                  !g.master);
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, Clave, ::testing::Values(qint16(0), qint16(1)));

} // namespace
