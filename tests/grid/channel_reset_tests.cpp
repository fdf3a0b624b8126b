// Frame rates and resolutions put back when the video standard, model or channel count changes.
#include <gtest/gtest.h>
#include <string>

#include "table_window.h"

TEST(ChannelReset, NtscToPalSetsEveryRateTo25) {
    ChannelTableWindow w(StandardNtsc, Model960H, 4);
    ChannelConfig& cfg = w.grid->channels();
    cfg.frameRate[0] = 0;
    w.grid->SetItemText(1, ColumnFrameRate, "Off");
    cfg.frameRate[2] = 15;
    w.grid->SetItemText(3, ColumnFrameRate, "15");
    cfg.record[3] = 0;
    cfg.frameRate[4] = 7;  // beyond the four channels: nobody reads it
    w.grid->ApplyVideoStandard(StandardPal);
    EXPECT_EQ(cfg.videoStandard, StandardPal);
    for (int row = 1; row <= 4; ++row) {
        EXPECT_EQ(cfg.frameRate[static_cast<std::size_t>(row - 1)], 25) << row;
        EXPECT_EQ(w.grid->GetItemText(row, ColumnFrameRate), "25") << row;
    }
    EXPECT_EQ(cfg.frameRate[4], 7);
    w.grid->ApplyVideoStandard(StandardNtsc);
    EXPECT_EQ(cfg.frameRate[3], 30);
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
        ChannelTableWindow w(StandardNtsc, Model960H, 8);
        ChannelConfig& cfg = w.grid->channels();
        cfg.resolution[5] = Res720P;
        w.grid->SetItemText(6, ColumnResolution, "HD720P");
        cfg.quality[5] = QualityLow;
        cfg.recordHours[5] = 5;
        w.grid->SetModelAndChannels(c.model, 8);
        EXPECT_EQ(cfg.modelType, c.model);
        EXPECT_EQ(cfg.channelCount, 8);
        EXPECT_EQ(cfg.isNvr, 0);
        for (int row = 1; row <= 8; ++row) {
            EXPECT_EQ(cfg.resolution[static_cast<std::size_t>(row - 1)], c.resolution) << c.text << " row " << row;
            EXPECT_EQ(w.grid->GetItemText(row, ColumnResolution), c.text) << row;
            EXPECT_EQ(w.grid->GetItemText(row, ColumnFrameRate), "30") << row;
        }
        // Quality and hours are not the reset's business.
        EXPECT_EQ(cfg.quality[5], QualityLow);
        EXPECT_EQ(cfg.recordHours[5], 5);
    }
}

TEST(ChannelReset, NvrKeepsItsResolutions) {
    ChannelTableWindow w(StandardNtsc, ModelNvr, 4);
    ChannelConfig& cfg = w.grid->channels();
    cfg.resolution[1] = Res720P;
    w.grid->SetItemText(2, ColumnResolution, "720P");
    w.grid->ApplyVideoStandard(StandardPal);
    EXPECT_EQ(cfg.resolution[0], Res1080P);
    EXPECT_EQ(cfg.resolution[1], Res720P);
    EXPECT_EQ(w.grid->GetItemText(1, ColumnResolution), "1080P");
    EXPECT_EQ(w.grid->GetItemText(2, ColumnResolution), "720P");
    for (int row = 1; row <= 4; ++row) EXPECT_EQ(w.grid->GetItemText(row, ColumnFrameRate), "25");
    EXPECT_EQ(cfg.isNvr, 1);
}

TEST(ChannelReset, RunsBeforeTheTableHasItsRows) {
    // The rebuild resets before it sizes the table: rows that are missing are skipped.
    ChannelTableWindow w(StandardNtsc, Model960H, 4);
    w.grid->SetModelAndChannels(ModelAhd720P, 16);
    const ChannelConfig& cfg = w.grid->channels();
    EXPECT_EQ(cfg.resolution[15], Res720P);
    EXPECT_EQ(cfg.frameRate[15], 30);
    EXPECT_EQ(w.grid->GetRowCount(), 5);
    EXPECT_EQ(w.grid->GetItemText(4, ColumnResolution), "720P");
}

TEST(ChannelReset, CountsBeyondSixteenChannelsStayInsideTheRecord) {
    ChannelTableWindow w(StandardNtsc, Model960H, 16);
    w.grid->SetModelAndChannels(ModelHdSdi, 1000);
    EXPECT_EQ(w.grid->channels().resolution[15], Res1080P);
    EXPECT_EQ(w.grid->GetItemText(16, ColumnResolution), "1080P");
    w.grid->SetModelAndChannels(-1, -5);  // no model chosen: nothing to reset
    EXPECT_EQ(w.grid->channels().resolution[0], Res1080P);
}
