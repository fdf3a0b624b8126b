#pragma once
#include <QRectF>
#include <QString>
#include <cstdint>
#include <vector>

#include "recording_time.h"
#include "retention_plan.h"

class QPainter;

// One bar of the chart: what a number of disks records.
struct RetentionChartBar {
    std::int64_t disks = 0;
    double hours = 0;     // recorded, in hours; 0 for an empty result
    bool beyond = false;  // beyond the longest time a result can show: drawn to the top, hatched
};

// Recording time against the number of disks of one capacity, with the target drawn across.
// Plain data, so the window and the printed report draw the same chart.
struct RetentionChartData {
    QString title;        // "Recording time by number of 4000 GB disks"
    QString diskAxis;     // under the bars
    QString dayAxis;      // above the scale
    QString targetLabel;  // beside the target line
    QString message;      // why there is no plan, shown over the bars; empty with a plan
    double targetHours = 0;
    std::int64_t planDisks = 0;  // the bar of the plan, drawn strongest; 0 for none
    std::vector<RetentionChartBar> bars;
};

// The chart for disks of one capacity, from one disk to a few beyond the plan, worded by the
// language texts.
RetentionChartData MakeRetentionChartData(const RecordingSetup& setup, std::int64_t capacity,
                                          const RetentionTarget& target, const TextLookup& text);
// The same for disks in an array: every bar a count the level allows (data disks and spares), the
// plan the fewest that reach the target, the level named in the title.
RetentionChartData MakeRetentionChartData(const RecordingSetup& setup, const DiskArray& array, std::int64_t capacity,
                                          const RetentionTarget& target, const TextLookup& text);

// A text the chart drew: the box it had and the box its glyphs needed, in the painter's
// coordinates; a text standing on end (a disk count under a narrow bar) is given as it lies.
struct ChartText {
    QString text;
    QRectF box, needed;
    bool elided = false;  // the title and the target's key are cut with "…" where they do not fit
};

// Draws the chart into rect with the painter's font; reads the data and changes nothing else.
// Every bar has its disk count below it (on end, in smaller type, where the bars are narrow).
void PaintRetentionChart(QPainter& painter, const QRectF& rect, const RetentionChartData& data,
                         std::vector<ChartText>* texts = nullptr);

// Colours, named for tests that look at the pixels.
inline constexpr unsigned kChartTargetRgb = 0xC62828;  // the target line
inline constexpr unsigned kChartShortRgb = 0x9DB4D0;   // a bar below the target
inline constexpr unsigned kChartReachRgb = 0x7CB97C;   // a bar at or above it
inline constexpr unsigned kChartPlanRgb = 0x2E7D32;    // the plan's bar
