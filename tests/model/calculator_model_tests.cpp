// The calculator's model without a window: the window's rules, its result and what belongs to it.
#include "calculator_model.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "limit_cases.h"
#include "menus.h"
#include "model_language.h"
#include "motion_cases.h"
#include "setup_file.h"
#include "way_cases.h"
#include "worked_examples.h"

using durnell_model::CalculatorModel;
using durnell_model::CellMenu;
using durnell_model::MenuEntry;

namespace {

class ModelTest : public ::testing::Test {
protected:
    ModelTest() { model.SetLanguage(LanguageOfCode("eng")); }

    // The recorder chosen in the lists, as a person chooses it.
    void Choose(int standard, int modelType, int channels) {
        model.ChooseVideoStandard(standard);
        model.ChooseModelType(modelType);
        model.ChooseChannelCount(channels);
    }
    void Disks(int count, int capacity) {
        model.SetDisksText(std::to_string(count));
        model.SetCapacityText(std::to_string(capacity));
    }

    CalculatorModel model;
};

TEST_F(ModelTest, StartsAsTheWindowStarts) {
    EXPECT_EQ(model.videoStandard(), StandardNtsc);
    EXPECT_EQ(model.modelType(), Model960H);
    EXPECT_EQ(model.channelCount(), 4);
    EXPECT_EQ(model.disksText(), "0");
    EXPECT_EQ(model.capacityText(), "0");
    EXPECT_EQ(model.ResultText(), "0");
    EXPECT_FALSE(model.ResultStale());
    EXPECT_FALSE(model.IsModified());
    EXPECT_EQ(model.StatusText(), "");
    EXPECT_EQ(model.CellText(2, ColumnQuality), "Very High");
    EXPECT_EQ(model.CellText(2, ColumnResolution), "CIF");
    EXPECT_EQ(model.CellText(0, ColumnBitrate), "");
}

TEST_F(ModelTest, CalculatesEveryWorkedExample) {
    for (const WorkedExample& e : kWorkedExamples) {
        SCOPED_TRACE(e.name);
        Choose(e.standard, e.model, e.channels);
        model.ApplyChannelValues(WorkedExampleChannels(e), {});
        Disks(static_cast<int>(e.disks), static_cast<int>(e.capacity));
        EXPECT_EQ(model.Calculate(), "");
        EXPECT_EQ(model.ResultText(), ShownText(e));  // "3 days", never "3 days "
        EXPECT_FALSE(model.ResultStale());
    }
}

TEST_F(ModelTest, CalculateChecksTheFieldsFirstAndKeepsTheResult) {
    EXPECT_EQ(model.Calculate(), "Please enter the capacity of one hard disk (GB).");
    model.SetCapacityText("500");
    EXPECT_EQ(model.Calculate(), "ERROR : Please Insert HDD COUNT");
    model.SetDisksText("-1");  // a pasted negative number is no disk count
    EXPECT_EQ(model.Calculate(), "ERROR : Please Insert HDD COUNT");
    EXPECT_EQ(model.ResultText(), "0");
    model.SetDisksText("1");
    EXPECT_EQ(model.CalculateWarning(), std::nullopt);
    EXPECT_EQ(model.Calculate(), "");
    EXPECT_EQ(model.ResultText(), "9 days 3 hours");
    // A language without the warning's words still refuses, with an empty text.
    model.SetLanguage([](const char*, bool) { return std::string(); });
    model.SetCapacityText("0");
    EXPECT_EQ(model.CalculateWarning(), std::string());
    EXPECT_EQ(model.Calculate(), "");
    EXPECT_TRUE(model.ResultStale());  // nothing was calculated for the new inputs
}

TEST_F(ModelTest, AResultOfOtherInputsIsStaleUntilCalculate) {
    Disks(1, 500);
    model.Calculate();
    struct Edit {
        const char* name;
        std::function<void(CalculatorModel&)> make;
    };
    const std::vector<Edit> edits = {
        {"a cell", [](CalculatorModel& m) { m.Command(1, ColumnQuality, ID_QUALITY_L); }},
        {"a typed number", [](CalculatorModel& m) { m.CommitTyped(2, ColumnHours, "12"); }},
        {"the disks", [](CalculatorModel& m) { m.SetDisksText("2"); }},
        {"the array",
         [](CalculatorModel& m) {
             m.SetArray({ArrayLevel::Raid1, 0});
         }},
    };
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.name);
        Disks(1, 500);
        model.Command(1, ColumnQuality, ID_QUALITY_VH);
        model.CommitTyped(2, ColumnHours, "24");
        model.SetArray({});
        model.Calculate();
        edit.make(model);
        EXPECT_TRUE(model.ResultStale());
        EXPECT_EQ(model.ResultText(), "9 days 3 hours");  // kept, as the window keeps it greyed
        EXPECT_EQ(model.StatusText(), "The inputs have changed: press Calculate for their recording time.");
    }
    // Free texts are no input of the calculation.
    model.Calculate();
    model.SetFreeTexts({"Site", "Customer", "Notes"});
    EXPECT_FALSE(model.ResultStale());
}

