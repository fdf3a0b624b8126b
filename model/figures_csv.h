#pragma once
// The figures behind a result as CSV for spreadsheets: what durnell-cli --csv writes and the
// window's Export CSV saves, from this one function. No Qt.
#include <string>

#include "channel_figures.h"

namespace durnell_model {

// A header row, one line per channel and a total line; empty cells where a figure cannot be given,
// with the reason in a last column.
std::string FiguresCsv(const RecorderFigures& figures);

}  // namespace durnell_model
