// What a new user looks for in the window: the menu bar and its keys, the window menu by key, the
// mark of unsaved changes and the question before they are lost, the mark of a result that is no
// longer current and why a result is empty, the Site dialog, and every dialog turned round for
// Hebrew.
#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QTableWidget>
#include <QTimer>
#include <set>

#include "about_dlg.h"
#include "camera_dlg.h"
#include "dialog_fixture.h"
#include "dialog_layout.h"
#include "menus.h"
#include "qt_text.h"
#include "report_document.h"
#include "retention_plan_dlg.h"
#include "setup_file.h"
#include "site_dlg.h"
#include "window_menus.h"

namespace {

// Each code becomes part of a file name in LanguageFile(), so it has to match an ini file under
// res/language. The tests that claim something of every language loop over this array, so a new
// language is not checked until its code stands here.
constexpr const char* kCodes[] = {"eng", "kor", "jpn", "pol", "heb", "prt", "spn", "chat", "chas", "rus", "tuk"};
// Every reason the window's status line can give for an empty result.
constexpr EmptyReason kStatusLineReasons[] = {EmptyReason::UnknownModel, EmptyReason::NoRecording,
                                              EmptyReason::NoBitrate,    EmptyReason::WithinReserve,
                                              EmptyReason::UnderAnHour,  EmptyReason::TooLong};

// Reads the language files from the source tree, so the tests see the texts as they are edited and
// not an installed copy.
std::string LanguageFile(const char* code) {
    return std::string(DURNELL_SOURCE_DIR) + "/res/language/" + code + "_lang_calculator.ini";
}

// The characters a menu text marks with "&" ("&&" is a plain "&").
QString Mnemonics(const QString& text) {
    // Characters are collected in the order of the text, case-folded so that "&S" and "&s" count
    // as the same key. "Export CS&V" gives "v", and a text without a mark gives an empty string.
    QString marked;
    // Stopping one short of the end keeps text[i + 1] in range. A lone "&" as the last character
    // marks nothing, and an empty text skips the loop.
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != QLatin1Char('&')) continue;
        if (text[i + 1] != QLatin1Char('&')) marked += text[i + 1].toCaseFolded();
        // Steps over the character after the "&" as well. Without this the second half of "&&"
        // would be taken for a mark of its own: "&&File" would give "f" instead of nothing.
        ++i;
    }
    return marked;
}

// The application's direction for the life of a scope.
class ScopedLayoutDirection {
public:
    // Sets the direction of the whole application, so the object has to exist before the window
    // whose layout is to be tested is opened.
    explicit ScopedLayoutDirection(Qt::LayoutDirection direction) { QGuiApplication::setLayoutDirection(direction); }
    // Goes back to left to right, not to the direction found at the start, so scopes of this class
    // are not meant to be nested.
    ~ScopedLayoutDirection() { QGuiApplication::setLayoutDirection(Qt::LeftToRight); }
    // A copy would reset the direction when it is destroyed, while the first object still counts
    // on it.
    ScopedLayoutDirection(const ScopedLayoutDirection&) = delete;
    ScopedLayoutDirection& operator=(const ScopedLayoutDirection&) = delete;
};

// Answers the window's questions, file dialogs and window menu through hooks, so that no test
// waits for a person. A test sets answer and fileAnswer before it acts, then reads what the hooks
// recorded in questions, fileDialogs and windowMenus. The records grow for the whole life of a
// test, which is why tests with several rounds clear them.
class WindowMenuTest : public DialogTest {
protected:
    void TearDown() override {
        DialogTest::TearDown();
        // AppLangIni() is shared by the tests of the process and some of them load another
        // language. Loading English again keeps the English texts that other tests compare with
        // from depending on the order of the tests.
        AppLangIni().LoadLangFile(LanguageFile("eng"));
    }
    void ShowActive() {
        dlg->show();
        dlg->activateWindow();
        // A fatal assertion ends just this helper, not the test that called it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.get()));  // shortcuts act in the active window
    }
    // Channel 1's quality set to Low through its menu, as a person would.
    void ChangeTheTable() {
        // The hook stands in for the cell's popup menu and answers with the command for Low. It
        // has to be in place before ActivateKeyCell() opens the menu.
        const ScopedHook<CChannelTable::MenuChooser> low(CChannelTable::SetMenuChooser,
                                                         [](QMenu&, const QPoint&) { return ID_QUALITY_L; });
        // Row 1 of the grid is channel 1, which is index 0 in channels().quality.
        Grid()->SetKeyCell(1, ColumnQuality);
        Grid()->ActivateKeyCell();
    }
    QString StatusText() const { return dlg->statusLine()->text(); }

