#include <gtest/gtest.h>
#include <QApplication>
#include <clocale>

#include "app/Application.h"
#include "support/TestEnvironment.h"

int main(int argc, char** argv)
{
    numexa::test::PrepareTestHome();
    numexa::test::UseDesktopScreen();
    ::testing::InitGoogleTest(&argc, argv);
    NumexaApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
