// The NVR bitrate estimated from a camera in the window: the bitrate cell's menu, the dialog, the
// camera kept beside the channel, and what drops or follows it.
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include "camera_cases.h"
#include "camera_dlg.h"
#include "edit_fixture.h"
#include "setup_file.h"

namespace {

CameraModel CameraOf(const CameraCase& c) {
    return {c.megapixels, *CameraCodecFromName(c.codec), *CameraSceneFromName(c.scene)};
}

class CameraTest : public GridEditTest {
protected:
    // Every camera question is recorded and answered with answer.
    std::vector<CChannelTable::CameraQuestion> questions;
    std::optional<CameraModel> answer;
    void AnswerCameras() {
        Grid()->SetCameraAsker([this](const CChannelTable::CameraQuestion& q) {
            questions.push_back(q);
            return answer;
        });
    }
    void Estimate(int row, const std::optional<CameraModel>& camera) {
        answer = camera;
        ChooseFromMenu(row, ColumnBitrate, ID_BITRATE_CAMERA);
    }
};

// Every case of the shared table: the dialog's figures and the table's bitrate and result.
TEST_F(CameraTest, EveryCaseGivesItsBitrateAndResult) {
    for (const CameraCase& c : kCameraCases) {
        SCOPED_TRACE(c.name);
        OpenWith(ModelNvr, c.standard);
        AnswerCameras();
        Estimate(0, CameraOf(c));  // the header: every channel
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(Channels().bitrate[i], c.kbps);
            EXPECT_EQ(Text(i + 1, ColumnBitrate), std::to_string(c.kbps));
            EXPECT_EQ(Grid()->cameras()[i], CameraOf(c));
        }
        ASSERT_EQ(questions.size(), 1u);
        EXPECT_EQ(questions[0].channel, 0);
        EXPECT_EQ(questions[0].videoStandard, c.standard);
        Type(IDC_EDIT_HDDCOUNT, "1");
        Type(IDC_EDIT_CAPACITY, QString::number(kCameraCaseCapacity));
        ClickCalculate();
        EXPECT_EQ(Result(), c.result);
        questions.clear();

        CCameraDlg dialog(CameraOf(c), c.standard, 3);
        EXPECT_EQ(dialog.camera(), CameraOf(c));
        EXPECT_EQ(dialog.estimateLabel()->text().toStdString(),
                  "Estimated bitrate: " + std::to_string(c.kbps) + " kbit/s");
        EXPECT_EQ(dialog.noteLabel()->isVisibleTo(&dialog), *c.note != 0);
        const CameraRange range = CameraBitrateRange(c.megapixels, CameraOf(c).codec, c.standard);
        EXPECT_EQ(dialog.rangeLabel()->text().toStdString(),
                  "Quiet to busy scene: " + std::to_string(range.quiet.kbps) + " to " +
                      std::to_string(range.busy.kbps) + " kbit/s");
    }
}

TEST_F(CameraTest, TheDialogFollowsItsListsAndNamesTheLimit) {
    CCameraDlg dialog(std::nullopt, StandardNtsc, 0);
    EXPECT_EQ(dialog.camera(), CameraModel{});  // 2 MP H.264, a normal scene
    dialog.megapixelsList()->setCurrentIndex(dialog.megapixelsList()->findData(8));
    EXPECT_EQ(dialog.estimateLabel()->text(), QStringLiteral("Estimated bitrate: 8192 kbit/s"));
    EXPECT_EQ(dialog.noteLabel()->text(),
              QStringLiteral("This camera needs about 15900 kbit/s; the recorder's limit is 8192."));
    EXPECT_TRUE(dialog.noteLabel()->isVisibleTo(&dialog));
    dialog.codecList()->setCurrentIndex(static_cast<int>(CameraCodec::H265Smart));
    EXPECT_EQ(dialog.estimateLabel()->text(), QStringLiteral("Estimated bitrate: 4778 kbit/s"));
    EXPECT_FALSE(dialog.noteLabel()->isVisibleTo(&dialog));
    EXPECT_EQ(dialog.megapixelsList()->itemText(0), QStringLiteral("1 MP (1280 \u00d7 720)"));
    // Where an estimated bitrate came from, as the channel's tooltip and the page's field say it.
    EXPECT_EQ(CameraTipText({4, CameraCodec::H265, CameraScene::Normal}, [](const char* key) { return LangText(key); }),
              "Estimated from the camera: 4 MP, H.265, Normal");
    // Each list is named for screen readers by its label, and reached by its mnemonic.
    for (QComboBox* list : {dialog.megapixelsList(), dialog.codecList(), dialog.sceneList()}) {
        const QList<QLabel*> labels = dialog.findChildren<QLabel*>();
        EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [list](QLabel* l) { return l->buddy() == list; }));
    }
}

