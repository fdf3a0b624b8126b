#include <QTimer>
#include <cstdlib>

#include "durnell_dlg.h"
#include "qt_durnell_app.h"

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
}  // namespace

int main(int argc, char** argv) {
    CDurnellApp app(argc, argv);
    app.InitInstance([] {
        CDurnellDlg dialog;
        if (std::getenv("DURNELL_QUIT_AFTER_FIRST_PAINT")) dialog.installEventFilter(new QuitAfterFirstPaint(&dialog));
        dialog.exec();
    });
    return app.exitCode();
}
