// The recorder's limits under the disk array: its drive bays, the largest disk it takes and, for an
// NVR, its incoming bandwidth. An empty field is a limit not given; the model decides what a value
// means and refuses one beyond what the setup files take.
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

#include "app_text.h"
#include "calculator_model.h"
#include "dialog_layout.h"
#include "durnell_dlg.h"
#include "qt_text.h"
#include "setup_request.h"

namespace {

// What a field holds as a limit: its digits, or 0 (not given) when empty.
int LimitOf(const QLineEdit* field) { return field->text().isEmpty() ? 0 : field->text().toInt(); }

QString ShownLimit(int value) { return value > 0 ? QString::number(value) : QString(); }

// Digits up to the largest value the files take: a digit beyond it is not taken, and an empty field
// (a limit not given) is whole, so the field always shows a limit the model holds.
class LimitValidator : public QIntValidator {
public:
    LimitValidator(int most, QObject* parent) : QIntValidator(0, most, parent) {}
    State validate(QString& input, int& pos) const override {
        if (input.isEmpty()) return Acceptable;
        const State state = QIntValidator::validate(input, pos);
        return state == Intermediate ? Invalid : state;
    }
};

}  // namespace

QWidget* CDurnellDlg::BuildLimitsRow() {
    limitsRow_ = new QWidget(this);
    limitsRow_->setObjectName(QStringLiteral("limitsRow"));
    limitsRow_->setFixedHeight(kArrayRowHeight);
    auto* row = new QHBoxLayout(limitsRow_);
    row->setContentsMargins(kStatusLineMargin, 0, kStatusLineMargin, 4);

    struct LimitField {
        QLineEdit** field;
        const char* name;
        const char* labelKey;
        const char* accessKey;
        durnell_setup::Field rule;
        int RecorderLimits::*limit;
    };
    const LimitField fields[] = {
        {&baysField_, "limitBays", "CALCUL_LIMIT_BAYS", "CALCUL_LIMIT_ACCESS_BAYS", durnell_setup::Field::Bays,
         &RecorderLimits::bays},
        {&maxDiskField_, "limitMaxDisk", "CALCUL_LIMIT_MAX_DISK", "CALCUL_LIMIT_ACCESS_MAX_DISK",
         durnell_setup::Field::MaxDiskTB, &RecorderLimits::maxDiskTB},
        {&incomingField_, "limitIncoming", "CALCUL_LIMIT_INCOMING", "CALCUL_LIMIT_ACCESS_INCOMING",
         durnell_setup::Field::MaxIncomingMbps, &RecorderLimits::maxIncomingMbps},
    };
    bool first = true;
    for (const LimitField& f : fields) {
        auto* label = new QLabel(ToQString(LangText(f.labelKey)), limitsRow_);
        label->setTextFormat(Qt::PlainText);
        label->setFocusPolicy(Qt::NoFocus);
        auto* field = new QLineEdit(limitsRow_);
        field->setObjectName(QString::fromLatin1(f.name));
        const auto most = static_cast<int>(durnell_setup::kFieldRules[static_cast<int>(f.rule)].most);
        field->setValidator(new LimitValidator(most, field));
        const int digits = static_cast<int>(QString::number(most).size());
        field->setAlignment(Qt::AlignCenter);
        field->setFixedWidth(fontMetrics().horizontalAdvance(QString(digits + 2, QLatin1Char('0'))));
        field->setAccessibleName(ToQString(LangText(f.accessKey)));
        label->setBuddy(field);
        if (!first) row->addSpacing(8);
        first = false;
        row->addWidget(label);
        row->addWidget(field);
        *f.field = field;
        // Typed, pasted or emptied: the field's limit is the model's (0, not given, when empty).
        connect(field, &QLineEdit::textChanged, this, [this, field, limit = f.limit] {
            RecorderLimits limits = model_->limits();
            limits.*limit = LimitOf(field);
            model_->SetLimits(limits);
        });
        connect(field, &QLineEdit::editingFinished, this, &CDurnellDlg::ShowLimits);
    }
    row->addStretch(1);
    return limitsRow_;
}

void CDurnellDlg::ShowLimits() {
    const RecorderLimits& limits = model_->limits();
    for (const auto& [field, value] : {std::pair{baysField_, limits.bays}, std::pair{maxDiskField_, limits.maxDiskTB},
                                       std::pair{incomingField_, limits.maxIncomingMbps}}) {
        // Rewritten only when the model holds another value: typing keeps its cursor.
        if (LimitOf(field) == value && !(value == 0 && field->text() == QStringLiteral("0"))) continue;
        const QSignalBlocker quiet(field);
        field->setText(ShownLimit(value));
    }
    // Only an NVR records cameras over the network.
    incomingField_->setEnabled(model_->IncomingLimitApplies());
}

void CDurnellDlg::SetLimits(const RecorderLimits& limits) { model_->SetLimits(limits); }
