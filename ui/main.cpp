#include <QApplication>
#include <QTimer>
#include <QUrl>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "durnell_dlg.h"
#include "qt_durnell_app.h"
#include "report_command.h"
#include "window_options.h"

namespace {
// For the start-up benchmark: close the window once it has been painted.
class QuitAfterFirstPaint : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !done_) {
            done_ = true;
            QTimer::singleShot(0, static_cast<QDialog*>(parent()), &QDialog::reject);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool done_ = false;
};

// The setup file named on the command line (durnell FILE); the desktop entry's %f may give a URL.
QString SetupFilePath(const WindowOptions& options) {
    if (options.files.empty()) return {};
    const QString arg = QString::fromStdString(options.files.front());
    const QUrl url(arg);
    return url.isLocalFile() ? url.toLocalFile() : arg;
}
}  // namespace

int main(int argc, char** argv) {
    int exported = 0;
    if (RunExportReportFromCommandLine(argc, argv, exported)) return exported;
    // --help and --version answer without a display; Qt's own options are still in argv here.
    const WindowOptions early = ParseWindowOptions({argv + 1, argv + argc}, std::cout, std::cerr, true);
    if (early.exitCode) return *early.exitCode;
    CDurnellApp app(argc, argv);
    // Qt has taken its own options out; the rest are the window's.
    const QStringList arguments = QApplication::arguments();
    std::vector<std::string> args;
    for (qsizetype i = 1; i < arguments.size(); ++i) args.push_back(arguments[i].toStdString());
    const WindowOptions options = ParseWindowOptions(args, std::cout, std::cerr);
    if (options.exitCode) return *options.exitCode;
    if (options.languageIndex) app.SetLanguageIndex(*options.languageIndex);

    app.InitInstance([&options] {
        CDurnellDlg dialog;
        if (std::getenv("DURNELL_QUIT_AFTER_FIRST_PAINT")) dialog.installEventFilter(new QuitAfterFirstPaint(&dialog));
        // Opened once the window is up, so a warning stands over it.
        if (const QString file = SetupFilePath(options); !file.isEmpty())
            QTimer::singleShot(0, &dialog, [&dialog, file] { dialog.OpenSetupFile(file); });
        dialog.exec();
    });
    return app.exitCode();
}
