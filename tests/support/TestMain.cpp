#include "TestDatabases.h"

#include <QApplication>

#include <gtest/gtest.h>

// Every test runs with a Qt application on the offscreen platform, so
// widgets, timers and queued completions work as in the programs.
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    TestDatabases::dropCreatedDatabases();
    return result;
}
