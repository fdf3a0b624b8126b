#pragma once
// The figures behind a result as CSV for a spreadsheet: one function for every door that exports
// them (durnell-cli --csv, the window's File > Export CSV…). No Qt.
// What a caller may rely on:
// - First a header row "channel,gbPerDay,mbps,reason", one line a channel and a "total" line; a
//   figure that cannot be given (an unpriced channel's, the totals beside one) is an empty cell,
//   with the reason in the last column.
// - Then an empty line, a header row and one line of the result and the disks it is on: "text"
//   (as the door words it), "days", "hours", "reason" (plain English, empty with a result), "disks",
//   "capacity", "array", "spares", "dataDisks", "arrayGB", "usableGB". Days, hours and arrayGB are
//   empty where there are none.
// - Figures have three decimals, rounded as the batch answer's RoundedFigure rounds them; a text with a comma, a quote
//   or a line end is quoted as CSV quotes it. Lines end with "\n".
#include <string>
#include <string_view>

#include "channel_figures.h"
#include "disk_array.h"

namespace durnell_model {

std::string FiguresCsv(const RecorderFigures& figures, const RecorderDisks& disks, std::string_view resultText);

}  // namespace durnell_model