TEST_F(ModelTest, AnEmptyResultSaysWhyAndAnArraySaysItsRule) {
    model.Command(0, ColumnChannel, ID_RECORD_OFF);
    Disks(1, 500);
    model.Calculate();
    EXPECT_EQ(model.ResultText(), "");
    EXPECT_EQ(model.ResultReason(), EmptyReason::NoRecording);
    EXPECT_NE(model.StatusText(), "");

    model.Command(0, ColumnChannel, ID_RECORD_ON);
    model.SetArray({ArrayLevel::Raid6, 1});
    Disks(3, 8000);
    model.Calculate();
    EXPECT_EQ(model.ResultText(), "");
    EXPECT_EQ(model.ResultReason(), EmptyReason::ArrayNotAllowed);
    EXPECT_EQ(model.StatusText(), model.ResultRule());
    EXPECT_NE(model.ResultRule().find("RAID 6"), std::string::npos);
}

TEST_F(ModelTest, ANewLanguageRewordsTheResultAndTheCells) {
    Disks(1, 500);
    model.Calculate();
    model.SetLanguage(LanguageOfCode("kor"));
    EXPECT_NE(model.ResultText(), "9 days 3 hours");
    EXPECT_NE(model.ResultText().find('9'), std::string::npos);
    EXPECT_NE(model.CellText(1, ColumnQuality), "Very High");
}

// Which cell takes a press, and what a menu command on it sets.
TEST_F(ModelTest, PressesAndCommandsFollowTheTableRules) {
    Choose(StandardNtsc, ModelHdSdi, 4);
    model.Command(2, ColumnChannel, ID_RECORD_OFF);
    EXPECT_TRUE(model.AcceptsPress(0, ColumnFrameRate));
    EXPECT_TRUE(model.AcceptsPress(2, ColumnChannel));
    EXPECT_FALSE(model.AcceptsPress(2, ColumnQuality));  // switched off: only its switch
    EXPECT_FALSE(model.AcceptsPress(1, ColumnBitrate));  // hidden outside NVR
    EXPECT_FALSE(model.AcceptsPress(5, ColumnChannel));  // no fifth channel
    EXPECT_FALSE(model.Command(2, ColumnQuality, ID_QUALITY_L));
    EXPECT_EQ(model.channels().quality[1], QualityVeryHigh);

    // A new resolution starts again from the base rate; a grayed rate sets nothing.
    EXPECT_TRUE(model.Command(1, ColumnFrameRate, ID_NTSC_15));
    EXPECT_TRUE(model.Command(1, ColumnResolution, ID_RES_720P));
    EXPECT_EQ(model.channels().frameRate[0], 30);
    EXPECT_EQ(model.CellText(1, ColumnResolution), "HD720P");  // the menu's words
    EXPECT_EQ(model.CellText(3, ColumnResolution), "1080P");   // a rebuild's
    EXPECT_FALSE(model.Command(1, ColumnFrameRate, ID_NTSC_60));

    // The header's frame-rate menu is refused while the resolutions differ.
    ASSERT_TRUE(model.MenuRefusal(0, ColumnFrameRate).has_value());
    EXPECT_FALSE(model.Command(0, ColumnFrameRate, ID_NTSC_15));
    model.Command(0, ColumnResolution, ID_RES_720P);
    EXPECT_FALSE(model.MenuRefusal(0, ColumnFrameRate).has_value());
    EXPECT_TRUE(model.Command(0, ColumnFrameRate, ID_NTSC_15));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(model.channels().frameRate[i], 15);
}

