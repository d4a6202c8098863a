// A list's condition on another program's command line: whole, or refused
// when it would shift the receiver's fields or end its line.
#include "HandOver.h"
#include "ViewerFixture.h"

#include "G.h"

#include "FakeProgram.h"

#include <gtest/gtest.h>

namespace {

// Each accepted case must come back trimmed and otherwise unchanged, each refused one as an empty
// string.
TEST(HandOver, AConditionIsRefusedWhenItWouldShiftOrBreakTheCommandLine)
{
    // A bar is refused even inside a quoted LIKE literal, since quoting does not stop it from
    // separating fields; ORDER BY inside a literal is plain text and passes.
    const struct { const char* where; bool refused; } cases[] = {
        {" Clientes.bActivo=true", false},
        {" Clientes.sCliente LIKE 'a|b%'", true},
        {" Clientes.sCliente LIKE 'a\nb%'", true},
        {" Clientes.sCliente LIKE 'a\rb%'", true},
        {" Clientes.sCliente LIKE 'x ORDER BY y%'", false},
        {"", false},
    };
    for (const auto& c : cases) {
        bool refused = false;
        const QString out = HandOver::Condition(QString::fromUtf8(c.where), &refused);
        EXPECT_EQ(refused, c.refused) << c.where;
        // An empty condition also returns empty, so only the flag tells it from a refusal.
        EXPECT_EQ(out, c.refused ? QString() : QString::fromUtf8(c.where).trimmed()) << c.where;
    }
}

TEST(HandOver, SendStartsTheProgramWithTheConditionAndNothingWhenRefused)
{
    ViewerSession session;
    const FakeProgram sms(G::gsExePath, QStringLiteral("ovSms"));
    // The refused send comes first, so the single call counted at the end can only be the accepted
    // one.
    EXPECT_FALSE(HandOver::Send(QStringLiteral("ovSms"), QStringLiteral("1|"), QStringLiteral("sCliente LIKE 'a|b%'")));
    EXPECT_EQ(sms.argumentText(300), QString());

    EXPECT_TRUE(HandOver::Send(QStringLiteral("ovSms"), QStringLiteral("1|"), QStringLiteral(" Clientes.bActivo=true ")));
    EXPECT_EQ(sms.argumentText(), QStringLiteral("Admin:|20240315||1|Clientes.bActivo=true"));
    EXPECT_EQ(sms.calls().size(), 1);
}

} // namespace
