/*
 * Entry point for tests that need only a QCoreApplication, so no display platform is loaded.
 */
#include "TempHome.h"
#include "TestArea.h"

#include <QtCore/QCoreApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    testing_support::isolateProcessHome();
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    testing_support::restrictToTestArea();
    return RUN_ALL_TESTS();
}
