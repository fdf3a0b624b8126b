/*
 * Runs all grid tests inside one QApplication, choosing the offscreen platform beforehand unless
 * the environment already names one.
 */
#include <gtest/gtest.h>
#include <QApplication>

#include "grid_ctrl.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    CGridCtrl::SetMenuChooser([](QMenu&, const QPoint&) { return 0; });  // every cell menu closes unchosen
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