TEST_F(ModelTest, MenusMarkAValueTheyDoNotOffer) {
    ChannelConfig values = RebuiltChannelConfig(StandardNtsc, Model960H, 4);
    values.frameRate[0] = 12;  // only a setup file gives it
    values.frameRate[1] = 60;  // shown grayed on NTSC
    model.ApplyChannelValues(values, {});
    const CellMenu own = model.Menu(1, ColumnFrameRate);
    const auto checked = [](const CellMenu& menu) {
        std::vector<MenuEntry> out;
        for (const MenuEntry& e : menu.entries)
            if (e.checked) out.push_back(e);
        return out;
    };
    ASSERT_EQ(checked(own).size(), 1u);
    EXPECT_EQ(checked(own)[0].label, "12");
    EXPECT_EQ(checked(own)[0].command, 0);  // chooses nothing
    const CellMenu grayed = model.Menu(2, ColumnFrameRate);
    ASSERT_EQ(checked(grayed).size(), 1u);
    EXPECT_EQ(checked(grayed)[0].command, ID_NTSC_60);
    EXPECT_FALSE(checked(grayed)[0].enabled);
    EXPECT_TRUE(checked(model.Menu(0, ColumnFrameRate)).empty());  // the channels differ: no current value
}

// Where a cell's value stands in its menu, switched off or not: on its item, checked on a grayed one,
// or as an item of its own before the item of the next larger value.
TEST_F(ModelTest, CellItemsSayWhereEachValueStands) {
    using Kind = CurrentItem::Kind;
    struct Case {
        const char* name;
        int standard, modelType, col, value;
        std::optional<CurrentItem> item;
    };
    const Case cases[] = {
        {"a rate the menu offers", StandardNtsc, ModelTvi, ColumnFrameRate, 15, CurrentItem{Kind::Offered, ID_NTSC_15}},
        {"60 on NTSC: its grayed item", StandardNtsc, ModelTvi, ColumnFrameRate, 60,
         CurrentItem{Kind::Grayed, ID_NTSC_60}},
        {"12 on PAL: its own, before 13", StandardPal, ModelTvi, ColumnFrameRate, 12,
         CurrentItem{Kind::Own, ID_PAL_13}},
        {"2CIF on HD-SDI: its own, before 720P", StandardNtsc, ModelHdSdi, ColumnResolution, Res2Cif,
         CurrentItem{Kind::Own, ID_RES_720P}},
        {"1080P on 960H: its own, at the end", StandardNtsc, Model960H, ColumnResolution, Res1080P,
         CurrentItem{Kind::Own, 0}},
        {"a quality", StandardNtsc, ModelTvi, ColumnQuality, QualityLow, CurrentItem{Kind::Offered, ID_QUALITY_L}},
        {"a switch", StandardNtsc, ModelTvi, ColumnChannel, 0, CurrentItem{Kind::Offered, ID_RECORD_OFF}},
        {"a typed cell has no menu", StandardNtsc, ModelTvi, ColumnHours, 12, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Choose(c.standard, c.modelType, 4);
        ChannelConfig values = model.channels();
        (c.col == ColumnFrameRate    ? values.frameRate
         : c.col == ColumnResolution ? values.resolution
         : c.col == ColumnQuality    ? values.quality
         : c.col == ColumnChannel    ? values.record
                                     : values.recordHours)[1] = c.value;
        values.record[1] = c.col == ColumnChannel ? c.value : 0;  // switched off: its cells still say
        model.ApplyChannelValues(values, {});
        const std::optional<CurrentItem> item = model.CellItem(2, c.col);
        ASSERT_EQ(item.has_value(), c.item.has_value());
        if (!item) continue;
        EXPECT_EQ(item->kind, c.item->kind);
        EXPECT_EQ(item->commandId, c.item->commandId);
    }
    EXPECT_FALSE(model.CellItem(0, ColumnFrameRate).has_value());  // the header has no value of its own
}

TEST_F(ModelTest, TypedNumbersAreClampedAndKeepTheirText) {
    Choose(StandardNtsc, ModelNvr, 4);
    EXPECT_TRUE(model.CommitTyped(1, ColumnHours, "07"));
    EXPECT_EQ(model.CellText(1, ColumnHours), "07");
    EXPECT_EQ(model.channels().recordHours[0], 7);
    model.CommitTyped(0, ColumnBitrate, "9000");
    for (int row = 1; row <= 4; ++row) EXPECT_EQ(model.CellText(row, ColumnBitrate), "8192");
    model.CommitTyped(2, ColumnBitrate, "100");
    EXPECT_EQ(model.channels().bitrate[1], 500);
    EXPECT_FALSE(model.CommitTyped(1, ColumnQuality, "3"));
}

TEST_F(ModelTest, ACameraGivesItsEstimateUntilABitrateIsTyped) {
    EXPECT_FALSE(model.SetCamera(1, {4, CameraCodec::H265, CameraScene::Normal}));  // not an NVR
    Choose(StandardNtsc, ModelNvr, 4);
    const CameraModel camera{4, CameraCodec::H265, CameraScene::Normal};
    ASSERT_TRUE(model.SetCamera(0, camera));
    const int estimate = EstimateCameraBitrate(camera, StandardNtsc).kbps;
    EXPECT_EQ(model.channels().bitrate[3], estimate);
    EXPECT_EQ(model.SharedCamera(0), camera);
    model.ChooseVideoStandard(StandardPal);  // estimated anew for the base rate
    EXPECT_EQ(model.channels().bitrate[3], EstimateCameraBitrate(camera, StandardPal).kbps);
    model.CommitTyped(4, ColumnBitrate, "2000");
    EXPECT_FALSE(model.cameras()[3].has_value());
    EXPECT_FALSE(model.SharedCamera(0).has_value());
    model.ChooseModelType(ModelTvi);  // a rebuild drops them
    for (const auto& c : model.cameras()) EXPECT_FALSE(c.has_value());
}

TEST_F(ModelTest, ResetsKeepTheDisksAndClearTheCapacityAndResult) {
    Disks(3, 500);
    model.SetArray({ArrayLevel::Raid5, 0});
    model.Calculate();
    model.ChooseVideoStandard(StandardPal);
    EXPECT_EQ(model.capacityText(), "0");
    EXPECT_EQ(model.ResultText(), "0");
    EXPECT_EQ(model.disksText(), "3");
    EXPECT_EQ(model.channels().frameRate[0], 25);
    model.SetCapacityText("500");
    model.Calculate();
    model.Reset();
    EXPECT_EQ(model.ResultText(), "0");
    EXPECT_EQ(model.array().level, ArrayLevel::Raid5);
}

TEST_F(ModelTest, TheSetupIsModifiedUntilSavedAndAChangeBackClearsIt) {
    model.CommitTyped(1, ColumnHours, "12");
    EXPECT_TRUE(model.IsModified());
    model.CommitTyped(1, ColumnHours, "24");
    EXPECT_FALSE(model.IsModified());
    model.SetFreeTexts({"Depot", "", ""});
    EXPECT_TRUE(model.IsModified());
    model.MarkSaved();
    EXPECT_FALSE(model.IsModified());
}

TEST_F(ModelTest, OpeningASetupIsOpeningItInTheWindow) {
    durnell_setup::SetupRead read = durnell_setup::ParseSetup(
        R"({"format": "durnell-setup", "version": 1, "model": "TVI", "standard": "PAL", "channels": 8,
            "disks": 2, "capacity": 4000, "site": "Depot", "channel": [{"quality": "L"}]})");
    ASSERT_FALSE(read.error);
    ASSERT_FALSE(model.Open(read.setup));
    EXPECT_EQ(model.modelType(), ModelTvi);
    EXPECT_EQ(model.channelCount(), 8);
    EXPECT_EQ(model.CellText(1, ColumnQuality), "Low");
    EXPECT_EQ(model.freeTexts().site, "Depot");
    EXPECT_FALSE(model.IsModified());
    EXPECT_NE(model.ResultText(), "0");  // it had a capacity: calculated
    EXPECT_FALSE(model.ResultStale());

    // A model type the installation does not offer changes nothing.
    CalculatorModel nvrOnly(std::vector<int>{ModelNvr});
    const durnell_setup::SetupError error = nvrOnly.Open(read.setup);
    EXPECT_EQ(error.problem, durnell_setup::SetupProblem::ModelNotOffered);
    EXPECT_EQ(nvrOnly.modelType(), ModelNvr);
}

