#include "camera_dlg.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <string>

#include "app_text.h"
#include "qt_text.h"
#include "recording_time.h"

namespace {

QString Text(const char* key) { return ToQString(LangText(key)); }

QString Filled(const char* key, std::initializer_list<std::string_view> figures) {
    return ToQString(FillArgs(LangText(key), figures));
}

}  // namespace

CCameraDlg::CCameraDlg(const std::optional<CameraModel>& current, int videoStandard, int channel, QWidget* parent)
    : QDialog(parent), videoStandard_(videoStandard) {
    setObjectName(QStringLiteral("CCameraDlg"));
    setWindowTitle(Text("CALCUL_CAMERA_TITLE"));
    if (parent) setFont(parent->font());  // a window does not inherit its parent's font
    const CameraModel start = current.value_or(CameraModel{});

    megapixels_ = new QComboBox(this);
    for (const CameraResolution& r : kCameraResolutions) {
        megapixels_->addItem(Filled("CALCUL_CAMERA_MP_ITEM",
                                    {std::to_string(r.megapixels), std::to_string(r.width), std::to_string(r.height)}),
                             r.megapixels);
        if (r.megapixels == start.megapixels) megapixels_->setCurrentIndex(megapixels_->count() - 1);
    }
    codec_ = new QComboBox(this);
    for (const CameraCodecInfo& c : kCameraCodecs) codec_->addItem(Text(c.labelKey), static_cast<int>(c.codec));
    codec_->setCurrentIndex(static_cast<int>(start.codec));
    scene_ = new QComboBox(this);
    for (const CameraSceneInfo& s : kCameraScenes) scene_->addItem(Text(s.labelKey), static_cast<int>(s.scene));
    scene_->setCurrentIndex(static_cast<int>(start.scene));

    auto* form = new QFormLayout;
    const std::pair<const char*, QComboBox*> rows[] = {
        {"CALCUL_CAMERA_MEGAPIXELS", megapixels_}, {"CALCUL_CAMERA_CODEC", codec_}, {"CALCUL_CAMERA_SCENE", scene_}};
    for (const auto& [key, list] : rows) {
        auto* label = new QLabel(Text(key), this);
        label->setBuddy(list);  // its mnemonic reaches the list, and screen readers name it by it
        form->addRow(label, list);
        connect(list, &QComboBox::currentIndexChanged, this, &CCameraDlg::ShowEstimate);
    }

    auto* target = new QLabel(channel > 0 ? ToQString(FormatCount(LangText("CALCUL_CAMERA_FOR_CHANNEL"), channel))
                                          : Text("CALCUL_CAMERA_FOR_ALL"),
                              this);
    estimate_ = new QLabel(this);
    QFont bold = estimate_->font();
    bold.setBold(true);
    estimate_->setFont(bold);
    range_ = new QLabel(this);
    note_ = new QLabel(this);
    note_->setWordWrap(true);
    auto* measured = new QLabel(Text("CALCUL_CAMERA_MEASURED"), this);
    measured->setWordWrap(true);
    // Screen readers hear the figures as they change, as the labels hold no focus.
    for (QLabel* label : {estimate_, range_, note_, measured})
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(target);
    layout->addLayout(form);
    layout->addWidget(estimate_);
    layout->addWidget(range_);
    layout->addWidget(note_);
    layout->addWidget(measured);
    layout->addStretch(1);
    layout->addWidget(buttons);
    setMinimumWidth(36 * fontMetrics().averageCharWidth());
    layout->setSizeConstraint(QLayout::SetMinimumSize);  // the note, when it shows, makes room for itself
    ShowEstimate();
    megapixels_->setFocus();
}

CameraModel CCameraDlg::camera() const {
    return {megapixels_->currentData().toInt(), static_cast<CameraCodec>(codec_->currentData().toInt()),
            static_cast<CameraScene>(scene_->currentData().toInt())};
}

void CCameraDlg::ShowEstimate() {
    const CameraModel chosen = camera();
    const CameraEstimate estimate = EstimateCameraBitrate(chosen, videoStandard_);
    const CameraRange range = CameraBitrateRange(chosen.megapixels, chosen.codec, videoStandard_);
    estimate_->setText(Filled("CALCUL_CAMERA_ESTIMATE", {std::to_string(estimate.kbps)}));
    range_->setText(Filled("CALCUL_CAMERA_RANGE", {std::to_string(range.quiet.kbps), std::to_string(range.busy.kbps)}));
    const std::string note = CameraNoteText(estimate, [](const char* key) { return LangText(key); });
    note_->setText(ToQString(note));
    if (note_->isVisibleTo(this) != !note.empty()) {
        note_->setVisible(!note.empty());
        if (isVisible()) adjustSize();
    }
    // The figures are part of what the OK button does: screen readers read them with it.
    estimate_->setAccessibleDescription(range_->text() + QLatin1Char(' ') + note_->text());
}
