// Hostile input through the window: pasted numbers, capacities beyond 32 bits, translators'
// format texts and language files that break while the window is open.
#include <QApplication>
#include <QClipboard>
#include <QLabel>

#include <string>

#include "dialog_fixture.h"
#include "legacy_language.h"
#include "temp_dir.h"

namespace {

class HostileDialog : public DialogTest {
protected:
    void TearDown() override {
        DialogTest::TearDown();
        AppLangIni().LoadLangFile(std::string(DURNELL_SOURCE_DIR) + "/res/language/eng_lang_calculator.ini");
    }
    // The way a person pastes: through the clipboard into an emptied field.
    void Paste(int id, const std::string& text) {
        Edit(id)->clear();
        QApplication::clipboard()->setText(QString::fromStdString(text));
        Edit(id)->paste();
    }
    TempDir temp_;
};

struct PasteCase {
    const char* name;
    std::string capacity, disks;
    std::string box;     // the warning shown, empty for none
    std::string result;  // the result field afterwards
};

TEST_F(HostileDialog, PastedNumbersReachCalculateAsOneWarningOrAResult) {
    const std::string thousand(1000, '9');
    const std::string capacityBox = "Please enter the capacity of one hard disk (GB).";
    const std::string diskBox = "ERROR : Please Insert HDD COUNT";
    const PasteCase cases[] = {
        {"letters are refused by the field", "abc", "1", capacityBox, "0"},
        {"digits then letters are refused whole", "12abc", "1", capacityBox, "0"},
        {"a sign is refused", "-500", "1", capacityBox, "0"},
        {"a thousand digits read 0", thousand, "1", capacityBox, "0"},
        {"a thousand digits of disks read 0", "500", thousand, diskBox, "0"},
        {"2147483647 disks of 2147483647 GB: beyond 68 years, no wrapped number", "2147483647", "2147483647", "", ""},
        {"a plain paste", "500", "1", "", "9 days 3 hours"},
    };
    for (const PasteCase& c : cases) {
        Open();
        boxes.clear();
        Paste(IDC_EDIT_CAPACITY, c.capacity);
        Paste(IDC_EDIT_HDDCOUNT, c.disks);
        ClickCalculate();
        ASSERT_EQ(boxes.size(), c.box.empty() ? 0u : 1u) << c.name;
        if (!c.box.empty()) {
            EXPECT_EQ(boxes[0].text, c.box) << c.name;
        }
        EXPECT_EQ(Result(), c.result) << c.name;
    }
}

TEST_F(HostileDialog, FormatTextsOfTranslatorsAreFilledSafely) {
    AppLangIni().LoadLangFile(temp_.Write("eng_lang_calculator.ini",
                                          "[CALCULATOR_DLG]\nCALCUL_COMMON_DATA_DAYS=\"%n%s%999999999d \"\n"
                                          "CALCUL_COMMON_DATA_HOURS=%d%d%d%x\n"));
    Open();
    Type(IDC_EDIT_CAPACITY, "500");
    Type(IDC_EDIT_HDDCOUNT, "1");
    ClickCalculate();
    EXPECT_EQ(Result(), "%n%s" + std::string(31, ' ') + "9 3%d%d%x");
}

TEST_F(HostileDialog, ALanguageFileThatBreaksLeavesTextsEmpty) {
    std::string binary;
    for (int i = 0; i < 4096; ++i) binary += static_cast<char>(i * 13 % 256);
    const std::string path = temp_.Write("eng_lang_calculator.ini", binary);
    AppLangIni().LoadLangFile(path);
    Open();
    EXPECT_EQ(Item<QPushButton>(IDC_BUTTON_CALCULATE)->text(), "");
    Type(IDC_EDIT_CAPACITY, "500");
    Type(IDC_EDIT_HDDCOUNT, "1");
    ClickCalculate();
    EXPECT_EQ(Result(), "");

    // Now words appear, then the file goes away: lookups after that are empty.
    temp_.Write("eng_lang_calculator.ini", "[CALCULATOR_DLG]\nCALCUL_COMMON_DATA_DAYS=\"%d days \"\n");
    ClickCalculate();
    EXPECT_EQ(Result(), "9 days");
    fs::remove(path);
    ClickCalculate();
    EXPECT_EQ(Result(), "");
    Type(IDC_EDIT_CAPACITY, "");
    ClickCalculate();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "");  // the warning still comes, without words
}

// A language file that becomes a process's memory while the window is open, and an Option.ini that
// is one at start: empty words and the default OEM value, no abort.
TEST_F(HostileDialog, FilesLinkedToAProcesssMemory) {
    const std::string path =
        temp_.Write("eng_lang_calculator.ini", "[CALCULATOR_DLG]\nCALCUL_COMMON_DATA_DAYS=\"%d days \"\n");
    AppLangIni().LoadLangFile(path);
    fs::create_symlink("/proc/self/mem", folder_ / "language" / "Option.ini");
    testing::internal::CaptureStderr();
    Open();
    EXPECT_EQ(dlg->oemMode(), 0);
    Type(IDC_EDIT_CAPACITY, "500");
    Type(IDC_EDIT_HDDCOUNT, "1");
    ClickCalculate();
    EXPECT_EQ(Result(), "9 days");
    fs::remove(path);
    fs::create_symlink("/proc/self/mem", path);
    ClickCalculate();
    EXPECT_EQ(Result(), "");
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Option.ini: Input/output error"), std::string::npos) << err;
    EXPECT_NE(err.find(path + ": Input/output error"), std::string::npos) << err;
}

// Windows files in code page 949 and 932 whose characters look like UTF-8 pairs: the window shows
// them in their own script.
TEST_F(HostileDialog, WindowsLanguageFilesAreDecodedAsAWhole) {
    const struct {
        const char* name;
        std::string file, calculate, result;
    } cases[] = {
        {"kor_lang_calculator.ini", kKoreanCp949File, kKoreanCalculate, kKoreanNineDaysThreeHours},
        {"jpn_lang_calculator.ini", kJapaneseCp932File, kJapaneseCalculate, kJapaneseNineDaysThreeHours},
    };
    for (const auto& c : cases) {
        AppLangIni().LoadLangFile(temp_.Write(c.name, c.file));
        Open();
        EXPECT_EQ(Item<QPushButton>(IDC_BUTTON_CALCULATE)->text().toStdString(), c.calculate) << c.name;
        Type(IDC_EDIT_CAPACITY, "500");
        Type(IDC_EDIT_HDDCOUNT, "1");
        ClickCalculate();
        EXPECT_EQ(Result(), c.result) << c.name;
    }
}

// Whatever text reaches the end of an edit in the channel table is read and clamped.
TEST_F(HostileDialog, CellEditsOfPastedTextAreClamped) {
    const std::string thousand(1000, '9');
    struct Case {
        std::string typed;
        int hours;
        std::string hoursText;
    };
    const Case cases[] = {
        {thousand, 24, "24"}, {"abc", 24, "24"}, {"-5", 24, "24"}, {"0", 24, "24"}, {"07", 7, "07"},
    };
    Open();
    CChannelTable* grid = Grid();
    grid->editAllChannels = false;
    for (const Case& c : cases) {
        grid->CommitCellEdit(2, ColumnHours, c.typed);
        EXPECT_EQ(grid->channels().recordHours[1], c.hours) << c.typed.substr(0, 10);
        EXPECT_EQ(grid->GetItemText(2, ColumnHours), c.hoursText) << c.typed.substr(0, 10);
    }
}

}  // namespace
