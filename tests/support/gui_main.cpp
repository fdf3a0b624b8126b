// The one main of the GUI test programs: Qt's offscreen platform unless another is set, the
// English language file, and every cell menu closed unchosen unless a test chooses.
#include <gtest/gtest.h>

#include <QApplication>
#include <string>

#include "app_text.h"
#include "channel_table.h"
#include "multilang_ini.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    AppLangIni().LoadLangFile(std::string(DURNELL_SOURCE_DIR) + "/res/language/eng_lang_calculator.ini");
    // A real popup would wait for a person that never comes.
    CChannelTable::SetMenuChooser([](QMenu&, const QPoint&) { return 0; });
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
