#pragma once
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app_text.h"
#include "calculator_setup.h"
#include "channel_table.h"
#include "durnell_dlg.h"
#include "multilang_ini.h"
#include "qt_message_box.h"
#include "resource_ids.h"
#include "temp_dir.h"
#include "test_hooks.h"
#include "version_info.h"

namespace fs = std::filesystem;

// Version strings of a test for the life of a scope; the real ones come back afterwards.
class ScopedVersionInfo {
public:
    explicit ScopedVersionInfo(const VersionInfoTable& table) { SetVersionInfoForTesting(table); }
    explicit ScopedVersionInfo(std::nullopt_t none) { SetVersionInfoForTesting(none); }  // no version resource
    ~ScopedVersionInfo() { RestoreVersionInfo(); }
    ScopedVersionInfo(const ScopedVersionInfo&) = delete;
    ScopedVersionInfo& operator=(const ScopedVersionInfo&) = delete;
};

// A calculator window in English over a temporary executable folder, with message boxes caught.
class DialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(folder_ / "language");
        AppLangIni().LoadLangFile(std::string(DURNELL_SOURCE_DIR) + "/res/language/eng_lang_calculator.ini");
    }
    void TearDown() override { dlg.reset(); }
    void WriteOption(const std::string& content) { std::ofstream(folder_ / "language" / "Option.ini") << content; }
    CDurnellDlg& Open() {
        dlg = std::make_unique<CDurnellDlg>();
        return *dlg;
    }
    template <class T>
    T* Item(int id) {
        return qobject_cast<T*>(dlg->GetDlgItem(id));
    }
    QLineEdit* Edit(int id) { return Item<QLineEdit>(id); }
    QComboBox* Combo(int id) { return Item<QComboBox>(id); }
    CChannelTable* Grid() { return dlg->setupPanel()->grid(); }

    void Type(int id, const QString& text) {
        QLineEdit* e = Edit(id);
        e->clear();
        QTest::keyClicks(e, text);
    }
    void Choose(int comboId, const QString& text) {
        QComboBox* c = Combo(comboId);
        const int index = c->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        c->setCurrentIndex(index);
    }
    void ClickCalculate() { QTest::mouseClick(Item<QPushButton>(IDC_BUTTON_CALCULATE), Qt::LeftButton); }
    std::string Result() { return Edit(IDC_EDIT_RESULT)->text().toStdString(); }

    std::vector<MessageBoxCall> boxes;
    TempDir tempDir_;
    fs::path folder_ = tempDir_.path();
    ScopedHook<std::string> executableFolder_{CDurnellDlg::SetExecutableFolderForTesting, folder_.string()};
    ScopedHook<MessageBoxHandler> messageBoxes_{SetMessageBoxHandler,
                                                [this](const MessageBoxCall& call) { boxes.push_back(call); }};
    std::unique_ptr<CDurnellDlg> dlg;
};