TEST_F(ModelTest, APlanBelongsToTheSetupItWasPlannedFor) {
    Choose(StandardNtsc, ModelTvi, 16);
    Disks(2, 4000);
    const RetentionTarget target{30, 0};
    model.KeepPlan(target);
    ASSERT_TRUE(model.PlannedTarget().has_value());
    model.SetFreeTexts({"Depot", "", ""});  // not part of what was planned
    EXPECT_TRUE(model.PlannedTarget().has_value());
    model.CommitTyped(1, ColumnHours, "12");
    EXPECT_FALSE(model.PlannedTarget().has_value());
}

// Apply and Apply Change give the figures the ways and the plan promised, and keep the plan.
TEST_F(ModelTest, ApplyingAPlanOrAWayCalculatesWhatItPromised) {
    for (const WayCase& c : kWayCases) {
        for (std::size_t k = 0; k < kWayKnobCount; ++k) {
            const WayFigures& expected = c.ways[k];
            if (expected.outcome != WayOutcome::Reaches) continue;
            SCOPED_TRACE(std::string(c.name) + ", " + WayKnobName(static_cast<WayKnob>(k)));
            Choose(c.standard, c.model, c.channels);
            Disks(static_cast<int>(c.disks), static_cast<int>(c.capacity));
            const RetentionTarget target{c.targetDays, c.targetHours};
            ASSERT_TRUE(model.ApplyWay(target, static_cast<WayKnob>(k)));
            ASSERT_TRUE(model.CurrentTime().has_value());
            EXPECT_EQ(model.CurrentTime()->days, expected.days);
            EXPECT_EQ(model.CurrentTime()->hours, expected.hours);
            EXPECT_FALSE(model.ResultStale());
            EXPECT_EQ(model.PlannedTarget().value().days, target.days);
            // Asked again, every way is already there.
            EXPECT_EQ(model.Ways(target)[k].outcome, WayOutcome::AlreadyReached);
        }
    }
    Choose(StandardNtsc, ModelTvi, 16);
    model.ApplyPlan({30, 0}, 8000, 3);
    EXPECT_EQ(model.disksText(), "3");
    EXPECT_EQ(model.capacityText(), "8000");
    EXPECT_NE(model.ResultText(), "0");
    EXPECT_TRUE(model.PlannedTarget().has_value());
}

