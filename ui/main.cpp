#include <QApplication>
#include <QTimer>
#include <QUrl>
#include <cstdlib>
#include <iostream>
#include <string>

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
    if (!options.setupFile) return {};
    const QString arg = QString::fromStdString(*options.setupFile);
    const QUrl url(arg);
    return url.isLocalFile() ? url.toLocalFile() : arg;
}
}  // namespace

int main(int argc, char** argv) {
    // Every option is read before anything needs a display: --help, --version, a refusal and the
    // report answer without one.
    const WindowOptions options = ParseWindowOptions({argv + 1, argv + argc}, std::cout, std::cerr);
    if (options.exitCode) return *options.exitCode;
    if (options.exportReport)
        return RunExportReport(argc, argv, *options.exportReport, *options.setupFile, options.languageIndex);
    CDurnellApp app(argc, argv);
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
