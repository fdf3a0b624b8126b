#pragma once
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
namespace durnell_model {
class CalculatorModel;
}

// "Check at Handover…": the gigabytes the recorder has written and the hours since recording
// started, as its disk page shows them, and the answer while they are typed: the time the disks
// keep at that rate beside the calculated time. OK keeps the figures in the model (and so in the
// setup file and on the report), Clear removes them.
class CHandoverDlg : public QDialog {
    Q_OBJECT
public:
    CHandoverDlg(durnell_model::CalculatorModel& model, QWidget* parent = nullptr);

    QLineEdit* gigabytesField() const { return gigabytes_; }
    QLineEdit* hoursField() const { return hours_; }
    QLabel* answer() const { return answer_; }
    QPushButton* clearButton() const { return clear_; }
    void accept() override;

private:
    void ShowAnswer();

    durnell_model::CalculatorModel& model_;
    QLineEdit* gigabytes_;
    QLineEdit* hours_;
    QLabel* answer_;
    QPushButton* clear_;
};
