#pragma once

#include "ClientesList.h"

#include "CAdo.h"
#include "Q4Controls/Forms.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <memory>

// The control library set up on a throwaway database of either engine
// (parameter 0 the embedded file, 1 the test server) with `clients`
// generated clients, Spanish as the language, an ini file of its own.
class GridFixture : public ::testing::TestWithParam<int>
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens the list screen and shows its first page.
    std::unique_ptr<ClientesList> openList(int widthTwips = 6420, int heightTwips = 2700);
    void addTranslation(const char* spanish, const char* english);

    int clients = 23;
    CAdo ado;
    Q4Controls::Forms forms;
    QTemporaryDir folder;
    QString iniPath;
};

// Names the two engines in the test names.
std::string engineName(const ::testing::TestParamInfo<int>& info);
