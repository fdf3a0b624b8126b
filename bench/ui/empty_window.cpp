// The baselines of the start-up benchmark: an empty Qt window of the calculator's size, or with
// --controls the same window holding the kinds of standard controls the calculator shows; it
// closes after its first paint.
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <cstring>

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
    if (argc > 1 && std::strcmp(argv[1], "--controls") == 0) {
        (new QGroupBox(QStringLiteral("Recorder Setup"), &window))->setGeometry(10, 380, 350, 155);
        for (int i = 0; i < 5; ++i)
            (new QLabel(QStringLiteral("Label %1").arg(i), &window))->setGeometry(15, 400 + 25 * i, 155, 20);
        for (int i = 0; i < 3; ++i) {
            auto* list = new QComboBox(&window);
            list->addItem(QStringLiteral("Entry"));
            list->setGeometry(195, 400 + 25 * i, 150, 21);
            (new QPushButton(QStringLiteral("Button"), &window))->setGeometry(373, 386 + 35 * i, 90, 25);
        }
        for (int i = 0; i < 3; ++i)
            (new QLineEdit(QStringLiteral("0"), &window))->setGeometry(195 + 50 * i, 475, 45, 20);
    }
    window.show();
    return app.exec();
}
