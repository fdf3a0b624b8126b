#include "report_command.h"

#include <QString>
#include <cstdlib>
#include <iostream>
#include <ostream>

#include "app_text.h"
#include "multilang_ini.h"
#include "paths.h"
#include "qt_durnell_app.h"
#include "setup_file.h"
#include "text_codec.h"

namespace {
constexpr int kRefused = 2;
}  // namespace

ReportSetupReader SetupFileReaderForReports(std::span<const int> offeredModels) {
    return [offeredModels](const std::string& path, std::string& error) -> std::optional<ReportSetup> {
        const std::size_t slash = path.rfind('/');
        const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
        durnell_setup::SetupRead read = durnell_setup::ReadSetupFile(path);
        if (!read.error) read.error = durnell_setup::CheckOfferedModel(read.setup.request, offeredModels);
        if (read.error) {
            error = durnell_setup::SetupMessage(durnell_setup::SetupAction::Open, name, read.error,
                                                durnell_setup::EnglishSetupText);
            return std::nullopt;
        }
        // A file without a capacity is a setup without a result, as in the window.
        durnell_setup::Request request = read.setup.request;
        const bool noCapacity = !request.capacity;
        if (noCapacity) request.capacity = 1;
        ReportSetup setup;
        try {
            const durnell_setup::Calculation calculation = durnell_setup::Resolve(request);
            setup.config = calculation.config;
            setup.cameras = calculation.cameras;
            setup.disks = calculation.disks;
            setup.capacity = noCapacity ? 0 : calculation.capacity;
            setup.array = calculation.array;
        } catch (const durnell_setup::InputError& e) {
            const durnell_setup::SetupError bad{durnell_setup::SetupProblem::BadValue,
                                                e.key().empty() ? "channel" : e.key(), 0, e.what()};
            error = durnell_setup::SetupMessage(durnell_setup::SetupAction::Open, name, bad,
                                                durnell_setup::EnglishSetupText);
            return std::nullopt;
        }
        setup.site = read.setup.site;
        setup.notes = read.setup.notes;
        setup.customer = read.setup.customer;
        return setup;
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
        err << "durnell: " << problem << "\n";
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

int RunExportReport(int& argc, char** argv, const std::string& out, const std::string& setupPath,
                    std::optional<std::int32_t> languageIndex) {
    // No window: no display is needed, and none may exist.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    CDurnellApp app(argc, argv);
    if (languageIndex) app.SetLanguageIndex(*languageIndex);
    if (!app.SelectLanguage()) {
        std::cerr << "durnell: no language file found\n";
        return kRefused;
    }
    return ExportReportCommand(
        {out, setupPath}, SetupFileReaderForReports(OfferedModelTypes(ReadOemMode(ExecutableFolder()))), std::cerr);
}
