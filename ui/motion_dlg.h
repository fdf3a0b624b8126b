#pragma once
#include <QDialog>

class QSpinBox;

// "Record on Motion…": the share of its hours a channel (or every channel, from the header) records,
// in whole percent; 100 records all of them.
class CMotionDlg : public QDialog {
    Q_OBJECT
public:
    // channel: the pressed channel, 0 for every channel.
    CMotionDlg(int current, int channel, QWidget* parent = nullptr);
    int share() const;
    QSpinBox* shareBox() const { return share_; }

private:
    QSpinBox* share_;
};
