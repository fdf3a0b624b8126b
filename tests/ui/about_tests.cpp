/*
 * Checks the texts of the about box against substituted version strings and the language file,
 * then opens the box from the window menu and with F1. The box is modal, so whatever opens it does
 * not return until it closes. The last test therefore queues a timer beforehand, which runs inside
 * the box's event loop, notes the box's name in SeenModal and presses Escape.
 */
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QTimer>

#include "about_dlg.h"
#include "dialog_fixture.h"
#include "version_info.h"

namespace {

// The complete set that each case starts from. ProductVersion and PrivateBuild share one label:
// "2, 2, 2, 0" and "110" become "Ver. 2, 2, 2, 0 (110)".
const VersionInfoTable kFull = {{"ProductName", "Calc"},
                                {"ProductVersion", "2, 2, 2, 0"},
                                {"PrivateBuild", "110"},
                                {"Comments", "HDD & time"},
                                {"LegalCopyright", "(C) Somebody"}};

// A null missing leaves the table complete; the last three fields are the label texts expected
// then.
struct AboutCase {
    const char* name;
    const char* missing;  // the string left out of the version information
    const char* version;
    const char* comments;
    const char* copyright;
};

TEST_F(DialogTest, AboutBoxShowsVersionTextsUpToTheFirstMissingOne) {
    const AboutCase cases[] = {
        {"all strings", nullptr, "Ver. 2, 2, 2, 0 (110)", "HDD & time", "(C) Somebody"},
        {"no PrivateBuild", "PrivateBuild", CAboutDlg::kVersionPlaceholder, CAboutDlg::kCommentsPlaceholder,
         CAboutDlg::kCopyrightPlaceholder},
        {"no ProductVersion", "ProductVersion", CAboutDlg::kVersionPlaceholder, CAboutDlg::kCommentsPlaceholder,
         CAboutDlg::kCopyrightPlaceholder},
        {"no Comments", "Comments", "Ver. 2, 2, 2, 0 (110)", CAboutDlg::kCommentsPlaceholder,
         CAboutDlg::kCopyrightPlaceholder},
        {"no LegalCopyright", "LegalCopyright", "Ver. 2, 2, 2, 0 (110)", "HDD & time",
         CAboutDlg::kCopyrightPlaceholder},
    };
    for (const AboutCase& c : cases) {
        VersionInfoTable table = kFull;
        if (c.missing) table.erase(c.missing);
        // The strings must be in place before the box is made. Locals are destroyed in reverse
        // order, so the box goes first and the real strings return before the next case.
        const ScopedVersionInfo version(table);
        CAboutDlg about;
        EXPECT_EQ(about.versionLabel()->text(), c.version) << c.name;
        EXPECT_EQ(about.commentsLabel()->text(), c.comments) << c.name;
        EXPECT_EQ(about.copyrightLabel()->text(), c.copyright) << c.name;
    }
    // No version information at all, as opposed to a table with one string left out.
    const ScopedVersionInfo none(std::nullopt);
    CAboutDlg bare;
    EXPECT_EQ(bare.versionLabel()->text(), CAboutDlg::kVersionPlaceholder);
}

TEST_F(DialogTest, AboutBoxTitleAndOkComeFromTheLanguageFile) {
    CAboutDlg about;
    // Compared with the language file's own entries, so a new wording there does not break the
    // test.
    EXPECT_EQ(about.windowTitle().toStdString(), LangText("CALCUL_ABOUT_DIALOG_TITLE"));
    EXPECT_EQ(about.okButton()->text().toStdString(), LangText("CALCUL_COMMON_OK_BUTTON"));
    EXPECT_TRUE(about.okButton()->isDefault());
}

// What the window opened as a modal box, closed again with Escape.
QString& SeenModal() {
    // Kept outside the test because the timer's function captures nothing. The value outlives each
    // opening, so it has to be cleared between two checks.
    static QString seen;
    return seen;
}

TEST_F(DialogTest, WindowMenuAndF1OpenTheAboutBoxWhichEscapeCloses) {
    Open();
    dlg->show();
    dlg->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.get()));  // shortcuts act in the active window
    QStringList items;
    // Answers the window menu in place of a person: it notes the entries in their order,
    // separators as empty texts, and picks About.
    const ScopedHook<CDurnellDlg::WindowMenuChooser> chooser(CDurnellDlg::SetWindowMenuChooserForTesting,
                                                             [&](QMenu& menu) {
                                                                 for (QAction* a : menu.actions()) items << a->text();
                                                                 return IDM_ABOUTBOX;
                                                             });
    // Call this before the action that opens the box, since that action blocks. If no modal box is
    // up when the timer fires, the name becomes empty and the check below fails.
    auto closeAbout = [] {
        QTimer::singleShot(0, [] {
            QWidget* modal = QApplication::activeModalWidget();
            SeenModal() = modal ? modal->objectName() : QString();
            if (modal) QTest::keyClick(modal, Qt::Key_Escape);
        });
    };
    // A right click on the window's background, sent to the window so it makes a context menu.
    closeAbout();
    QTest::mouseClick(dlg->windowHandle(), Qt::RightButton, {}, QPoint(420, 520));
    // The menu bar's commands without mnemonics, then About as the original words it.
    EXPECT_EQ(
        items,
        (QStringList{QString::fromUtf8("Open Setup\u2026"), "Save Setup", QString::fromUtf8("Save Setup As\u2026"),
                     QString::fromUtf8("Site and Customer\u2026"), "", QString::fromUtf8("Plan for Retention\u2026"),
                     QString::fromUtf8("Compare with Setup\u2026"), QString::fromUtf8("Check at Handover\u2026"),
                     QString::fromUtf8("Export Report\u2026"), QString::fromUtf8("Export CSV\u2026"),
                     QString::fromUtf8("Print\u2026"), "", "&About Calculator"}));
    EXPECT_EQ(SeenModal(), "CAboutDlg");
    EXPECT_TRUE(dlg->isVisible());

    // Without this the F1 check could pass on the name left by the right click.
    SeenModal().clear();
    dlg->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
    closeAbout();
    // The key goes to an edit field and not to the window, so F1 has to work while a person is
    // typing.
    QTest::keyClick(Edit(IDC_EDIT_CAPACITY), Qt::Key_F1);
    EXPECT_EQ(SeenModal(), "CAboutDlg");
    EXPECT_TRUE(dlg->isVisible());
}

}  // namespace