    TempDir files;
    std::vector<QString> questions;
    // Cancel is the starting answer, so a test that meets a question it did not prepare for keeps
    // its window and its changes.
    CDurnellDlg::UnsavedAnswer answer = CDurnellDlg::UnsavedAnswer::Cancel;
    std::vector<CDurnellDlg::FileDialogKind> fileDialogs;
    // Left empty, it stands for a file dialog that was cancelled.
    QString fileAnswer;
    int windowMenus = 0;
    // The hooks are declared after the members their lambdas use. Members are destroyed in reverse
    // order, so the hooks go first and cannot reach a vector that is already gone. Keep new
    // records above them.
    ScopedHook<CDurnellDlg::UnsavedChangesHook> unsaved_{CDurnellDlg::SetUnsavedChangesQuestionForTesting,
                                                         [this](const QString& question) {
                                                             questions.push_back(question);
                                                             return answer;
                                                         }};
    // Records which kind of dialog was asked for and ignores the text passed with it. The same
    // fileAnswer serves for opening and for saving.
    ScopedHook<CDurnellDlg::FileDialogChooserHook> fileChooser_{
        CDurnellDlg::SetFileDialogChooserForTesting, [this](CDurnellDlg::FileDialogKind kind, const QString&) {
            fileDialogs.push_back(kind);
            return fileAnswer;
        }};
    // Counts the openings and returns 0 where a command's number would stand, so the menu is never
    // put on the screen.
    ScopedHook<CDurnellDlg::WindowMenuChooser> windowMenu_{CDurnellDlg::SetWindowMenuChooserForTesting, [this](QMenu&) {
                                                               ++windowMenus;
                                                               return 0;
                                                           }};
};

TEST_F(WindowMenuTest, TheMenuBarHoldsEveryCommandWithItsShortcut) {
    Open();
    QStringList titles;
    for (QAction* a : dlg->menuBar()->actions()) titles << a->text();
    // The comparison covers the order of the menus as well as their texts and mnemonics.
    EXPECT_EQ(titles, (QStringList{"&File", "&Tools", "&Help"}));
    const struct {
        int command;
        const char* menu;
        const char* text;
        const char* keys;
    } expected[] = {
        {IDM_OPEN_SETUP, "&File", "&Open Setup\u2026", "Ctrl+O"},
        {IDM_SAVE_SETUP, "&File", "&Save Setup", "Ctrl+S"},
        {IDM_SAVE_SETUP_AS, "&File", "Save Setup &As\u2026", "Ctrl+Shift+S"},
        {IDM_SITE, "&File", "Site and &Customer\u2026", ""},
        {IDM_REPORT_EXPORT, "&File", "&Export Report\u2026", "Ctrl+E"},
        {IDM_EXPORT_CSV, "&File", "Export CS&V\u2026", ""},
        {IDM_REPORT_PRINT, "&File", "&Print\u2026", "Ctrl+P"},
        {IDM_QUIT, "&File", "&Quit", "Ctrl+Q"},
        {IDM_PLAN_RETENTION, "&Tools", "&Plan for Retention\u2026", ""},
        {IDM_COMPARE_SETUP, "&Tools", "Co&mpare with Setup\u2026", ""},
        {IDM_ABOUTBOX, "&Help", "&About Calculator", "F1"},
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(e.text);
        QAction* action = Action(e.command);
        EXPECT_EQ(action->text(), QString::fromUtf8(e.text));
        // PortableText gives the same spelling on every platform and in every language, so
        // "Ctrl+O" can be compared as it stands. An empty string in the table means that the
        // command has no shortcut.
        EXPECT_EQ(action->shortcut().toString(QKeySequence::PortableText), e.keys);
        // first() must not be called on an empty list, so an action that was added to no widget
        // ends the test here.
        ASSERT_FALSE(action->associatedObjects().isEmpty());
        // The menu has to be the first object the action was added to. If the window or a toolbar
        // got the action earlier, the cast would give null and the test would stop at the next
        // line.
        auto* menu = qobject_cast<QMenu*>(action->associatedObjects().first());
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->title(), e.menu);
    }
}

