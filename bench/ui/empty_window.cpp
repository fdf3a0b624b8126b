// The baseline of the start-up benchmark: an empty Qt window of the calculator's size that
// closes after its first paint.
#include <QApplication>
#include <QPaintEvent>
#include <QTimer>
#include <QWidget>

namespace {
class Empty : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        if (!painted_) QTimer::singleShot(0, qApp, &QApplication::quit);
        painted_ = true;
    }
    bool painted_ = false;
};
}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    Empty window;
    window.setFixedSize(480, 545);
    window.show();
    return app.exec();
}
