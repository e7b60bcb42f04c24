/*
 * Runs the tests without a Qt application, with HOME redirected before they start.
 */
#include <gtest/gtest.h>
#include <clocale>

#include "support/TestEnvironment.h"

int main(int argc, char** argv)
{
    numexa::test::PrepareTestHome();
    std::setlocale(LC_NUMERIC, "C");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