// The right click offers typing or the estimate; the keys and the double click that always opened
// the editor still do; the context-menu keys open the menu.
TEST_F(CameraTest, TheBitrateMenuAndTheWaysToTheEditor) {
    OpenWith(ModelNvr);
    AnswerCameras();
    RightClick(2, ColumnBitrate);
    ASSERT_EQ(menus.size(), 1u);
    EXPECT_EQ(menus[0].position, MenuCorner(2, ColumnBitrate));
    EXPECT_EQ(Editor(), nullptr);
    DoubleClick(2, ColumnBitrate);
    EXPECT_EQ(menus.size(), 1u);
    ASSERT_NE(Editor(), nullptr);
    QTest::keyClick(Editor(), Qt::Key_Escape);

    Grid()->setFocus();
    for (const auto& [key, modifiers, menu] :
         {std::tuple{Qt::Key_Return, Qt::KeyboardModifiers{}, false},
          std::tuple{Qt::Key_F2, Qt::KeyboardModifiers{}, false},
          std::tuple{Qt::Key_Menu, Qt::KeyboardModifiers{}, true},
          std::tuple{Qt::Key_F10, Qt::KeyboardModifiers{Qt::ShiftModifier}, true}}) {
        SCOPED_TRACE(key);
        menus.clear();
        Grid()->SetKeyCell(1, ColumnBitrate);
        if (menu) choice = ID_BITRATE_CAMERA;
        answer = CameraModel{4, CameraCodec::H265, CameraScene::Normal};
        QTest::keyClick(Grid(), key, modifiers);
        EXPECT_EQ(menus.size(), menu ? 1u : 0u);
        EXPECT_EQ(Editor() != nullptr, !menu);
        if (Editor()) QTest::keyClick(Editor(), Qt::Key_Escape);
    }
    EXPECT_EQ(questions.size(), 2u);
    EXPECT_EQ(questions.back().channel, 1);
}

// Typing a bitrate drops the camera (the number is no estimate any more); a new standard
// re-estimates; a cancelled dialog changes nothing; a rebuild forgets the cameras.
TEST_F(CameraTest, WhatDropsOrFollowsACamera) {
    OpenWith(ModelNvr);
    AnswerCameras();
    const CameraModel camera{4, CameraCodec::H265, CameraScene::Normal};
    Estimate(0, camera);
    EXPECT_EQ(Channels().bitrate[2], 4247);
    Estimate(2, std::nullopt);  // cancelled
    EXPECT_EQ(Grid()->cameras()[1], camera);
    EXPECT_EQ(questions.back().current, camera);  // the dialog starts from the channel's camera

    TypeIntoCell(2, ColumnBitrate, "3000");
    EXPECT_EQ(Channels().bitrate[1], 3000);
    EXPECT_FALSE(Grid()->cameras()[1].has_value());
    EXPECT_EQ(Grid()->cameras()[0], camera);
    Estimate(0, std::nullopt);
    EXPECT_EQ(questions.back().current, camera);  // the channels share none: the last one chosen

    Combo(IDC_COMBO_VIDEOMODE)->setCurrentIndex(StandardPal);
    EXPECT_EQ(Channels().bitrate[0], 3539);
    EXPECT_EQ(Text(1, ColumnBitrate), "3539");
    EXPECT_EQ(Channels().bitrate[1], 3000);  // typed: as it was

    Combo(IDC_COMBO_CHANNEL)->setCurrentIndex(Combo(IDC_COMBO_CHANNEL)->findData(8));
    EXPECT_FALSE(AnyCamera(Grid()->cameras()));
    EXPECT_EQ(Channels().bitrate[0], 4096);
}

// A saved setup keeps its cameras (version 2) and opens with them; the title marks the change.
TEST_F(CameraTest, SetupFilesCarryTheCameras) {
    OpenWith(ModelNvr);
    AnswerCameras();
    Estimate(3, CameraModel{8, CameraCodec::H264, CameraScene::Busy});
    EXPECT_TRUE(dlg->windowTitle().startsWith(QLatin1Char('*')));
    const std::string path = (folder_ / "cameras.durnell").string();
    ASSERT_TRUE(dlg->SaveSetupFile(QString::fromStdString(path)));
    const durnell_setup::SetupRead read = durnell_setup::ReadSetupFile(path);
    ASSERT_FALSE(read.error);

    OpenWith(ModelNvr);
    ASSERT_TRUE(dlg->OpenSetupFile(QString::fromStdString(path)));
    EXPECT_EQ(Grid()->cameras()[2], (CameraModel{8, CameraCodec::H264, CameraScene::Busy}));
    EXPECT_EQ(Channels().bitrate[2], 8192);
    EXPECT_FALSE(Grid()->cameras()[1].has_value());
    EXPECT_FALSE(dlg->windowTitle().startsWith(QLatin1Char('*')));
}

