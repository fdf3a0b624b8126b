/*
 * The common ground of the window tests: it opens a real calculator window and works it through
 * its own controls. Open must come first, since the helpers look up controls by id in dlg, which
 * is null until then. Type, Choose and ClickCalculate act on the window, and Result reads the
 * outcome. Hooks set up as members answer every dialog the window might raise: message boxes are
 * recorded in boxes, the others fail the test.
 */
#pragma once
#include <gtest/gtest.h>

#include <QAction>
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
#include "calculator_model.h"
#include "calculator_setup.h"
#include "channel_table.h"
#include "durnell_dlg.h"
#include "multilang_ini.h"
#include "qt_message_box.h"
#include "resource_ids.h"
#include "temp_dir.h"
#include "test_hooks.h"
#include "version_info.h"
#include "window_menus.h"

namespace fs = std::filesystem;

// Version strings of a test for the life of a scope; the real ones come back afterwards.
class ScopedVersionInfo {
public:
    explicit ScopedVersionInfo(const VersionInfoTable& table) { SetVersionInfoForTesting(table); }
    explicit ScopedVersionInfo(std::nullopt_t none) { SetVersionInfoForTesting(none); }  // no version resource
    // Brings back the real strings and not an outer scope's table, so two of these should not be
    // nested.
    ~ScopedVersionInfo() { RestoreVersionInfo(); }
    // A copy would restore the strings a second time, possibly while the first scope still needs
    // its own.
    ScopedVersionInfo(const ScopedVersionInfo&) = delete;
    ScopedVersionInfo& operator=(const ScopedVersionInfo&) = delete;
};

// A calculator window in English over a temporary executable folder, with message boxes caught.
// A dialog that would wait for a person (a file dialog, the print dialog, the window menu, the
// question about unsaved changes) fails the test at once, naming it, unless the test answers it.
class DialogTest : public ::testing::Test {
protected:
    // The English texts come from the source tree and not from the temporary folder. They are
    // loaded for every test because the table is shared by the whole process.
    void SetUp() override {
        fs::create_directories(folder_ / "language");
        AppLangIni().LoadLangFile(std::string(DURNELL_SOURCE_DIR) + "/res/language/eng_lang_calculator.ini");
    }
    // The window goes while the hooks are still in place, as the members are destroyed only after
    // TearDown. A dialog raised on closing would still be caught.
    void TearDown() override { dlg.reset(); }
    // Relies on SetUp having made the language folder, since a stream creates no folders. A second
    // call replaces the content.
    void WriteOption(const std::string& content) { std::ofstream(folder_ / "language" / "Option.ini") << content; }
    // The new window is built before the old one is destroyed, so both exist for a moment.
    // Pointers to controls of the old window are invalid afterwards.
    CDurnellDlg& Open() {
        dlg = std::make_unique<CDurnellDlg>();
        return *dlg;
    }
    template <class T>
    T* Item(int id) {
        // Null when the control with this id is of another type; the helpers built on it do not
        // check.
        return qobject_cast<T*>(dlg->GetDlgItem(id));
    }
    QLineEdit* Edit(int id) { return Item<QLineEdit>(id); }
    QComboBox* Combo(int id) { return Item<QComboBox>(id); }
    CChannelTable* Grid() { return dlg->setupPanel()->grid(); }

    // The old text is cleared first, then each character arrives as a key press, so validators and
    // change signals act as they do for a person. An empty text only clears the field.
    void Type(int id, const QString& text) {
        QLineEdit* e = Edit(id);
        e->clear();
        QTest::keyClicks(e, text);
    }
    void Choose(int comboId, const QString& text) {
        QComboBox* c = Combo(comboId);
        // findText wants the whole text in the same case. The assertion needs a function that
        // returns void, and it ends only this helper when it fails.
        const int index = c->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        c->setCurrentIndex(index);
    }
    void ClickCalculate() { QTest::mouseClick(Item<QPushButton>(IDC_BUTTON_CALCULATE), Qt::LeftButton); }
    // The menu bar's action of a command; a missing one fails the test, naming the command, and
    // answers an action that does nothing.
    QAction* Action(int command) {
        if (QAction* action = dlg->CommandAction(command)) return action;
        const WindowCommand* known = FindWindowCommand(command);
        ADD_FAILURE() << "the menu bar has no action for command " << command << " ("
                      << (known ? LangText(known->textKey) : std::string("unknown")) << ")";
        // Lets the caller trigger the result without a null check, so the test goes on and reports
        // the missing action as a failure instead of crashing.
        return &nothing_;
    }
    std::string Result() { return Edit(IDC_EDIT_RESULT)->text().toStdString(); }

    // The order of these members matters. boxes stands before the handler that appends to it,
    // folder_ is made from tempDir_, and executableFolder_ from folder_; moving one up would use a
    // member that is not yet built.
    std::vector<MessageBoxCall> boxes;
    TempDir tempDir_;
    fs::path folder_ = tempDir_.path();
    ScopedHook<std::string> executableFolder_{CDurnellDlg::SetExecutableFolderForTesting, folder_.string()};
    ScopedHook<MessageBoxHandler> messageBoxes_{SetMessageBoxHandler,
                                                [this](const MessageBoxCall& call) { boxes.push_back(call); }};
    ScopedHook<CDurnellDlg::UnsavedChangesHook> noQuestion_{
        CDurnellDlg::SetUnsavedChangesQuestionForTesting, [](const QString& question) {
            ADD_FAILURE() << "a question about unsaved changes with no answer ready: " << question.toStdString();
            // Besides the failure, each of these hooks gives the answer of a person who backs out
            // (Cancel, no file name, false, 0), so the test ends instead of waiting.
            return CDurnellDlg::UnsavedAnswer::Cancel;
        }};
    ScopedHook<CDurnellDlg::FileDialogChooserHook> noFileDialog_{
        CDurnellDlg::SetFileDialogChooserForTesting, [](CDurnellDlg::FileDialogKind kind, const QString&) {
            ADD_FAILURE() << "a setup file dialog (" << (kind == CDurnellDlg::FileDialogKind::Open ? "Open" : "Save")
                          << ") with no answer ready";
            return QString();
        }};
    ScopedHook<CDurnellDlg::ReportFileChooserHook> noReportFileDialog_{
        CDurnellDlg::SetReportFileChooserForTesting, [](const QString& suggested) {
            ADD_FAILURE() << "an export file dialog with no answer ready, suggesting " << suggested.toStdString();
            return QString();
        }};
    ScopedHook<CDurnellDlg::PrintDialogHook> noPrintDialog_{CDurnellDlg::SetPrintDialogForTesting, [](QPrinter&) {
                                                                ADD_FAILURE()
                                                                    << "the print dialog with no answer ready";
                                                                return false;
                                                            }};
    // A test that expects the menu sets its own chooser for a scope, as the about box test does.
    ScopedHook<CDurnellDlg::WindowMenuChooser> noWindowMenu_{CDurnellDlg::SetWindowMenuChooserForTesting, [](QMenu&) {
                                                                 ADD_FAILURE()
                                                                     << "the window menu with no choice ready";
                                                                 return 0;
                                                             }};
    QAction nothing_;
    std::unique_ptr<CDurnellDlg> dlg;
};
