/*
 * Entry point for tests that need a QApplication. The home and the environment are set up first,
 * because Qt picks its platform plugin while the application object is constructed.
 */
#include "TempHome.h"
#include "TestArea.h"

#include <QtWidgets/QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    testing_support::isolateProcessHome();
    // Headless by default; the environment may still choose another platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
        qputenv("QT_QUICK_BACKEND", "software");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    testing_support::restrictToTestArea();
    return RUN_ALL_TESTS();
}
