/*
 * Lets the user describe a camera by megapixels, codec and scene, and shows the bitrate that
 * follows from it. The constructor fills the three lists, chooses the starting entries and, with
 * more than one channel, adds a list of channels. A change in one of the three lists runs
 * ShowEstimate, which reads the choice through camera() and refreshes the figures and the note.
 * The dialog sets no bitrate itself: after OK the choice is read through camera() and channels().
 */
#include "camera_dlg.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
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

CCameraDlg::CCameraDlg(const std::optional<CameraModel>& current, int videoStandard, int channel, QWidget* parent,
                       int channelCount, const std::vector<int>& chosenRows)
    : QDialog(parent), videoStandard_(videoStandard) {
    setObjectName(QStringLiteral("CCameraDlg"));
    setWindowTitle(Text("CALCUL_CAMERA_TITLE"));
    if (parent) setFont(parent->font());  // a window does not inherit its parent's font
    const CameraModel start = current.value_or(CameraModel{});

    // A size and a codec name read left to right in every language: isolated from a right-to-left
    // text around them, their brackets and signs stay where they belong.
    megapixels_ = new QComboBox(this);
    for (const CameraResolution& r : kCameraResolutions) {
        // The megapixel number goes along as the item's data; camera() reads that and not the
        // translated text.
        megapixels_->addItem(
            IsolatedInRightToLeft(Filled("CALCUL_CAMERA_MP_ITEM", {std::to_string(r.megapixels),
                                                                   std::to_string(r.width), std::to_string(r.height)})),
            r.megapixels);
        // The entry just added is the last one, so its index is count() - 1. A starting size that
        // is not in the table leaves the first entry chosen.
        if (r.megapixels == start.megapixels) megapixels_->setCurrentIndex(megapixels_->count() - 1);
    }
    codec_ = new QComboBox(this);
    for (const CameraCodecInfo& c : kCameraCodecs)
        codec_->addItem(IsolatedInRightToLeft(Text(c.labelKey)), static_cast<int>(c.codec));
    // The enum value serves as the list index, so kCameraCodecs has to list the codecs in the
    // order of their values, from 0. The same goes for kCameraScenes below.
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
        // Connected after the starting entries are set: an earlier change would run ShowEstimate
        // while the labels it writes to do not exist yet.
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
    // Kept because the channel list's handler below switches it by whether a channel is chosen.
    ok_ = buttons->button(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // The channels to give the camera: the pressed one (or every one) chosen, any others with
    // Ctrl or Shift, by mouse or keys.
    if (channelCount > 1) {
        channels_ = new QListWidget(this);
        channels_->setObjectName(QStringLiteral("cameraChannels"));
        channels_->setSelectionMode(QAbstractItemView::ExtendedSelection);
        channels_->setFlow(QListView::LeftToRight);
        channels_->setWrapping(true);
        channels_->setUniformItemSizes(true);
        const QSize cell(fontMetrics().horizontalAdvance(QStringLiteral("16")) + 18, fontMetrics().height() + 8);
        channels_->setGridSize(cell);
        const int perRow = 8;
        // Rounds up to whole lines: 8 channels give 15 / 8 = 1 line, 9 give 16 / 8 = 2.
        const int lines = (channelCount + perRow - 1) / perRow;
        channels_->setFixedHeight(lines * cell.height() + 2 * channels_->frameWidth() + 4);
        channels_->setMinimumWidth(perRow * cell.width() + 2 * channels_->frameWidth() + 4);
        for (int n = 1; n <= channelCount; ++n) {
            auto* item = new QListWidgetItem(QString::number(n), channels_);
            item->setTextAlignment(Qt::AlignCenter);
            item->setData(Qt::AccessibleTextRole, ToQString(FormatCount(LangText("CALCUL_ACCESS_CHANNEL"), n)));
            // Rows passed in take precedence over the channel: channel 3 with rows 3 and 5 chooses
            // both, and without rows channel 3 alone or, for channel 0, every one.
            const bool chosen = chosenRows.empty()
                                    ? channel == 0 || channel == n
                                    : std::find(chosenRows.begin(), chosenRows.end(), n) != chosenRows.end();
            item->setSelected(chosen);
            // The first chosen channel becomes the current item, where the keys start. NoUpdate
            // keeps this from changing the selection made so far.
            if (chosen && !channels_->currentItem()) channels_->setCurrentItem(item, QItemSelectionModel::NoUpdate);
        }
        auto* label = new QLabel(Text("CALCUL_CAMERA_CHANNELS"), this);
        label->setBuddy(channels_);
        form->addRow(label, channels_);
        target->hide();  // the list says which channels
        // No camera for no channel.
        connect(channels_, &QListWidget::itemSelectionChanged, this,
                [this] { ok_->setEnabled(!channels_->selectedItems().isEmpty()); });
    }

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
    // The signals were connected after the lists were filled, so the first figures need this call.
    ShowEstimate();
    megapixels_->setFocus();
}

// Goes by rows, as selectedItems() promises no order; row 0 is channel 1.
std::vector<int> CCameraDlg::channels() const {
    std::vector<int> chosen;
    if (!channels_) return chosen;
    for (int row = 0; row < channels_->count(); ++row)
        if (channels_->item(row)->isSelected()) chosen.push_back(row + 1);
    return chosen;
}

// The casts undo those made when the lists were filled, so the items' data has to stay the enum
// values.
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
    // isVisibleTo tells whether the note would show with the dialog open, so the test also works
    // in the constructor, when isVisible() is still false for everything in it. An unchanged state
    // skips the resizing.
    if (note_->isVisibleTo(this) != !note.empty()) {
        note_->setVisible(!note.empty());
        // Before the dialog is first shown there is no size to correct; showing it fits it to the
        // layout.
        if (isVisible()) adjustSize();
    }
    // The figures are part of what the OK button does: screen readers read them with it.
    estimate_->setAccessibleDescription(range_->text() + QLatin1Char(' ') + note_->text());
}