TEST_F(WindowMenuTest, ShortcutsAndKeysReachTheCommands) {
    Open();
    ShowActive();
    int reportFiles = 0;
    int printDialogs = 0;
    // The chooser returns no file name and the print dialog returns false, so what counts is that
    // each shortcut reaches its command once.
    const ScopedHook<CDurnellDlg::ReportFileChooserHook> report(CDurnellDlg::SetReportFileChooserForTesting,
                                                                [&](const QString&) {
                                                                    ++reportFiles;
                                                                    return QString();
                                                                });
    const ScopedHook<CDurnellDlg::PrintDialogHook> print(CDurnellDlg::SetPrintDialogForTesting, [&](QPrinter&) {
        ++printDialogs;
        return false;
    });
    // The keys go to an edit field and not to the window itself, which shows that the shortcuts
    // work while somebody is typing a value.
    QLineEdit* field = Edit(IDC_EDIT_CAPACITY);
    QTest::keyClick(field, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(field, Qt::Key_E, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_P, Qt::ControlModifier);
    // Comparing the whole vector also shows that Ctrl+E and Ctrl+P did not end in a file dialog of
    // this kind. fileAnswer is empty, so the Save dialog counts as cancelled and no file becomes
    // the open one.
    EXPECT_EQ(fileDialogs, std::vector{CDurnellDlg::FileDialogKind::Save});
    EXPECT_EQ(reportFiles, 1);
    EXPECT_EQ(printDialogs, 1);

    // F10 opens the first menu, Alt and a mnemonic another; Escape closes them.
    QTest::keyClick(field, Qt::Key_F10);
    ASSERT_NE(dlg->menuBar()->activeAction(), nullptr);
    EXPECT_EQ(dlg->menuBar()->activeAction()->text(), "&File");
    QMenu* file = dlg->menuBar()->activeAction()->menu();
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(file->isVisible());
    QTest::keyClick(file, Qt::Key_Escape);
    EXPECT_FALSE(file->isVisible());
    // An open menu is a popup window of its own. The main window is made active again before the
    // next key, because Alt with a mnemonic acts in the active window too.
    dlg->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
    QTest::keyClick(field, Qt::Key_T, Qt::AltModifier);
    // The Tools menu is found through one of its commands, so the test does not depend on its
    // place in the bar. An action without a menu gives null, which the assertion below catches
    // before isVisible() is called.
    QMenu* tools = dlg->CommandAction(IDM_PLAN_RETENTION)->associatedObjects().isEmpty()
                       ? nullptr
                       : qobject_cast<QMenu*>(dlg->CommandAction(IDM_PLAN_RETENTION)->associatedObjects().first());
    ASSERT_NE(tools, nullptr);
    EXPECT_TRUE(tools->isVisible());
    QTest::keyClick(tools, Qt::Key_Escape);
    dlg->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.get()));

    // Shift+F10 on a button opens the window menu, as the Menu key does; the channel table keeps
    // it for its own cell menu.
    auto* calculate = Item<QPushButton>(IDC_BUTTON_CALCULATE);
    calculate->setFocus();
    QTest::keyClick(calculate, Qt::Key_F10, Qt::ShiftModifier);
    EXPECT_EQ(windowMenus, 1);
    Grid()->setFocus();
    QTest::keyClick(Grid(), Qt::Key_F10, Qt::ShiftModifier);
    // The count is still 1: the grid took the key itself and did not pass it on to the window.
    EXPECT_EQ(windowMenus, 1);

    // Quit closes a window without changes at once.
    QTest::keyClick(field, Qt::Key_Q, Qt::ControlModifier);
    // None of the keys above changed the setup, since the dialogs were cancelled and no text was
    // typed. That is why the window may close without a question.
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_TRUE(questions.empty());
}

// Each menu of the bar, and the bar itself, in every language: one mnemonic an item, none twice.
TEST_F(WindowMenuTest, EveryLanguageHasOneMnemonicAnItemAndNoneTwice) {
    for (const char* code : kCodes) {
        SCOPED_TRACE(code);
        // The language is loaded before Open(), so that the new window gets its texts from it.
        ASSERT_TRUE(AppLangIni().LoadLangFile(LanguageFile(code)));
        Open();
        // The first list holds the titles of the bar; the loop below adds the items of each menu
        // after it.
        std::vector<QList<QAction*>> menus{dlg->menuBar()->actions()};
        for (QAction* title : dlg->menuBar()->actions()) menus.push_back(title->menu()->actions());
        for (const QList<QAction*>& items : menus) {
            // A new set for each list: a letter has to be unique within one menu, not across
            // menus. "&Print" under File and "&Plan for Retention" under Tools may both use "p".
            std::set<QString> seen;
            for (QAction* item : items) {
                if (item->isSeparator()) continue;
                const QString marked = Mnemonics(item->text());
                // Exactly one mark is asked for, so both an item without a mnemonic and an item
                // with two of them fail.
                EXPECT_EQ(marked.size(), 1) << item->text().toStdString();
                // insert() reports false in second when the letter is already in the set, which is
                // how the later of two equal mnemonics is found.
                EXPECT_TRUE(seen.insert(marked).second)
                    << marked.toStdString() << " twice, at " << item->text().toStdString();
            }
        }
    }
}

