#pragma once
// The figures behind the result where people look for them: a channel row's tooltip (its GB a day
// and average bitrate, and the camera its bitrate was estimated from) and the result field's (the
// day's total, the bitrate, the usable capacity and the array). Each is worked out from the model
// as it is when shown; the result's only while the result shown is of the setup as it is.
#include <QObject>

class QLineEdit;
class CChannelTable;
namespace durnell_model {
class CalculatorModel;
}

class FigureTooltips : public QObject {
    Q_OBJECT
public:
    // model must outlive the tooltips; the table and the field are the window's.
    FigureTooltips(const durnell_model::CalculatorModel& model, CChannelTable* table, QLineEdit* resultField,
                   QObject* parent);
    ~FigureTooltips() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowChannelTip(QEvent* event);
    void UpdateResultTip();

    const durnell_model::CalculatorModel& model_;
    CChannelTable* table_;
    QLineEdit* resultField_;
    int listener_ = 0;
};