// The real dialog starts at the channel's camera, else at the last one chosen, and gives the
// camera to every channel chosen in its list.
TEST_F(CameraTest, TheDialogStartsAtTheChannelsCameraAndSetsTheChannelsChosen) {
    OpenWith(ModelNvr);
    struct Step {
        const char* name;
        int row;
        CameraModel starts;  // what the dialog shows first
        std::vector<int> listed;
        std::optional<CameraModel> choose;  // none: Cancel
        std::vector<int> more;              // channels added in the list
    };
    const CameraModel start{}, eight{8, CameraCodec::H265, CameraScene::Normal},
        one{1, CameraCodec::H264, CameraScene::Quiet};
    const Step steps[] = {
        {"nothing chosen yet: 2 MP, H.264, normal", 2, start, {2}, eight, {3}},
        {"a channel without one: the last one chosen", 4, eight, {4}, one, {}},
        {"a channel with one: its own", 3, eight, {3}, std::nullopt, {}},
        {"the header: every channel", 0, start, {1, 2, 3, 4}, std::nullopt, {}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        std::vector<int> listed;
        CameraModel shown;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<CCameraDlg*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            shown = dialog->camera();
            listed = dialog->channels();
            if (!step.choose) {
                dialog->reject();
                return;
            }
            dialog->megapixelsList()->setCurrentIndex(dialog->megapixelsList()->findData(step.choose->megapixels));
            dialog->codecList()->setCurrentIndex(static_cast<int>(step.choose->codec));
            dialog->sceneList()->setCurrentIndex(static_cast<int>(step.choose->scene));
            for (int row : step.more) dialog->channelList()->item(row - 1)->setSelected(true);
            QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
        });
        ChooseFromMenu(step.row, ColumnBitrate, ID_BITRATE_CAMERA);
        if (step.row != 0) {
            EXPECT_EQ(shown, step.starts);
        }
        EXPECT_EQ(listed, step.listed);
    }
    // Channels 2 and 3 have the 8 MP camera, channel 4 the 1 MP one, channel 1 none.
    EXPECT_FALSE(Grid()->cameras()[0].has_value());
    EXPECT_EQ(Grid()->cameras()[1], eight);
    EXPECT_EQ(Grid()->cameras()[2], eight);
    EXPECT_EQ(Grid()->cameras()[3], one);
    EXPECT_EQ(Text(3, ColumnBitrate), std::to_string(EstimateCameraBitrate(eight, StandardNtsc).kbps));
}

// The real dialog behind the menu: OK takes the camera chosen in it.
TEST_F(CameraTest, TheMenuOpensTheDialog) {
    OpenWith(ModelNvr);
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<CCameraDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->megapixelsList()->setCurrentIndex(dialog->megapixelsList()->findData(4));
        dialog->codecList()->setCurrentIndex(static_cast<int>(CameraCodec::H265));
        dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    ChooseFromMenu(1, ColumnBitrate, ID_BITRATE_CAMERA);
    EXPECT_EQ(Channels().bitrate[0], 4247);
    EXPECT_EQ(Channels().bitrate[1], 4096);
}

}  // namespace

namespace {

// Every camera text in every language file, in its own words: only the codec names and the
// megapixel item (figures and a sign) may read as the English ones do.
TEST(CameraTexts, EveryLanguageHasTheCameraTextsTranslated) {
    const auto file = [](const char* code) {
        return std::string(DURNELL_SOURCE_DIR) + "/res/language/" + code + "_lang_calculator.ini";
    };
    std::vector<std::string> keys;
    std::ifstream english(file("eng"));
    for (std::string line; std::getline(english, line);)
        if (line.rfind("CALCUL_CAMERA_", 0) == 0) keys.push_back(line.substr(0, line.find('=')));
    ASSERT_GE(keys.size(), 22u);
    CMultiLangIni englishTexts;
    ASSERT_TRUE(englishTexts.LoadLangFile(file("eng")));
    for (const char* code : {"kor", "jpn", "pol", "heb", "prt", "spn", "chat", "chas", "rus", "tuk"}) {
        CMultiLangIni reader;
        ASSERT_TRUE(reader.LoadLangFile(file(code)));
        reader.SetEnglishFile("/nonexistent");  // no fallback: each file has its own text
        for (const std::string& key : keys) {
            const std::string text = reader.GetLangText(kLangSection, key, false);
            EXPECT_FALSE(text.empty()) << code << " " << key;
            // Words the language shares with English: "Normal" (prt, spn, tuk), "Codec" (prt).
            const std::string word = std::string(code) + " " + key;
            const bool same = key.rfind("CALCUL_CAMERA_CODEC_H26", 0) == 0 || key == "CALCUL_CAMERA_MP_ITEM" ||
                              word == "prt CALCUL_CAMERA_SCENE_NORMAL" || word == "spn CALCUL_CAMERA_SCENE_NORMAL" ||
                              word == "tuk CALCUL_CAMERA_SCENE_NORMAL" || word == "prt CALCUL_CAMERA_CODEC";
            if (!same) {
                EXPECT_NE(text, englishTexts.GetLangText(kLangSection, key, false)) << code << " " << key;
            }
        }
    }
}

}  // namespace