// The texts of the menu bar, the Site dialog, the question and the status line, in every file and
// in its own language.
TEST(WindowTexts, EveryLanguageHasTheWindowsNewTextsTranslated) {
    std::vector<std::string> keys;
    std::ifstream english(LanguageFile("eng"));
    // The keys are gathered from the English file by prefix, so a new menu or result text is
    // checked in the other languages without being listed here.
    for (std::string line; std::getline(english, line);) {
        // A line without "=" makes find() return npos, and substr() then keeps the whole line.
        // Section headings and blank lines therefore get through to the prefix test, which drops
        // them.
        const std::string key = line.substr(0, line.find('='));
        if (key.rfind("CALCUL_MENU_", 0) == 0 || key.rfind("CALCUL_RESULT_", 0) == 0) keys.push_back(key);
    }
    // These keys share their prefixes with texts outside this test, so they are named one by one.
    for (const char* key : {"CALCUL_SETUP_SITE_TITLE", "CALCUL_SETUP_SITE_LABEL", "CALCUL_SETUP_CUSTOMER_LABEL",
                            "CALCUL_SETUP_NOTES_LABEL", "CALCUL_SETUP_UNSAVED", "CALCUL_SETUP_UNSAVED_FILE",
                            "CALCUL_SETUP_UNSAVED_LOST", "CALCUL_REPORT_CUSTOMER"})
        keys.push_back(key);
    for (EmptyReason reason : kStatusLineReasons) keys.emplace_back(EmptyReasonKey(reason));
    // Keeps the test from passing on too little. The list above gives 8 keys and the reasons 6, so
    // at least 13 must come from the English file; if it could not be read, the count would stop
    // at 14.
    ASSERT_GE(keys.size(), 27u);
    CMultiLangIni englishTexts;
    ASSERT_TRUE(englishTexts.LoadLangFile(LanguageFile("eng")));
    for (const char* code : kCodes) {
        CMultiLangIni reader;
        ASSERT_TRUE(reader.LoadLangFile(LanguageFile(code)));
        reader.SetEnglishFile("/nonexistent");  // no fallback: each file has its own text
        for (const std::string& key : keys) {
            const std::string text = reader.GetLangText(kLangSection, key, false);
            EXPECT_FALSE(text.empty()) << code << " " << key;
            // A text equal to the English one counts as not translated, even if the two languages
            // happen to share the word. A new text has to be worded so that each translation
            // differs.
            if (std::string(code) != "eng") {
                EXPECT_NE(text, englishTexts.GetLangText(kLangSection, key, false)) << code << " " << key;
            }
        }
    }
}

TEST_F(WindowMenuTest, EveryLanguagesStatusTextsFitTheStatusLine) {
    for (const char* code : kCodes) {
        SCOPED_TRACE(code);
        ASSERT_TRUE(AppLangIni().LoadLangFile(LanguageFile(code)));
        Open();
        QLabel* line = dlg->statusLine();
        const QFontMetrics fm(line->font());
        // The room is measured on the label itself, and the next line ties it to the layout
        // constants, so a change of margin or client width shows up here first.
        const int room = line->contentsRect().width();
        EXPECT_EQ(room, kClientWidth - 2 * kStatusLineMargin);
        EXPECT_LE(fm.height(), kStatusLineHeight);
        // The stale message shares the line with the reasons for an empty result, so it is
        // measured with them.
        std::vector<std::string> texts{LangText("CALCUL_RESULT_STALE")};
        for (EmptyReason reason : kStatusLineReasons) texts.push_back(LangText(EmptyReasonKey(reason)));
        for (const std::string& text : texts) {
            // An empty text has no width and would pass the check of the width, so it is refused
            // separately.
            EXPECT_FALSE(text.empty());
            EXPECT_LE(fm.horizontalAdvance(ToQString(text)), room) << text;
        }
    }
}

