// Frame rates and resolutions put back when the video standard, model or channel count changes:
// the model resets them, and the table shows what it holds.
#include <gtest/gtest.h>

#include <string>

#include "calculator_model.h"
#include "menus.h"
#include "table_window.h"

TEST(ChannelReset, NtscToPalSetsEveryRateTo25) {
    ChannelTableWindow w(StandardNtsc, Model960H, 4);
    durnell_model::CalculatorModel& model = w.grid->model();
    // Channel 1 is off, channel 3 has a reduced rate and channel 4 does not record, so the reset
    // is shown to reach all of these states and not just untouched channels.
    ASSERT_TRUE(model.Command(1, ColumnFrameRate, ID_NTSC_OFF));
    ASSERT_TRUE(model.Command(3, ColumnFrameRate, ID_NTSC_15));
    w.Record(4, false);
    EXPECT_EQ(w.grid->GetItemText(1, ColumnFrameRate), "Off");
    model.ChooseVideoStandard(StandardPal);
    EXPECT_EQ(w.grid->channels().videoStandard, StandardPal);
    for (int row = 1; row <= 4; ++row) {
        // Table rows count from 1 because row 0 is the header, while the channel arrays count from
        // 0.
        EXPECT_EQ(w.grid->channels().frameRate[static_cast<std::size_t>(row - 1)], 25) << row;
        EXPECT_EQ(w.grid->GetItemText(row, ColumnFrameRate), "25") << row;
    }
    model.ChooseVideoStandard(StandardNtsc);
    // Channel 4 was switched off above and still follows the change back.
    EXPECT_EQ(w.grid->channels().frameRate[3], 30);
    EXPECT_EQ(w.grid->GetItemText(4, ColumnFrameRate), "30");
}

TEST(ChannelReset, ModelDefaultResolutions) {
    struct Case {
        int model;
        int resolution;
        const char* text;
    };
    const Case cases[] = {
        {Model960H, ResCif, "CIF"},    {ModelHdSdi, Res1080P, "1080P"}, {ModelHdSdiUniv, Res1080P, "1080P"},
        {ModelTvi, Res1080P, "1080P"}, {ModelCvi, Res1080P, "1080P"},   {ModelAhd720P, Res720P, "720P"},
    };
    for (const Case& c : cases) {
        // Every case starts from a new 960H table, so the first one chooses the model that is
        // already set, and even that has to put the resolutions back.
        ChannelTableWindow w(StandardNtsc, Model960H, 8);
        // Makes one channel differ from the rest first; otherwise the 960H case would pass without
        // any reset, as all rows would read CIF already.
        ASSERT_TRUE(w.grid->model().Command(6, ColumnResolution, ID_RES_D1));
        EXPECT_EQ(w.grid->GetItemText(6, ColumnResolution), "D1");
        w.grid->model().ChooseModelType(c.model);
        EXPECT_EQ(w.grid->channels().modelType, c.model);
        // Choosing a model leaves the channel count alone, which is why the loop below can expect
        // eight rows.
        EXPECT_EQ(w.grid->channels().channelCount, 8);
        EXPECT_EQ(w.grid->channels().isNvr, 0);
        for (int row = 1; row <= 8; ++row) {
            EXPECT_EQ(w.grid->channels().resolution[static_cast<std::size_t>(row - 1)], c.resolution)
                << c.text << " row " << row;
            EXPECT_EQ(w.grid->GetItemText(row, ColumnResolution), c.text) << row;
            EXPECT_EQ(w.grid->GetItemText(row, ColumnFrameRate), "30") << row;
        }
    }
}

TEST(ChannelReset, NvrKeepsItsResolutions) {
    ChannelTableWindow w(StandardNtsc, ModelNvr, 4);
    // Works on a copy and hands it back through ApplyChannelValues, so the model takes the change
    // and updates the table with it.
    ChannelConfig values = w.grid->channels();
    values.resolution[1] = Res720P;  // only a setup file sets an NVR channel's resolution
    w.grid->model().ApplyChannelValues(values, {});
    w.grid->model().ChooseVideoStandard(StandardPal);
    EXPECT_EQ(w.grid->channels().resolution[0], Res1080P);
    // Channel 2 keeps its 720P while the rates below do change to 25: for an NVR, a new standard
    // resets the rates only.
    EXPECT_EQ(w.grid->channels().resolution[1], Res720P);
    EXPECT_EQ(w.grid->GetItemText(1, ColumnResolution), "1080P");
    EXPECT_EQ(w.grid->GetItemText(2, ColumnResolution), "720P");
    for (int row = 1; row <= 4; ++row) EXPECT_EQ(w.grid->GetItemText(row, ColumnFrameRate), "25");
    EXPECT_EQ(w.grid->channels().isNvr, 1);
}

TEST(ChannelReset, NewRowsShowTheModelsDefaults) {
    ChannelTableWindow w(StandardNtsc, Model960H, 4);
    // The model changes while there are four channels and the count grows afterwards, so rows 5 to
    // 16 did not exist at the change. They have to take 720P from the current model and not the
    // CIF the table was built with.
    w.grid->model().ChooseModelType(ModelAhd720P);
    w.grid->model().ChooseChannelCount(16);
    // Sixteen channels and the header row.
    EXPECT_EQ(w.grid->GetRowCount(), 17);
    EXPECT_EQ(w.grid->channels().resolution[15], Res720P);
    EXPECT_EQ(w.grid->GetItemText(16, ColumnResolution), "720P");
    EXPECT_EQ(w.grid->GetItemText(16, ColumnFrameRate), "30");
    EXPECT_EQ(w.grid->GetItemText(16, ColumnChannel), "16");
}

TEST(ChannelReset, ChoicesTheModelRefusesLeaveTheTableAsItIs) {
    ChannelTableWindow w(StandardNtsc, ModelHdSdi, 16);
    // None of these three values is an offered choice. The model has to drop each one whole, which
    // is checked by the row count, the last channel's resolution and the standard all staying as
    // built.
    w.grid->model().ChooseChannelCount(1000);
    w.grid->model().ChooseModelType(-1);
    w.grid->model().ChooseVideoStandard(5);
    EXPECT_EQ(w.grid->GetRowCount(), 17);
    EXPECT_EQ(w.grid->channels().resolution[15], Res1080P);
    EXPECT_EQ(w.grid->GetItemText(16, ColumnResolution), "1080P");
    EXPECT_EQ(w.grid->channels().videoStandard, StandardNtsc);
}
