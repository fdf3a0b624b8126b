/*
 * Turns computed figures and a disk setup into one CSV text with two tables, each under its own
 * header row. Numbers with decimals go through Fixed and free text through Cell, so a comma in the
 * caller's wording cannot shift the columns. The channel figures are taken as given, while the
 * array check is run here from the disks to give the data disks and, for a refused array, the rule
 * it breaks.
 */
#include "figures_csv.h"

#include <cstdio>

#include "batch_answer.h"

namespace durnell_model {

namespace {

std::string Fixed(double figure) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.3f", durnell_batch::RoundedFigure(figure));
    return buffer;
}

// A cell as CSV writes it: in quotes, its quotes doubled, where it holds a separator, quote or line end.
std::string Cell(std::string_view text) {
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
    std::string quoted = "\"";
    // The text a"b comes out as "a""b".
    for (const char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

// Why a result is empty, in plain English; the rule an array breaks where that is why.
std::string ReasonOf(const RecorderFigures& figures, const RecorderDisks& disks) {
    if (figures.result.Shown()) return {};
    if (figures.result.reason == EmptyReason::ArrayNotAllowed)
        return ArrayRuleText(CheckArray(disks.array, disks.disks));
    return EmptyReasonText(figures.result.reason);
}

}  // namespace

std::string FiguresCsv(const RecorderFigures& figures, const RecorderDisks& disks, std::string_view resultText) {
    auto row = [](const std::string& name, bool known, double gb, double mbps, const char* reason) {
        // Both branches write three commas, so a row has four cells either way: 1,2.000,0.185,
        // when the figures are known, and 1,,, followed by the reason when they are not.
        return name + "," + (known ? Fixed(gb) + "," + Fixed(mbps) + "," : std::string(",,") + reason) + "\n";
    };
    std::string csv = "channel,gbPerDay,mbps,reason\n";
    for (int i = 0; i < figures.channelCount; ++i) {
        const ChannelFigure& c = figures.channels[i];
        csv += row(std::to_string(i + 1), c.priced, c.gbPerDay, c.mbps, kUnpricedChannelText);
    }
    csv += row("total", figures.priced, figures.dailyGB, figures.mbps, EmptyReasonText(EmptyReason::NoBitrate));

    const RecordingTime& time = figures.result;
    const ArrayCheck check = CheckArray(disks.array, disks.disks);
    // The number is worked out before count is called, so ArrayCapacity runs for a refused array
    // too and its result is dropped.
    const auto count = [](bool known, std::int64_t n) { return known ? std::to_string(n) : std::string(); };
    csv += "\ntext,days,hours,reason,disks,capacity,array,spares,dataDisks,arrayGB,usableGB\n";
    csv += Cell(resultText) + "," + count(time.Shown(), time.days) + "," + count(time.Shown(), time.hours) + "," +
           Cell(ReasonOf(figures, disks)) + "," + std::to_string(disks.disks) + "," + std::to_string(disks.capacity) +
           "," + ArrayLevelOf(disks.array.level).name + "," + std::to_string(disks.array.spares) + "," +
           std::to_string(check.dataDisks) + "," +
           count(check.Allowed(), ArrayCapacity(disks.array.level, check.dataDisks, disks.capacity)) + "," +
           std::to_string(figures.usableGB) + "\n";
    return csv;
}

}  // namespace durnell_model