TEST_F(WindowMenuTest, TheTitleMarksAModifiedSetupUntilItIsSaved) {
    Open();
    // The title without a file or a mark. The titles expected further down are built from it, so
    // the test does not repeat the program's name.
    const QString plain = dlg->windowTitle();
    EXPECT_FALSE(dlg->isModified());  // a fresh window has nothing to lose
    Type(IDC_EDIT_CAPACITY, "500");
    EXPECT_TRUE(dlg->isModified());
    EXPECT_EQ(dlg->windowTitle(), "*" + plain);
    Type(IDC_EDIT_CAPACITY, "0");  // back as it was
    // The mark follows from comparing the inputs with their starting state, not from the fact that
    // something was typed: 0 to 500 sets it, and back to 0 clears it.
    EXPECT_FALSE(dlg->isModified());
    EXPECT_EQ(dlg->windowTitle(), plain);

    ChangeTheTable();
    EXPECT_EQ(Grid()->channels().quality[0], QualityLow);
    EXPECT_TRUE(dlg->isModified());
    const QString path = QString::fromStdString(files.path() + "/a.durnell");
    ASSERT_TRUE(dlg->SaveSetupFile(path));
    // Saving makes the present state the one that later changes are compared with, and the file's
    // name enters the title.
    EXPECT_FALSE(dlg->isModified());
    EXPECT_EQ(dlg->windowTitle(), QString::fromUtf8("a.durnell \u2014 ") + plain);

    // Another model type is a change; the file opened again is not.
    Choose(IDC_COMBO_MODEL, "TVI");
    EXPECT_EQ(dlg->windowTitle(), QString::fromUtf8("*a.durnell \u2014 ") + plain);
    // OpenSetupFile() loads over the changed model type without asking, as the empty questions
    // below show. The question belongs to OnOpenSetup(), so a caller that goes straight to this
    // method has to ask first.
    ASSERT_TRUE(dlg->OpenSetupFile(path));
    EXPECT_FALSE(dlg->isModified());
    // The quality was set before saving, so finding Low again shows that the table went through
    // the file and back.
    EXPECT_EQ(Grid()->channels().quality[0], QualityLow);
    EXPECT_TRUE(questions.empty());
}

