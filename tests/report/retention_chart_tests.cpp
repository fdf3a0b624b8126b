/*
 * Checks the retention chart in two stages: the data built from a recorder, a disk size and a
 * target, and the picture painted from such data. The data tests hold MakeRetentionChartData
 * against ComputeRecordingTime for the same recorder. The painting tests fill in
 * RetentionChartData by hand, paint it into a 640 x 400 image, and then look for colours in the
 * pixels or at the boxes of the texts.
 */
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <map>
#include <string>
#include <vector>

#include "bitrate_table.h"
#include "channel_config.h"
#include "retention_chart.h"

namespace {

// The trailing blank of "%d days " parts the days from hours that may follow. The label expected
// below, "Target 30 days", ends without it.
std::string English(const char* key) {
    static const std::map<std::string, std::string> texts = {
        {"CALCUL_COMMON_DATA_DAYS", "%d days "},
        {"CALCUL_COMMON_DATA_HOURS", "%d hours"},
        {"CALCUL_COMMON_DATA_HOUR", "%d hour"},
        {"CALCUL_PLAN_CHART_TITLE", "Recording time by number of %d GB disks"},
        {"CALCUL_PLAN_CHART_DISKS", "Number of disks"},
        {"CALCUL_PLAN_CHART_DAYS", "Days"},
        {"CALCUL_PLAN_CHART_TARGET", "Target"},
        {"CALCUL_PLAN_REASON_NO_RECORDING", "No channel records."},
        {"CALCUL_PLAN_REASON_TOO_LONG", "Beyond about 68 years."},
        {"CALCUL_PLAN_REASON_JUMPS_BEYOND", "Disks that reach it record beyond about 68 years."},
    };
    auto it = texts.find(key);
    // An unlisted key gives an empty string, so a text the chart starts to use must be listed
    // above before a test can expect its words.
    return it == texts.end() ? std::string() : it->second;
}

// setup points at this object's own config and tables. A test may therefore change config after
// construction and the next calculation sees it, but a copy of a Recorder would still point into
// the one it was copied from.
struct Recorder {
    ChannelConfig config;
    BitrateTable hd, sd;
    RecordingSetup setup;
    Recorder(int model, int channels) : config(RebuiltChannelConfig(StandardNtsc, model, channels)) {
        FillBitrateTables(hd, sd, channels, model);
        setup = {model, channels, false, &config, &hd, &sd};
    }
};

TEST(RetentionChartData, BarsFromOneDiskToAFewBeyondThePlan) {
    Recorder tvi(ModelTvi, 16);
    const RetentionChartData d = MakeRetentionChartData(tvi.setup, 4000, {30, 0}, English);
    EXPECT_EQ(d.title, "Recording time by number of 4000 GB disks");
    EXPECT_EQ(d.targetLabel, "Target 30 days");
    EXPECT_EQ(d.targetHours, 30 * 24);
    EXPECT_EQ(d.planDisks, 7);
    EXPECT_EQ(d.message, "");
    ASSERT_EQ(d.bars.size(), 9u);
    for (std::size_t i = 0; i < d.bars.size(); ++i) {
        // The capacity passed is the total over the disks: the third bar is checked with 12000 GB
        // on 3 disks. Its days and hours must equal the bar's single number of hours.
        const RecordingTime t = ComputeRecordingTime(tvi.setup, 4000 * d.bars[i].disks, d.bars[i].disks);
        EXPECT_EQ(d.bars[i].disks, static_cast<std::int64_t>(i) + 1);
        EXPECT_EQ(d.bars[i].hours, t.days * 24.0 + t.hours) << i;
    }
}

TEST(RetentionChartData, NoPlanCarriesItsReason) {
    const struct {
        const char* name;
        void (*change)(ChannelConfig&);
        std::int64_t capacity;
        const char* message;
        bool lastBeyond;
    } cases[] = {
        {"nothing records", [](ChannelConfig& c) { c.record.fill(0); }, 4000, "No channel records.", false},
        {"one disk beyond 68 years",
         [](ChannelConfig& c) {
             // Four channels at 500 kbit/s for one hour a day write about 0.9 GB a day, so 24000
             // GB last some 26,700 days, about 73 years. One disk already passes the 68 years,
             // which leaves no disk count to plan with.
             c.frameRate.fill(2);
             c.recordHours.fill(1);
             c.bitrate.fill(500);
         },
         24000, "Disks that reach it record beyond about 68 years.", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Recorder nvr(ModelNvr, 4);
        c.change(nvr.config);
        const RetentionChartData d = MakeRetentionChartData(nvr.setup, c.capacity, {30, 0}, English);
        EXPECT_EQ(d.message, c.message);
        // 0 disks stands for no plan. The bars are still expected, and back() below needs at least
        // one.
        EXPECT_EQ(d.planDisks, 0);
        ASSERT_FALSE(d.bars.empty());
        EXPECT_EQ(d.bars.back().beyond, c.lastBeyond);
    }
}

// Where each colour stands in a painted chart.
struct Painted {
    QImage image;
    explicit Painted(const RetentionChartData& d) : image(640, 400, QImage::Format_RGB32) {
        // A new QImage has undefined pixels, so they get a known value before painting.
        image.fill(Qt::black);
        QPainter p(&image);
        QFont font;
        font.setPixelSize(12);
        p.setFont(font);
        PaintRetentionChart(p, QRectF(20, 10, 600, 380), d);
    }
    // pixel() carries the alpha in its top byte; the mask leaves the plain RGB value to compare.
    bool Is(int x, int y, unsigned rgb) const { return (image.pixel(x, y) & 0xFFFFFF) == rgb; }
    // The bar colours met left to right along a row, one entry a bar.
    std::vector<unsigned> BarsAlong(int y, int* centres = nullptr) const {
        std::vector<unsigned> seen;
        unsigned previous = 0;
        int start = 0;
        // x runs one past the last column, where the colour counts as 0, so a bar touching the
        // right edge is closed as well.
        for (int x = 0; x <= image.width(); ++x) {
            const unsigned rgb = x < image.width() ? image.pixel(x, y) & 0xFFFFFF : 0;
            const bool bar = rgb == kChartShortRgb || rgb == kChartReachRgb || rgb == kChartPlanRgb;
            if (bar && rgb != previous) start = x;
            if (previous && rgb != previous) {
                // A bar over columns 100 to 149 ends at x = 150 and gets the centre 125. centres
                // is filled without a bound, so the caller's array needs room for as many bars as
                // the row shows.
                if (centres) centres[seen.size()] = (start + x) / 2;
                seen.push_back(previous);
            }
            previous = bar ? rgb : 0;
        }
        return seen;
    }
    // The highest pixel of the colour in a column: a bar's top, even where the target line crosses it.
    int TopOf(int x, unsigned rgb) const {
        int y = 0;
        while (y < image.height() - 1 && !Is(x, y, rgb)) ++y;
        // A column without the colour gives the last row, so a missing bar looks like one of no
        // height.
        return y;
    }
};

TEST(RetentionChartPaint, BarsInTheirColoursAndTheTargetBetweenShortAndReachingBars) {
    RetentionChartData d;
    d.title = "Recording time by number of 4000 GB disks";
    d.diskAxis = "Number of disks";
    d.dayAxis = "Days";
    d.targetLabel = "Target 25 days";
    d.targetHours = 25 * 24;
    d.planDisks = 3;
    // Bars of 10, 20, 30 and 40 days around a target of 25: two fall short, the third is the plan
    // and the fourth reaches the target too.
    for (int n = 1; n <= 4; ++n) d.bars.push_back({n, n * 10.0 * 24, false});
    const Painted chart(d);

    // Just above the foot of the bars every bar shows, in order.
    int row = chart.image.height() - 1;
    while (row > 0 && chart.BarsAlong(row).size() < 4) --row;
    // The search went up from the bottom edge, so row is now the foot of the bars. The colours are
    // read two rows higher, inside them.
    int centres[4] = {};
    const std::vector<unsigned> colours = chart.BarsAlong(row - 2, centres);
    EXPECT_EQ(colours, (std::vector<unsigned>{kChartShortRgb, kChartShortRgb, kChartPlanRgb, kChartReachRgb}));

    // The dashed target line runs across, below the top of the 30-day bar and above the 20-day one.
    int targetRow = -1;
    for (int y = 0; y < chart.image.height() && targetRow < 0; ++y) {
        int red = 0;
        for (int x = 0; x < chart.image.width(); ++x) red += chart.Is(x, y, kChartTargetRgb);
        // The gaps between the dashes rule out asking for a full row; more than 213 of the 640
        // pixels must have the target's colour.
        if (red > chart.image.width() / 3) targetRow = y;
    }
    ASSERT_GE(targetRow, 0);
    // y grows downwards, so a smaller row is higher in the picture.
    EXPECT_LT(chart.TopOf(centres[2], kChartPlanRgb), targetRow);
    EXPECT_GT(chart.TopOf(centres[1], kChartShortRgb), targetRow);
    // Twice the days, twice the height (within the rounding to pixels).
    const int foot = row;
    // The 20-day bar must be twice as high as the 10-day one. One pixel of rounding at the short
    // bar's top counts double and one at the other's top adds a third, hence 3.
    EXPECT_NEAR(foot - chart.TopOf(centres[1], kChartShortRgb), 2 * (foot - chart.TopOf(centres[0], kChartShortRgb)),
                3);
}

std::string Rect(const QRectF& r) {
    return "(" + std::to_string(r.x()) + ", " + std::to_string(r.y()) + ") " + std::to_string(r.width()) + " x " +
           std::to_string(r.height());
}

// Every bar has its disk count under it, whatever the number of bars and the room: across where
// they fit, on end where the bars are narrow; each in its box and none over another.
TEST(RetentionChartPaint, EveryBarHasItsDiskCount) {
    const struct {
        const char* name;
        std::vector<std::int64_t> disks;
        double width;
    } cases[] = {
        {"a few bars", {1, 2, 3, 4}, 600},
        {"42 bars", ChartDiskCounts(42, 40, 42), 600},
        {"40 bars spread to 2^31", ChartDiskCounts(2147483647, 2000000000, 40), 600},
        {"12 bars in a narrow chart", ChartDiskCounts(12, 10, 40), 220},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RetentionChartData d;
        d.title = "Recording time by number of 4000 GB disks";
        d.diskAxis = "Number of disks";
        d.dayAxis = "Days";
        d.targetHours = 30 * 24;
        d.planDisks = c.disks[c.disks.size() / 2];
        for (std::size_t i = 0; i < c.disks.size(); ++i)
            d.bars.push_back({c.disks[i], (static_cast<double>(i) + 1) * 5 * 24, false});
        // The pixels are not looked at here, so the image is left unfilled; the test works on the
        // texts the painter reports.
        QImage image(640, 400, QImage::Format_RGB32);
        QPainter p(&image);
        QFont font;
        font.setPixelSize(12);
        p.setFont(font);
        std::vector<ChartText> texts;
        PaintRetentionChart(p, QRectF(20, 10, c.width, 380), d, &texts);

        // The counts stand on the lowest row of numbers.
        double lowest = 0;
        for (const ChartText& t : texts) {
            bool number = false;
            t.text.toLongLong(&number);
            // The day axis may carry numbers too, so being a number is not enough: the largest top
            // edge picks out the row under the bars.
            if (number) lowest = std::max(lowest, t.box.top());
        }
        std::vector<ChartText> counts;
        for (const ChartText& t : texts)
            if (t.box.top() == lowest) counts.push_back(t);
        ASSERT_EQ(counts.size(), c.disks.size());
        for (std::size_t i = 0; i < counts.size(); ++i) {
            EXPECT_EQ(counts[i].text, QString::number(c.disks[i]));
            // One pixel of slack on each side allows for rounding in the font's measurements.
            EXPECT_TRUE(counts[i].box.adjusted(-1, -1, 1, 1).contains(counts[i].needed))
                << counts[i].text.toStdString() << " " << Rect(counts[i].box) << " " << Rect(counts[i].needed);
            if (i > 0) {
                EXPECT_FALSE(counts[i].needed.intersects(counts[i - 1].needed)) << counts[i].text.toStdString();
            }
        }
        for (const ChartText& t : texts) {
            // A shortened text needs more room than its box by nature, so it is exempt.
            if (!t.elided && !t.text.isEmpty()) {
                EXPECT_TRUE(t.box.adjusted(-1, -1, 1, 1).contains(t.needed))
                    << t.text.toStdString() << " " << Rect(t.box) << " " << Rect(t.needed);
            }
        }
    }
}

TEST(RetentionChartPaint, TextIsDrawnWithARealFont) {
    QFont font;
    font.setPixelSize(12);
    EXPECT_FALSE(QFontInfo(font).family().isEmpty());
    RetentionChartData d;
    d.title = "Recording time by number of 4000 GB disks";
    const Painted chart(d);
    int dark = 0;  // the title's glyphs in the top band, on the white background
    // The band is the top 30 rows of the chart's rectangle. Without bars in the data, more than
    // 100 dark pixels there have to come from the title.
    for (int y = 10; y < 40; ++y)
        for (int x = 20; x < 620; ++x) dark += qGray(chart.image.pixel(x, y)) < 128;
    EXPECT_GT(dark, 100);
}

}  // namespace
