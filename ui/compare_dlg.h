#pragma once
#include <QDialog>
#include <QString>
#include <vector>

#include "setup_compare.h"

class QLabel;
class QPushButton;
class QTableWidget;

// "Compare with Setup…": another setup beside the window's, with both results, and every value of
// the other that differs marked in its cell (the window's value in the cell's tooltip and for
// screen readers): the recorder, the disks, the site, customer and notes, then the other file's
// channels with their cameras. Nothing in the window changes unless the user asks to use the other
// setup.
class CCompareDlg : public QDialog {
    Q_OBJECT
public:
    CCompareDlg(const durnell_setup::SetupValues& current, const durnell_setup::SetupValues& other,
                const QString& otherName, QWidget* parent = nullptr);

    // Rows of the recorder table: the recorder's fields, then the recording time.
    static constexpr int kRecorderRows = static_cast<int>(durnell_setup::kFirstChannelField) + 1;
    static constexpr int kColumnCurrent = 0;
    static constexpr int kColumnOther = 1;

    QTableWidget* recorderTable() const { return recorder_; }
    // A row a channel (of the larger count), a column a channel field, the other setup's values;
    // the label above it says whose they are.
    QTableWidget* channelTable() const { return channels_; }
    QLabel* channelsLabel() const { return channelsLabel_; }
    QLabel* summary() const { return summary_; }
    QPushButton* useButton() const { return use_; }
    const std::vector<durnell_setup::SetupDifference>& differences() const { return differences_; }
    // Whether a cell of the other setup is marked as changed.
    static bool Marked(const QTableWidget* table, int row, int column);

private:
    void FillRecorder(const durnell_setup::SetupValues& current, const durnell_setup::SetupValues& other,
                      const QString& otherName);
    void FillChannels(const durnell_setup::SetupValues& current, const durnell_setup::SetupValues& other);

    std::vector<durnell_setup::SetupDifference> differences_;
    QTableWidget* recorder_;
    QTableWidget* channels_;
    QLabel* channelsLabel_;
    QLabel* summary_;
    QPushButton* use_;
};
