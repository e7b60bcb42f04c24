/*
 * Runs the tests inside one NumexaApplication, whose platform variable must be set before it is
 * constructed.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <clocale>

#include "app/Application.h"
#include "support/ChildRole.h"
#include "support/TestEnvironment.h"

int main(int argc, char** argv)
{
    numexa::test::PrepareTestHome();
    numexa::test::UseDesktopScreen();
    ::testing::InitGoogleTest(&argc, argv);
    NumexaApplication app(argc, argv);
    // A role of 0 or more becomes the exit code and no tests run.
    if (const int role = numexa::test::RunChildRoleIfAsked(argc, argv); role >= 0)
        return role;
    return RUN_ALL_TESTS();
}