// Channels chosen together take one camera; a dialog starts at the camera they share, else at the
// last one chosen.
TEST_F(ModelTest, CamerasForChannelsChosenTogether) {
    Choose(StandardNtsc, ModelNvr, 8);
    EXPECT_EQ(model.StartingCamera({1}), std::nullopt);  // nothing chosen yet: the dialog's own start
    const CameraModel four{4, CameraCodec::H265, CameraScene::Normal}, one{1, CameraCodec::H264, CameraScene::Quiet};
    model.Command(3, ColumnChannel, ID_RECORD_OFF);
    ASSERT_TRUE(model.SetCamera(std::vector<int>{2, 3, 5}, four));  // a switched-off channel too, as from the header
    for (int row = 1; row <= 8; ++row)
        EXPECT_EQ(model.cameras()[static_cast<std::size_t>(row - 1)].has_value(), row == 2 || row == 3 || row == 5)
            << row;
    EXPECT_EQ(model.channels().bitrate[4], EstimateCameraBitrate(four, StandardNtsc).kbps);
    EXPECT_FALSE(model.SetCamera(std::vector<int>{}, one));
    EXPECT_FALSE(model.SetCamera(std::vector<int>{4, 9}, one));  // no ninth channel: nothing changes
    EXPECT_FALSE(model.cameras()[3].has_value());
    ASSERT_TRUE(model.SetCamera(std::vector<int>{6}, one));
    EXPECT_EQ(model.StartingCamera({2, 5}), four);  // the one they share
    EXPECT_EQ(model.StartingCamera({2, 6}), one);   // none shared: the last one chosen
    EXPECT_EQ(model.StartingCamera({7}), one);      // none at all: the last one chosen
    model.ChooseChannelCount(4);                    // a rebuild drops the cameras, not the last one chosen
    EXPECT_EQ(model.StartingCamera({1}), one);
}

