#include "report_command.h"

#include <QString>
#include <cstdlib>
#include <iostream>
#include <ostream>

#include "app_text.h"
#include "multilang_ini.h"
#include "qt_durnell_app.h"
#include "text_codec.h"

namespace {
constexpr int kRefused = 2;
}  // namespace

ReportSetupReader SetupFileReaderForReports() {
    // Setup files are read by the setup layer; until the window reads them this build has none.
    return [](const std::string&, std::string& error) -> std::optional<ReportSetup> {
        error = "this build cannot read setup files";
        return std::nullopt;
    };
}

int ExportReportCommand(const std::vector<std::string>& args, const ReportSetupReader& reader, std::ostream& err) {
    if (args.size() != 2) {
        err << "durnell: usage: durnell --export-report OUT.pdf SETUP.durnell\n";
        return kRefused;
    }
    const std::string& out = args[0];
    const std::string& setupPath = args[1];
    std::string problem;
    const std::optional<ReportSetup> setup = reader(setupPath, problem);
    if (!setup) {
        err << "durnell: " << setupPath << ": the setup cannot be read: " << problem << "\n";
        return kRefused;
    }
    const ReportData report = MakeReportData(*setup, QString::fromStdString(LanguageCodeOfPath(AppLangIni().path())),
                                             [](const char* key, bool expand) { return LangText(key, expand); });
    QString reason;
    if (!WriteReportPdf(QString::fromStdString(out), report, &reason)) {
        err << "durnell: " << out << ": the report cannot be written: " << reason.toStdString() << "\n";
        return kRefused;
    }
    return 0;
}

bool RunExportReportFromCommandLine(int argc, char** argv, int& exitCode) {
    if (argc < 2 || std::string(argv[1]) != kExportReportOption) return false;
    // No window: any display is not needed, and none may exist.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    CDurnellApp app(argc, argv);
    if (!app.SelectLanguage()) {
        std::cerr << "durnell: no language file found\n";
        exitCode = kRefused;
        return true;
    }
    exitCode =
        ExportReportCommand(std::vector<std::string>(argv + 2, argv + argc), SetupFileReaderForReports(), std::cerr);
    return true;
}
