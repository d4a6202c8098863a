#pragma once

#include "Q4Controls/CEntry.h"
#include "Q4Controls/Forms.h"

#include "CAdo.h"

#include <gtest/gtest.h>

#include <QString>
#include <QTemporaryDir>

// A program's start as the control library sees it: a data object on a
// throwaway SQLite file with a few translations, the library set up with it,
// an ini file in a temporary folder, English as the language.
class FrameFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Adds a Translator row.
    void addTranslation(const char* spanish, const char* english);

    CAdo ado;
    Q4Controls::Forms forms;
    QTemporaryDir folder;
    QString iniPath;
};