TEST_F(WindowMenuTest, ClosingOrOpeningOverUnsavedChangesAsks) {
    using Answer = CDurnellDlg::UnsavedAnswer;
    const struct {
        const char* name;
        bool change;
        Answer answer;
        QString saveAs;  // the Save dialog's answer; empty for Cancel
        bool closed;
        bool saved;
    } cases[] = {
        {"nothing changed: no question", false, Answer::Cancel, {}, true, false},
        {"Cancel keeps the window", true, Answer::Cancel, {}, false, false},
        {"Discard closes it", true, Answer::Discard, {}, true, false},
        {"Save asks for a file; its Cancel keeps the window", true, Answer::Save, {}, false, false},
        {"Save to a file closes it", true, Answer::Save, "kept.durnell", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One fixture serves all the cases, so the records of the last round are cleared before
        // the next.
        questions.clear();
        fileDialogs.clear();
        // A file left by an earlier case would look like a save in this one. Removing a file that
        // does not exist is no error.
        fs::remove(files.path() + "/kept.durnell");
        Open();
        // A closed window is recognised below by isVisible(), so it has to be shown first, or each
        // case would look closed.
        dlg->show();
        if (c.change) Type(IDC_EDIT_CAPACITY, "750");
        answer = c.answer;
        // An empty name must stay empty, because putting the folder in front of it would turn a
        // cancelled dialog into a chosen file.
        fileAnswer = c.saveAs.isEmpty() ? QString() : QString::fromStdString(files.path() + "/") + c.saveAs;
        QTest::mouseClick(Item<QPushButton>(IDCANCEL), Qt::LeftButton);
        EXPECT_EQ(questions.size(), c.change ? 1u : 0u);
        if (c.change) {
            EXPECT_EQ(questions.front(), "This setup has changes that are not saved. Save them?");
        }
        EXPECT_EQ(!dlg->isVisible(), c.closed);
        EXPECT_EQ(fs::exists(files.path() + "/kept.durnell"), c.saved);
        // The file dialog is expected for the answer Save alone, even in the case where that
        // dialog is then cancelled.
        EXPECT_EQ(fileDialogs.size(), c.answer == Answer::Save ? 1u : 0u);
    }

    // With a file open, Save writes it without a dialog; Quit and Open ask as Close does.
    const std::string path = files.path() + "/site.durnell";
    // WriteSetupFile() gives back something that tests as false when the writing succeeded, hence
    // ASSERT_FALSE for a good result.
    ASSERT_FALSE(durnell_setup::WriteSetupFile(
        path, durnell_setup::SetupText(RebuiltChannelConfig(StandardNtsc, Model960H, 4), 1, 500)));
    Open();
    dlg->show();
    ASSERT_TRUE(dlg->OpenSetupFile(QString::fromStdString(path)));
    Type(IDC_EDIT_HDDCOUNT, "3");
    questions.clear();
    fileDialogs.clear();
    answer = Answer::Cancel;
    dlg->OnOpenSetup();
    EXPECT_TRUE(fileDialogs.empty());  // cancelled before any file was asked for
    Action(IDM_QUIT)->trigger();
    EXPECT_TRUE(dlg->isVisible());
    // One question came from OnOpenSetup() and one from Quit. The count is asserted so that
    // questions[1] can be read on the next line.
    ASSERT_EQ(questions.size(), 2u);
    EXPECT_EQ(questions[1], "The setup \"site.durnell\" has changes that are not saved. Save them?");
    answer = Answer::Save;
    Action(IDM_QUIT)->trigger();
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_TRUE(fileDialogs.empty());
    // Reading the file again shows that the typed 3 was written to the file that was open, since
    // no dialog could have named another.
    EXPECT_EQ(durnell_setup::ReadSetupFile(path).setup.request.disks, 3);
}

TEST_F(WindowMenuTest, AResultOfChangedInputsIsMarkedUntilCalculate) {
    Open();
    Type(IDC_EDIT_HDDCOUNT, "1");
    Type(IDC_EDIT_CAPACITY, "500");
    QLineEdit* result = Edit(IDC_EDIT_RESULT);
    EXPECT_FALSE(dlg->isResultStale());  // "0" is no result to mark
    ClickCalculate();
    // The colour of a current result is taken from the field itself, so the test holds under any
    // palette.
    const QColor current = result->palette().color(QPalette::Text);
    EXPECT_FALSE(dlg->isResultStale());
    EXPECT_EQ(StatusText(), "");

    // The steps run in this order on one window and each starts from the state the last one left.
    // The result is calculated at 500, so 600 makes it stale and 500 makes it current again
    // without a new calculation. The changed channel makes it stale until Calculate, and the
    // second disk does so once more.
    const struct {
        const char* name;
        std::function<void()> change;
        bool stale;
    } steps[] = {
        {"another capacity", [&] { Type(IDC_EDIT_CAPACITY, "600"); }, true},
        {"the capacity of the result again", [&] { Type(IDC_EDIT_CAPACITY, "500"); }, false},
        {"a channel changed in the table", [&] { ChangeTheTable(); }, true},
        {"Calculate", [&] { ClickCalculate(); }, false},
        {"more disks", [&] { Type(IDC_EDIT_HDDCOUNT, "2"); }, true},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        const std::string before = Result();
        step.change();
        EXPECT_EQ(dlg->isResultStale(), step.stale);
        // Calculate is left out because it may write a new result; the other steps must leave the
        // old text alone.
        if (std::string(step.name) != "Calculate") {
            EXPECT_EQ(Result(), before);  // the text itself stays
        }
        EXPECT_EQ(result->font().italic(), step.stale);
        EXPECT_EQ(result->palette().color(QPalette::Text) != current, step.stale);
        const QString stale = step.stale ? QStringLiteral(
                                               "The inputs have changed: press Calculate for their "
                                               "recording time.")
                                         : QString();
        EXPECT_EQ(StatusText(), stale);
        // The italics and the colour tell nothing to a screen reader, so the message is expected
        // in the field's accessible description as well.
        EXPECT_EQ(result->accessibleDescription(), stale);
    }
    // A reset puts "0" in the field: nothing is marked.
    dlg->OnReset();
    EXPECT_FALSE(dlg->isResultStale());
    EXPECT_EQ(StatusText(), "");
}

TEST_F(WindowMenuTest, WhyAResultIsEmptyStandsInTheStatusLine) {
    const struct {
        const char* name;
        const char* model;
        const char* disks;
        const char* capacity;
        bool recordNothing;
        const char* status;
    } cases[] = {
        {"within the reserve", "TVI", "1", "10", false, "The disks hold no more than their reserve."},
        {"nothing records", "960H", "1", "500", true, "No channel records."},
        {"beyond 68 years", "NVR", "2147483647", "2147483647", false,
         "Beyond about 68 years, the longest time the calculation can show."},
        {"a result", "960H", "1", "500", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Open();
        Choose(IDC_COMBO_MODEL, c.model);
        Type(IDC_EDIT_HDDCOUNT, c.disks);
        Type(IDC_EDIT_CAPACITY, c.capacity);
        // Row 0 with the channel column switches recording off for the whole table, which is why
        // the status says that no channel records.
        if (c.recordNothing) dlg->model().Command(0, ColumnChannel, ID_RECORD_OFF);
        ClickCalculate();
        // The result field is empty exactly when a reason is expected. The first character of the
        // status text is compared with the terminator to tell whether there is one.
        EXPECT_EQ(Result().empty(), *c.status != '\0');
        EXPECT_EQ(StatusText(), c.status);
        EXPECT_EQ(Edit(IDC_EDIT_RESULT)->accessibleDescription(), c.status);
    }
}

TEST_F(WindowMenuTest, TheSiteDialogKeepsSiteCustomerAndNotesWithTheSetup) {
    Open();
    const CSiteDlg::Texts typed{"Lager Nord", "Spedition M\xC3\xBCller", "Tor 3\nHof"};
    auto fill = [&](bool accept) {
        // The caller is held up inside the dialog's own event loop once it opens, so the typing is
        // queued beforehand and runs in that loop. accept is captured by value because fill() has
        // returned by then; typed belongs to the test and outlives both calls.
        QTimer::singleShot(0, [&, accept] {
            auto* site = qobject_cast<CSiteDlg*>(QApplication::activeModalWidget());
            // With no Site dialog open the timer does nothing, and the checks after the trigger
            // show it.
            if (!site) return;
            site->siteField()->setText(QString::fromStdString(typed.site));
            site->customerField()->setText(QString::fromStdString(typed.customer));
            site->notesField()->setPlainText(QString::fromStdString(typed.notes));
            accept ? site->accept() : site->reject();
        });
    };
    fill(false);
    Action(IDM_SITE)->trigger();
    // The fields had been filled in when the dialog was rejected, so this shows that the texts
    // reach the setup by OK and not while they are typed.
    EXPECT_EQ(dlg->openSetup().site, "");
    EXPECT_FALSE(dlg->isModified());

    fill(true);
    Action(IDM_SITE)->trigger();
    EXPECT_EQ(dlg->openSetup().site, typed.site);
    EXPECT_EQ(dlg->openSetup().customer, typed.customer);
    EXPECT_EQ(dlg->openSetup().notes, typed.notes);
    EXPECT_TRUE(dlg->isModified());
    EXPECT_EQ(dlg->CurrentReport().snapshot.free.customer, typed.customer);

    const QString path = QString::fromStdString(files.path() + "/site.durnell");
    ASSERT_TRUE(dlg->SaveSetupFile(path));
    // A new window holds none of the typed texts, so what is found after opening the file must
    // have come from the file.
    Open();
    ASSERT_TRUE(dlg->OpenSetupFile(path));
    EXPECT_EQ(dlg->openSetup().customer, typed.customer);
    EXPECT_EQ(dlg->openSetup().notes, typed.notes);

    // What the dialog shows when it opens is what the setup holds.
    const CSiteDlg shown({dlg->openSetup().site, dlg->openSetup().customer, dlg->openSetup().notes}, dlg.get());
    EXPECT_EQ(shown.texts(), typed);
}

// The fields show some characters otherwise than a file holds them (a non-breaking space, CR LF,
// U+2028): OK without an edit changes nothing, and an edit of one field leaves the others as they were.
TEST_F(WindowMenuTest, TheSiteDialogChangesNothingUnlessEdited) {
    Open();
    // In a raw string the escapes reach the file as written, and the JSON reader turns them into
    // characters. The notes mix CR LF, a lone CR, both Unicode separators and a noncharacter.
    const std::string path = files.Write("texts.durnell", R"({"format": "durnell-setup", "version": 1, "capacity": 500,
            "site": "Lager\u00a0Nord", "customer": "A\u2028B",
            "notes": "Tor\u00a03\r\nHof\rWest\u2028Nord\u2029S\ufdd0d"})");
    ASSERT_TRUE(dlg->OpenSetupFile(QString::fromStdString(path)));
    const durnell_model::FreeTexts opened = dlg->model().freeTexts();
    // Makes sure that the reader kept the CR LF. Had it been turned into a plain line feed on
    // opening, the comparisons below would prove nothing about the dialog.
    ASSERT_NE(opened.notes.find("\r\n"), std::string::npos);
    const struct {
        const char* name;
        std::function<void(CSiteDlg&)> edit;
        std::string site;
    } cases[] = {
        {"OK without an edit", [](CSiteDlg&) {}, opened.site},
        {"the site edited", [](CSiteDlg& d) { d.siteField()->setText("Depot"); }, "Depot"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTimer::singleShot(0, [&] {
            auto* site = qobject_cast<CSiteDlg*>(QApplication::activeModalWidget());
            if (!site) return;
            c.edit(*site);
            site->accept();
        });
        dlg->OnSite();
        EXPECT_EQ(dlg->model().freeTexts().site, c.site);
        EXPECT_EQ(dlg->model().freeTexts().customer, opened.customer);
        EXPECT_EQ(dlg->model().freeTexts().notes, opened.notes);
        // Modified is expected just when the site differs from the opened one, so pressing OK
        // alone must not set the mark.
        EXPECT_EQ(dlg->isModified(), c.site != opened.site);
    }
}

TEST_F(WindowMenuTest, NotesTooLongForAFileAreNotSaved) {
    Open();
    QTimer::singleShot(0, [] {
        if (auto* site = qobject_cast<CSiteDlg*>(QApplication::activeModalWidget())) {
            // Lines of a paste: one line of a mebibyte would take the editor minutes to lay out.
            const QString line = QString(79, QLatin1Char('n')) + QLatin1Char('\n');
            // Each line has 80 characters with its line feed. At 1 MiB, 1048576 / 80 is 13107, and
            // one line more makes 13108 * 80 = 1048640, which is over the limit before the rest of
            // the setup is counted.
            site->notesField()->setPlainText(line.repeated(int(durnell_setup::kMaxSetupFileBytes / 80) + 1));
            site->accept();
        }
    });
    dlg->OnSite();
    const QString path = QString::fromStdString(files.path() + "/long.durnell");
    // The dialog takes the long notes; it is the saving that refuses them, with one message and
    // without leaving a file behind.
    EXPECT_FALSE(dlg->SaveSetupFile(path));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "The setup \"long.durnell\" cannot be saved. The file is larger than 1 MiB.");
    EXPECT_FALSE(fs::exists(path.toStdString()));
}

// Hebrew turns every dialog round; the original controls stay where the original puts them, and
// texts of the other direction keep theirs.
TEST_F(WindowMenuTest, RightToLeftTurnsTheDialogsButNotTheOriginalControls) {
    // Set before the window is opened, and back to left to right when the test body ends, on a
    // failed assertion too.
    const ScopedLayoutDirection rtl(Qt::RightToLeft);
    ASSERT_TRUE(AppLangIni().LoadLangFile(LanguageFile("heb")));
    Open();
    EXPECT_EQ(dlg->menuBar()->layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(dlg->statusLine()->layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(dlg->clientArea()->layoutDirection(), Qt::LeftToRight);
    EXPECT_EQ(Grid()->layoutDirection(), Qt::LeftToRight);
    // Each control is compared with its place in the layout table. In a mirrored client area the x
    // values would be counted from the other side and differ.
    for (const ControlLayout& c : kDialogLayout) EXPECT_EQ(dlg->GetDlgItem(c.id)->pos(), QPoint(c.x, c.y)) << c.id;

    Choose(IDC_COMBO_MODEL, "TVI");
    const CRetentionPlanDlg plan(dlg->model(), dlg.get());
    EXPECT_EQ(plan.layoutDirection(), Qt::RightToLeft);
    const QString size = plan.planTable()->item(0, CRetentionPlanDlg::kColumnSize)->text();
    const QString time = plan.planTable()->item(0, CRetentionPlanDlg::kColumnTime)->text();
    for (const QString& cell : {size, time}) {
        EXPECT_EQ(cell.front(), QChar(0x2068)) << cell.toStdString();  // first-strong isolate
        // U+2069 closes the isolate that U+2068 opened. Without the pair the number and its unit
        // could change places within the Hebrew text.
        EXPECT_EQ(cell.back(), QChar(0x2069)) << cell.toStdString();
    }
    EXPECT_EQ(CSiteDlg({}, dlg.get()).layoutDirection(), Qt::RightToLeft);
    // The camera's sizes and codecs read left to right in their Hebrew items: "4 MP (2560 × 1440)",
    // "H.265+ (…)", isolated from the text around them.
    const CCameraDlg camera(std::nullopt, StandardNtsc, 1, dlg.get());
    for (const QComboBox* list : {camera.megapixelsList(), camera.codecList()})
        for (int i = 0; i < list->count(); ++i) {
            const QString item = list->itemText(i);
            EXPECT_EQ(item.front(), QChar(0x2068)) << item.toStdString();
            EXPECT_EQ(item.back(), QChar(0x2069)) << item.toStdString();
        }
    // The About box, laid out by hand, is mirrored by hand: OK on the left, the icon on the right.
    const CAboutDlg about(dlg.get());
    EXPECT_LT(about.okButton()->geometry().right(), about.width() / 2);
    // QRect::right() is x + width - 1, so width - 1 - right is the gap between the label and the
    // right edge. 39 * 6 / 4 is 234 / 4, which integer division makes 58 pixels; dividing 6 by 4
    // first would give 39.
    EXPECT_EQ(about.width() - 1 - about.versionLabel()->geometry().right(), 39 * 6 / 4);  // 39 dialog units

    // A file name in a message keeps its own direction.
    EXPECT_FALSE(dlg->OpenSetupFile(QString::fromStdString(files.path() + "/missing 2.durnell")));
    ASSERT_EQ(boxes.size(), 1u);
    // The bytes are U+2068 and U+2069 in UTF-8. The name has a space and a digit because their
    // place depends on the direction of the text around them.
    EXPECT_NE(boxes[0].text.find("\xE2\x81\xA8missing 2.durnell\xE2\x81\xA9"), std::string::npos) << boxes[0].text;
}

}  // namespace