// A new model type, channel count, Reset or file rebuilds the table; a new standard or an edit
// does not: the views clear their cells' selection only on a rebuild.
TEST_F(ModelTest, ARebuildIsToldAsSuch) {
    std::vector<std::pair<std::string, bool>> heard;
    std::string step;
    const int id = model.Subscribe(
        [&](unsigned changes) { heard.emplace_back(step, (changes & durnell_model::ChangeRebuilt) != 0); });
    const std::vector<std::pair<std::string, std::function<void()>>> steps = {
        {"a command", [&] { model.Command(1, ColumnQuality, ID_QUALITY_L); }},
        {"the standard", [&] { model.ChooseVideoStandard(StandardPal); }},
        {"the model type", [&] { model.ChooseModelType(ModelTvi); }},
        {"the channel count", [&] { model.ChooseChannelCount(8); }},
        {"Reset", [&] { model.Reset(); }},
        {"the disks", [&] { model.SetDisksText("2"); }},
    };
    for (const auto& [name, make] : steps) {
        step = name;
        make();
    }
    model.Unsubscribe(id);
    const std::vector<std::pair<std::string, bool>> expected = {{"a command", false},     {"the standard", false},
                                                                {"the model type", true}, {"the channel count", true},
                                                                {"Reset", true},          {"the disks", false}};
    EXPECT_EQ(heard, expected);
}

// A way that limits the bitrate of a channel estimated from its camera types that bitrate: the
// camera is dropped, as when a person types it, so nothing brings the estimate back.
TEST_F(ModelTest, AWayOnACameraChannelDropsTheCamera) {
    Choose(StandardNtsc, ModelNvr, 4);
    Disks(1, 2000);
    const CameraModel busy8mp{8, CameraCodec::H264, CameraScene::Busy};
    model.SetCamera(1, busy8mp);
    model.SetCamera(2, {1, CameraCodec::H265Smart, CameraScene::Quiet});
    const RetentionTarget target{30, 0};
    const Way way = model.Ways(target)[static_cast<std::size_t>(WayKnob::Bitrate)];
    ASSERT_EQ(way.outcome, WayOutcome::Reaches);
    ASSERT_TRUE(model.ApplyWay(target, WayKnob::Bitrate));
    EXPECT_FALSE(model.cameras()[0].has_value());
    EXPECT_EQ(model.channels().bitrate[0], way.value);
    EXPECT_EQ(model.CellText(1, ColumnBitrate), std::to_string(way.value));
    EXPECT_TRUE(model.cameras()[1].has_value());  // below the limit: untouched
    EXPECT_EQ(model.SetupText().find("\"camera\"", model.SetupText().find("\"channel\"")),
              model.SetupText().rfind("\"camera\""));  // one camera left in the file
}

TEST_F(ModelTest, ListenersHearEachEditOnce) {
    std::vector<unsigned> heard;
    const int id = model.Subscribe([&](unsigned changes) { heard.push_back(changes); });
    model.CommitTyped(1, ColumnHours, "12");
    durnell_setup::SetupRead read =
        durnell_setup::ParseSetup(R"({"format": "durnell-setup", "version": 1, "model": "NVR", "capacity": 500})");
    model.Open(read.setup);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_TRUE(heard[0] & durnell_model::ChangeTable);
    EXPECT_TRUE(heard[1] & durnell_model::ChangeResult);
    model.Unsubscribe(id);
    model.Reset();
    EXPECT_EQ(heard.size(), 2u);
}

}  // namespace

