/*
 * Checks how the install root is found from the folder a program runs in: the last folder must be
 * Exe, in any case, and its parent is the root whatever its name. Other folders must raise the
 * path error with a text that names the folder.
 */
#include "SuiteRoot.h"

#include "Q4Error.h"

#include <gtest/gtest.h>

namespace {

struct RootCase
{
    const char* programFolder;
    const char* root; // nullptr: no install root
};

TEST(SuiteRoot, TheFolderAboveExeWhateverItIsCalled)
{
    // Paths are tidied before they are judged: a closing slash, "." and ".." make no difference.
    // Exe must be the whole last name, so Exe2 and a folder below Exe fail, and a relative path is
    // refused even when it ends in Exe.
    const RootCase cases[] = {
        {"/opt/Orvela/Exe", "/opt/Orvela"},
        {"/opt/clinic/Exe", "/opt/clinic"},
        {"/srv/orvela-backup/Orvela/Exe", "/srv/orvela-backup/Orvela"},
        {"/home/ana/orvela/Orvela/Exe", "/home/ana/orvela/Orvela"},
        {"/opt/Orvela/Exe/", "/opt/Orvela"},
        {"/opt/Orvela/EXE", "/opt/Orvela"},
        {"/opt/./Orvela/../Orvela/Exe", "/opt/Orvela"},
        {"/Exe", "/"},
        {"/opt/Orvela/bin", nullptr},
        {"/opt/Orvela/Exe/tools", nullptr},
        {"/opt/Exe2", nullptr},
        {"/opt/Orvela", nullptr},
        {"Orvela/Exe", nullptr},
        {"", nullptr},
    };
    for (const RootCase& c : cases) {
        const QString folder = QString::fromUtf8(c.programFolder);
        if (c.root) {
            EXPECT_EQ(SuiteRoot::FromProgramFolder(folder), QString::fromUtf8(c.root)) << c.programFolder;
            continue;
        }
        try {
            SuiteRoot::FromProgramFolder(folder);
            ADD_FAILURE() << "a root for " << c.programFolder;
        } catch (const Q4Error& e) {
            EXPECT_EQ(e.Number(), errPathNotFound);
            EXPECT_TRUE(e.Description().contains(QStringLiteral("Exe folder"))) << e.Description().toStdString();
            EXPECT_TRUE(e.Description().contains(folder)) << e.Description().toStdString();
        }
    }
}

} // namespace
