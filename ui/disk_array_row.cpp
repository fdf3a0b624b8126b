// The disk array beside the disk inputs: its level and hot spares, in a row of their own under the
// original controls, so those keep their places. Always shown: an array is never hidden state.
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>

#include "app_text.h"
#include "calculator_model.h"
#include "dialog_layout.h"
#include "durnell_dlg.h"
#include "qt_text.h"
#include "setup_request.h"

QWidget* CDurnellDlg::BuildArrayRow() {
    arrayRow_ = new QWidget(this);
    arrayRow_->setObjectName(QStringLiteral("arrayRow"));
    arrayRow_->setFixedHeight(kArrayRowHeight);
    arrayLevelLabel_ = new QLabel(ToQString(LangText("CALCUL_ARRAY_LABEL")), arrayRow_);
    arrayLevelList_ = new QComboBox(arrayRow_);
    arrayLevelList_->setObjectName(QStringLiteral("arrayLevel"));
    for (const ArrayLevelInfo& level : kArrayLevels)
        arrayLevelList_->addItem(ToQString(LangText(level.labelKey)), static_cast<int>(level.level));
    sparesLabel_ = new QLabel(ToQString(LangText("CALCUL_ARRAY_SPARES")), arrayRow_);
    sparesBox_ = new QSpinBox(arrayRow_);
    sparesBox_->setObjectName(QStringLiteral("arraySpares"));
    // What a setup file and durnell-cli --spares take.
    const durnell_setup::FieldRule& spares = durnell_setup::kFieldRules[static_cast<int>(durnell_setup::Field::Spares)];
    sparesBox_->setRange(static_cast<int>(spares.least), static_cast<int>(spares.most));
    sparesBox_->setAlignment(Qt::AlignCenter);
    sparesBox_->setMinimumWidth(60);
    for (QLabel* label : {arrayLevelLabel_, sparesLabel_}) {
        label->setTextFormat(Qt::PlainText);
        label->setFocusPolicy(Qt::NoFocus);
    }
    // Labels lead their fields: a click or a screen reader finds the field by its label.
    arrayLevelLabel_->setBuddy(arrayLevelList_);
    sparesLabel_->setBuddy(sparesBox_);
    arrayLevelList_->setAccessibleName(ToQString(LangText("CALCUL_ARRAY_ACCESS_LEVEL")));
    sparesBox_->setAccessibleName(ToQString(LangText("CALCUL_ARRAY_ACCESS_SPARES")));

    auto* row = new QHBoxLayout(arrayRow_);
    row->setContentsMargins(kStatusLineMargin, 4, kStatusLineMargin, 0);
    row->addWidget(arrayLevelLabel_);
    row->addWidget(arrayLevelList_);
    row->addSpacing(12);
    row->addWidget(sparesLabel_);
    row->addWidget(sparesBox_);
    row->addStretch(1);

    // A choice goes to the model; the row shows what the model holds (ShowInputs).
    const auto chosen = [this] {
        DiskArray array;
        array.level = static_cast<ArrayLevel>(arrayLevelList_->currentData().toInt());
        array.spares = sparesBox_->value();
        model_->SetArray(array);
    };
    connect(arrayLevelList_, &QComboBox::currentIndexChanged, this, chosen);
    connect(sparesBox_, &QSpinBox::valueChanged, this, chosen);
    return arrayRow_;
}

DiskArray CDurnellDlg::CurrentArray() const { return model_->array(); }

void CDurnellDlg::SetArray(const DiskArray& array) { model_->SetArray(array); }
