/*
 * Turns a setup file into a PDF report from the command line. RunExportReport starts the Qt
 * application and loads a language, then hands both paths and a reader to ExportReportCommand,
 * which reads the setup into a snapshot, words it as report data and writes the PDF. The language
 * must be loaded first, because the report's texts and language code come from it. Failures end in
 * a message on the error stream and the same non-zero code.
 */
#include "report_command.h"

#include <sys/stat.h>

#include <QString>
#include <cstdlib>
#include <iostream>
#include <ostream>

#include "app_text.h"
#include "calculator_model.h"
#include "multilang_ini.h"
#include "paths.h"
#include "qt_durnell_app.h"
#include "setup_file.h"
#include "text_codec.h"

namespace {
constexpr int kRefused = 2;
}  // namespace

ReportSnapshotReader SetupFileReaderForReports(std::span<const int> offeredModels) {
    // The span is captured by value but does not own its numbers, so the list behind it must
    // outlive the returned reader.
    return
        [offeredModels](const std::string& path, std::string& error) -> std::optional<durnell_model::ReportSnapshot> {
            // Messages carry the bare file name: "/srv/a.durnell" gives "a.durnell", and a path
            // without a slash stays whole.
            const std::size_t slash = path.rfind('/');
            const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
            const durnell_setup::SetupRead read = durnell_setup::ReadSetupFile(path);
            // Opened as the window opens it: the same checks, and Calculate when it has a capacity.
            durnell_model::CalculatorModel model(offeredModels);
            // The model opens the setup only when the read succeeded; otherwise the read's own
            // error is reported.
            const durnell_setup::SetupError problem = read.error ? read.error : model.Open(read.setup);
            if (problem) {
                error = durnell_setup::SetupMessage(durnell_setup::SetupAction::Open, name, problem,
                                                    durnell_setup::EnglishSetupText);
                return std::nullopt;
            }
            return durnell_model::SnapshotForReport(model);
        };
}

namespace {

// Whether two paths name one file (through links, or as hard links of it).
bool SameFile(const std::string& a, const std::string& b) {
    struct stat first {
    }, second{};
    // Inode numbers are unique only within one device, so both must match. If either path cannot
    // be examined, as with an output not yet created, the answer is false and the export goes on.
    return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

}  // namespace

int ExportReportCommand(const std::vector<std::string>& args, const ReportSnapshotReader& reader, std::ostream& err) {
    if (args.size() != 2) {
        err << "durnell: usage: durnell --export-report OUT.pdf SETUP.durnell\n";
        return kRefused;
    }
    const std::string& out = args[0];
    const std::string& setupPath = args[1];
    // Checked before anything is written, since writing the PDF would destroy the setup.
    if (SameFile(out, setupPath)) {
        err << "durnell: " << out << ": the report cannot be written over the setup it is made from\n";
        return kRefused;
    }
    std::string problem;
    const std::optional<durnell_model::ReportSnapshot> snapshot = reader(setupPath, problem);
    if (!snapshot) {
        err << "durnell: " << problem << "\n";
        return kRefused;
    }
    const ReportData report = MakeReportData(*snapshot, QString::fromStdString(LanguageCodeOfPath(AppLangIni().path())),
                                             [](const char* key, bool expand) { return LangText(key, expand); });
    QString reason;
    if (!WriteReportPdf(QString::fromStdString(out), report, &reason)) {
        err << "durnell: " << out << ": the report cannot be written: " << reason.toStdString() << "\n";
        return kRefused;
    }
    return 0;
}

int RunExportReport(int& argc, char** argv, const std::string& out, const std::string& setupPath,
                    std::optional<std::int32_t> languageIndex) {
    // No window: no display is needed, and none may exist.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Qt picks its platform when the application object is constructed, so the variable has to be
    // set before this line.
    CDurnellApp app(argc, argv);
    if (languageIndex) app.SetLanguageIndex(*languageIndex);
    if (!app.SelectLanguage()) {
        std::cerr << "durnell: no language file found\n";
        return kRefused;
    }
    return ExportReportCommand(
        {out, setupPath}, SetupFileReaderForReports(OfferedModelTypes(ReadOemMode(ExecutableFolder()))), std::cerr);
}
