#pragma once
// durnell --export-report OUT.pdf SETUP.durnell: the window's report of a setup file, written
// without a window (on Qt's offscreen platform when no display is wanted).
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "language_select.h"
#include "report_document.h"
#include "report_snapshot.h"

// Reads a setup file into the snapshot its report paints; on failure nothing and a message that
// names the file and the problem.
using ReportSnapshotReader =
    std::function<std::optional<durnell_model::ReportSnapshot>(const std::string& path, std::string& error)>;

// The .durnell reader of setup/, the file opened in a CalculatorModel as the window opens it (a
// model type the installation does not offer is refused), with English messages.
ReportSnapshotReader SetupFileReaderForReports(std::span<const int> offeredModels = OfferedModelTypes(0));

// args: what follows --export-report. Needs a Qt application and the loaded language file.
// Returns 0, or 2 with a message on err for wrong arguments, a bad setup file, a report that would
// replace the setup it is made from, or a report that cannot be written (no file is left behind then).
int ExportReportCommand(const std::vector<std::string>& args, const ReportSnapshotReader& reader, std::ostream& err);

// main()'s part once the options are read: the report of setupPath written to out in the language
// chosen (or the start-up's), on Qt's offscreen platform. The run's exit code.
int RunExportReport(int& argc, char** argv, const std::string& out, const std::string& setupPath,
                    std::optional<std::int32_t> languageIndex);