namespace {

class ModelFeatureTest : public ModelTest {};

// The recorder's limits through the model, as the window and the page hold them.
TEST_F(ModelFeatureTest, TheRecordersLimitsInCalculateAndThePlan) {
    for (const LimitCase& c : kLimitCases) {
        SCOPED_TRACE(c.name);
        Choose(c.standard, c.model, c.channels);
        if (c.bitrate) model.CommitTyped(0, ColumnBitrate, std::to_string(c.bitrate));
        model.SetArray(c.Array());
        ASSERT_TRUE(model.SetLimits(c.Limits()));
        Disks(static_cast<int>(c.disks), static_cast<int>(c.capacity));
        EXPECT_EQ(model.Calculate(), "");
        EXPECT_EQ(model.ResultText(), c.result);
        EXPECT_EQ(model.StatusText(), c.status);
        const std::vector<RetentionPlan> rows = model.PlanRows({c.targetDays, 0});
        EXPECT_EQ(static_cast<int>(rows.size()), c.listedSizes);
        EXPECT_EQ(NoSizeFitsText(rows, model.limits(), model.Words()), c.noSize);
        // The file keeps the limits: version 2, and opened again the same.
        const durnell_setup::SetupRead read = durnell_setup::ParseSetup(model.SetupText());
        ASSERT_FALSE(read.error) << read.error.detail;
        CalculatorModel reopened;
        reopened.SetLanguage(LanguageOfCode("eng"));
        ASSERT_FALSE(reopened.Open(read.setup));
        EXPECT_EQ(reopened.limits(), c.Limits());
        EXPECT_EQ(reopened.StatusText(), c.status);
    }
    // The incoming bandwidth is an NVR's: another model keeps none.
    Choose(StandardNtsc, ModelTvi, 4);
    ASSERT_TRUE(model.SetLimits({4, 0, 128}));
    EXPECT_EQ(model.limits().maxIncomingMbps, 0);
    EXPECT_EQ(model.limits().bays, 4);
    EXPECT_FALSE(model.SetLimits({65, 0, 0}));
}

TEST_F(ModelFeatureTest, MotionSharesInTheCellsTheResultAndTheFile) {
    Choose(StandardNtsc, ModelNvr, 16);
    for (int row = 1; row <= 16; ++row) {
        const auto i = static_cast<std::size_t>(row - 1);
        model.CommitTyped(row, ColumnHours, std::to_string(kMotionMixHours[i]));
        ASSERT_TRUE(model.SetMotion(row, kMotionMixShares[i]));
    }
    EXPECT_EQ(model.CellText(1, ColumnHours), "24");
    EXPECT_EQ(model.CellText(10, ColumnHours), "24 · 33 %");
    Disks(static_cast<int>(kMotionMixDisks), static_cast<int>(kMotionMixCapacity));
    model.Calculate();
    EXPECT_EQ(model.ResultText(),
              std::to_string(kMotionMixDays) + " days " + std::to_string(kMotionMixHoursLeft) + " hours");
    // A share is an input: changed, the result is stale; the header sets every channel.
    EXPECT_TRUE(model.SetMotion(0, 50));
    EXPECT_TRUE(model.ResultStale());
    EXPECT_EQ(model.SharedMotion(0), 50);
    EXPECT_FALSE(model.SetMotion(1, 0));
    EXPECT_NE(model.SetupText().find("\"motion\": 50"), std::string::npos);
    model.Reset();  // a rebuild records continuously again
    EXPECT_EQ(model.SharedMotion(0), 100);
    EXPECT_EQ(model.SetupText().find("motion"), std::string::npos);
}

TEST_F(ModelFeatureTest, TheCheckAtHandover) {
    Choose(StandardNtsc, ModelNvr, 16);
    for (int row = 1; row <= 16; ++row) {
        const auto i = static_cast<std::size_t>(row - 1);
        model.CommitTyped(row, ColumnHours, std::to_string(kMotionMixHours[i]));
        model.SetMotion(row, kMotionMixShares[i]);
    }
    Disks(static_cast<int>(kMotionMixDisks), static_cast<int>(kMotionMixCapacity));
    EXPECT_EQ(model.Calculate(), "");
    for (const HandoverCase& c : kHandoverCases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(model.SetMeasured(c.typedGB, c.typedHours));
        EXPECT_FALSE(model.ResultStale()) << "a measurement is no input of the result";
        const std::optional<HandoverCheck> check = model.Handover();
        ASSERT_TRUE(check.has_value());
        EXPECT_EQ(check->time.days, c.days);
        EXPECT_EQ(check->time.hours, c.hoursLeft);
        EXPECT_EQ(HandoverSentence(*check, model.Words()), c.status);
        // Kept in the file, and opened again the same.
        const durnell_setup::SetupRead read = durnell_setup::ParseSetup(model.SetupText());
        ASSERT_FALSE(read.error) << read.error.detail;
        CalculatorModel reopened;
        ASSERT_FALSE(reopened.Open(read.setup));
        ASSERT_TRUE(reopened.measured().has_value());
        EXPECT_EQ(*reopened.measured(), *model.measured());
    }
    EXPECT_FALSE(model.SetMeasured("-1", "24"));
    EXPECT_FALSE(model.SetMeasured("12.3456", "24"));
    ASSERT_TRUE(model.SetMeasured("0", "24"));
    EXPECT_EQ(model.Handover()->problem, HandoverProblem::NothingWritten);
    model.ClearMeasured();
    EXPECT_FALSE(model.Handover().has_value());
    EXPECT_EQ(model.SetupText().find("measured"), std::string::npos);
}

}  // namespace
