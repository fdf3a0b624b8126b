#include "handover_dlg.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>
#include <string>
#include <vector>

#include "app_text.h"
#include "calculator_model.h"
#include "qt_text.h"
#include "setup_file.h"

namespace {
QString Text(const char* key) { return ToQString(LangText(key)); }
// A figure as the model reads it: a decimal comma, as many recorders show it, read as a point.
std::string Typed(const QLineEdit* field) {
    return QString(field->text()).replace(QLatin1Char(','), QLatin1Char('.')).toStdString();
}
}  // namespace

CHandoverDlg::CHandoverDlg(durnell_model::CalculatorModel& model, QWidget* parent) : QDialog(parent), model_(model) {
    setObjectName(QStringLiteral("CHandoverDlg"));
    setWindowTitle(Text("CALCUL_MEASURED_TITLE"));
    if (parent) setFont(parent->font());  // a window does not inherit its parent's font

    gigabytes_ = new QLineEdit(this);
    hours_ = new QLineEdit(this);
    gigabytes_->setObjectName(QStringLiteral("measuredGB"));
    hours_->setObjectName(QStringLiteral("measuredHours"));
    // As the recorder's disk page shows them: digits with a decimal point or comma.
    auto* decimal =
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}([.,][0-9]{0,3})?")), this);
    for (QLineEdit* field : {gigabytes_, hours_}) {
        field->setValidator(decimal);
        field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        connect(field, &QLineEdit::textChanged, this, &CHandoverDlg::ShowAnswer);
    }

    auto* form = new QFormLayout;
    for (const auto& [key, field] :
         {std::pair{"CALCUL_MEASURED_GB", gigabytes_}, std::pair{"CALCUL_MEASURED_HOURS", hours_}}) {
        auto* label = new QLabel(Text(key), this);
        label->setTextFormat(Qt::PlainText);
        label->setBuddy(field);
        field->setAccessibleName(Text(key));
        form->addRow(label, field);
    }

    answer_ = new QLabel(this);
    answer_->setObjectName(QStringLiteral("handoverAnswer"));
    answer_->setTextFormat(Qt::PlainText);
    answer_->setWordWrap(true);
    answer_->setMinimumWidth(48 * fontMetrics().averageCharWidth());
    answer_->setMinimumHeight(5 * fontMetrics().lineSpacing());
    answer_->setAlignment(Qt::AlignLeading | Qt::AlignTop);
    answer_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    answer_->setFocusPolicy(Qt::TabFocus);  // screen readers reach the answer with Tab

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    clear_ = buttons->addButton(Text("CALCUL_MEASURED_CLEAR"), QDialogButtonBox::ResetRole);
    clear_->setEnabled(model_.measured().has_value());
    connect(buttons, &QDialogButtonBox::accepted, this, &CHandoverDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(clear_, &QPushButton::clicked, this, [this] {
        model_.ClearMeasured();
        QDialog::accept();
    });

    // What was kept, to check again or clear: the answer follows the fields from here on.
    if (const auto& measured = model_.measured()) {
        gigabytes_->setText(QString::fromStdString(durnell_setup::ThousandthsText(measured->gigabytes)));
        hours_->setText(QString::fromStdString(durnell_setup::ThousandthsText(measured->hours)));
    }

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(answer_, 1);
    layout->addWidget(buttons);
    ShowAnswer();
}

void CHandoverDlg::ShowAnswer() {
    if (gigabytes_->text().isEmpty() && hours_->text().isEmpty()) {
        answer_->clear();
        return;
    }
    QStringList lines;
    for (const std::string& line : model_.HandoverAnswer(Typed(gigabytes_), Typed(hours_))) lines << ToQString(line);
    answer_->setText(lines.join(QLatin1Char('\n')));
    answer_->setAccessibleDescription(answer_->text());
}

void CHandoverDlg::accept() {
    // A figure the model refuses keeps the dialog open, with the answer saying why.
    if (!model_.SetMeasured(Typed(gigabytes_), Typed(hours_))) {
        ShowAnswer();
        return;
    }
    QDialog::accept();
}
