/*
 * Shows a setup from a file beside the window's setup and marks the values in which they differ.
 * The constructor takes the list of differences for the summary line, then fills two tables: one
 * with the recorder's fields and the resulting recording time, one with a row per channel. Shown
 * words a value, ValueOf supplies what is compared, and OtherCell builds the cell and puts the
 * mark on it, which Marked reads back. The dialog changes neither setup; accepting it tells the
 * caller to use the other one.
 */
#include "compare_dlg.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app_text.h"
#include "bitrate_table.h"
#include "camera_estimate.h"
#include "qt_text.h"
#include "recording_time.h"
#include "table_rules.h"

namespace {

using durnell_setup::CompareField;
using durnell_setup::SetupValues;

QString Text(const char* key) { return ToQString(LangText(key)); }

// A marked cell's data: the window's value it differs from.
constexpr int kMarkedRole = Qt::UserRole + 1;

// The channel fields in the order of the window's columns, and the camera behind a bitrate.
constexpr CompareField kChannelColumns[] = {CompareField::Record,     CompareField::Quality,   CompareField::Bitrate,
                                            CompareField::Resolution, CompareField::FrameRate, CompareField::Hours,
                                            CompareField::Motion,     CompareField::Camera};

// Covers the five fields that Shown leaves to ChannelCellText. Record, Motion and Camera have
// cases of their own in Shown, so they do not reach the default here.
int TableColumn(CompareField field) {
    switch (field) {
        case CompareField::Quality:
            return ColumnQuality;
        case CompareField::Bitrate:
            return ColumnBitrate;
        case CompareField::Resolution:
            return ColumnResolution;
        case CompareField::FrameRate:
            return ColumnFrameRate;
        case CompareField::Hours:
            return ColumnHours;
        default:
            return ColumnChannel;
    }
}

// A camera in the words of its dialog: "4 MP (2560 × 1440), H.265, Normal".
QString CameraText(const CameraModel& camera) {
    // A size that is not in the table of resolutions gives null; the text then falls back to the
    // bare megapixel number.
    const CameraResolution* r = FindCameraResolution(camera.megapixels);
    const QString size =
        r ? ToQString(FillArgs(LangText("CALCUL_CAMERA_MP_ITEM"),
                               {std::to_string(r->megapixels), std::to_string(r->width), std::to_string(r->height)}))
          : QString::number(camera.megapixels);
    return IsolatedInRightToLeft(size) + QStringLiteral(", ") +
           IsolatedInRightToLeft(Text(CameraCodecOf(camera.codec).labelKey)) + QStringLiteral(", ") +
           Text(CameraSceneOf(camera.scene).labelKey);
}

// A value as the window shows it; a dash where the setup has none.
QString Shown(const SetupValues& s, int channel, CompareField field) {
    // This test has to come first: the cases below read the optional disk count, capacity and
    // camera without asking again whether they are there.
    if (!durnell_setup::ValueOf(s, channel, field).present) return QStringLiteral("–");
    const ChannelConfig& c = s.config;
    const TextLookup words = [](const char* key) { return LangText(key); };
    switch (field) {
        // A free text on one line: the cell's tooltip holds it whole.
        case CompareField::Site:
            return QString::fromStdString(s.site).simplified();
        case CompareField::Customer:
            return QString::fromStdString(s.customer).simplified();
        case CompareField::Notes:
            return QString::fromStdString(s.notes).simplified();
        case CompareField::Camera:
            return CameraText(*s.cameras[static_cast<std::size_t>(channel - 1)]);
        case CompareField::Model: {
            const char* name = ModelTypeName(c.modelType);
            return name ? QString::fromLatin1(name) : QString::number(c.modelType);
        }
        case CompareField::Standard:
            return Text(c.videoStandard == StandardPal ? "CALCUL_COMMON_COMBO_PAL" : "CALCUL_COMMON_COMBO_NTSC");
        case CompareField::Channels:
            return QString::number(c.channelCount);
        case CompareField::Disks:
            return QString::number(*s.disks);
        case CompareField::Capacity:
            return IsolatedInRightToLeft(QString::number(*s.capacity) + QLatin1Char(' ') +
                                         Text("CALCUL_COMMON_STATIC_HDDGB"));
        case CompareField::Array:
            return Text(ArrayLevelOf(s.array.level).labelKey);
        case CompareField::Spares:
            return QString::number(s.array.spares);
        case CompareField::Bays:
        case CompareField::MeasuredHours:
            return QString::fromStdString(durnell_setup::ValueOf(s, channel, field).Shown());
        case CompareField::MaxDiskTB:
        case CompareField::MaxIncomingMbps:
        case CompareField::MeasuredGB: {
            const char* unit = field == CompareField::MaxDiskTB         ? "CALCUL_LIMIT_TB_VALUE"
                               : field == CompareField::MaxIncomingMbps ? "CALCUL_REPORT_MBPS_VALUE"
                                                                        : "CALCUL_REPORT_GB_VALUE";
            return IsolatedInRightToLeft(
                Text(unit).arg(QString::fromStdString(durnell_setup::ValueOf(s, channel, field).Shown())));
        }
        case CompareField::Motion:
            // Channels count from 1 and the arrays from 0, so channel 1 reads percent[0].
            return IsolatedInRightToLeft(QString::number(s.motion.percent[static_cast<std::size_t>(channel - 1)]) +
                                         QStringLiteral(" %"));
        case CompareField::Record:
            return Text(c.record[channel - 1] ? "CALCUL_PUBLIC_ON" : "CALCUL_PUBLIC_OFF");
        default:
            return IsolatedInRightToLeft(ToQString(ChannelCellText(c, channel - 1, TableColumn(field), words)));
    }
}

// The recording time of a setup as the result field words it, or why there is none.
QString ResultOf(const SetupValues& s) {
    // Without a capacity there is nothing to calculate, while a missing disk count is taken as one
    // disk further down.
    if (!s.capacity) return Text("CALCUL_COMPARE_NO_CAPACITY");
    const ChannelConfig& c = s.config;
    BitrateTable hd, sd;
    // The tables are filled for this setup's own channel count and model type, so two setups of
    // different types are each calculated by their own bitrates. MakeRecordingSetup gets their
    // addresses, so both must stay alive until the time is worked out.
    FillBitrateTables(hd, sd, c.channelCount, c.modelType);
    const RecordingTime time = RecordingTimeOnDisks(MakeRecordingSetup(c, &hd, &sd, &s.motion),
                                                    RecorderDisks{s.disks.value_or(1), *s.capacity, s.array, s.limits});
    const QString text = ToQString(FormatRecordingTime(time, [](const char* key) { return LangText(key); })).trimmed();
    // An empty wording means there is no time to show. The reason takes its place, and a reason
    // without a text leaves the cell blank.
    if (!text.isEmpty()) return IsolatedInRightToLeft(text);
    const char* reason = EmptyReasonKey(time.reason);
    return reason ? Text(reason) : QString();
}

QTableWidget* NewTable(int rows, int columns, const QString& name, QWidget* parent) {
    auto* table = new QTableWidget(rows, columns, parent);
    table->setObjectName(name);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setWordWrap(false);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table->horizontalHeader()->setStretchLastSection(true);
    return table;
}

// A cell of the other setup: marked where it differs from the window's value.
QTableWidgetItem* OtherCell(const QString& text, bool differs, const QString& current) {
    // Ownership of the item passes to the table with setItem, so a caller that does not place it
    // there has to delete it.
    auto* item = new QTableWidgetItem(text);
    if (differs) {
        QFont bold = item->font();
        bold.setBold(true);
        item->setFont(bold);
        item->setBackground(QColor(255, 228, 160));
        // The background is a fixed light colour, so the text colour is fixed as well; a dark
        // theme's light text would be hard to read on it.
        item->setForeground(QColor(0x20, 0x20, 0x20));
        const QString was = Text("CALCUL_COMPARE_WAS").replace(QStringLiteral("%1"), current);
        item->setToolTip(was);
        item->setData(Qt::AccessibleDescriptionRole, was);
        // Set on marked cells alone. For the others data() gives an invalid variant, which Marked
        // reads as false.
        item->setData(kMarkedRole, true);
    }
    return item;
}

}  // namespace

// Both setups are read while the tables are filled, and the buttons merely end the dialog as
// accepted or rejected. The summary counts the entries of differences_, while the cell marks are
// worked out field by field in FillRecorder and FillChannels; a change to what counts as different
// has to keep the two in step.
CCompareDlg::CCompareDlg(const SetupValues& current, const SetupValues& other, const QString& otherName,
                         QWidget* parent)
    : QDialog(parent), differences_(durnell_setup::CompareSetups(current, other)) {
    setObjectName(QStringLiteral("CCompareDlg"));
    setWindowTitle(Text("CALCUL_COMPARE_TITLE") + QStringLiteral(" \u2014 ") + IsolatedInRightToLeft(otherName));
    if (parent) setFont(parent->font());  // a window does not inherit its parent's font

    summary_ = new QLabel(
        differences_.empty()
            ? Text("CALCUL_COMPARE_SAME")
            : Text("CALCUL_COMPARE_DIFFERENCES").replace(QStringLiteral("%1"), QString::number(differences_.size())),
        this);
    summary_->setObjectName(QStringLiteral("compareSummary"));
    // kRecorderRows has to be the number of fields before kFirstChannelField plus one.
    // FillRecorder puts field f in row f and the recording time in the last row.
    recorder_ = NewTable(kRecorderRows, 2, QStringLiteral("compareRecorder"), this);
    recorder_->setAccessibleName(Text("CALCUL_COMMON_GROUP_SETUP"));
    // Whose channels the table shows: the other file's, marked where they differ from this window.
    channelsLabel_ = new QLabel(
        Text("CALCUL_COMPARE_CHANNELS_OF").replace(QStringLiteral("%1"), IsolatedInRightToLeft(otherName)), this);
    channelsLabel_->setObjectName(QStringLiteral("compareChannelsOf"));
    channelsLabel_->setTextFormat(Qt::PlainText);
    channels_ = NewTable(0, static_cast<int>(std::size(kChannelColumns)), QStringLiteral("compareChannels"), this);
    channels_->setAccessibleName(channelsLabel_->text());
    channelsLabel_->setBuddy(channels_);
    FillRecorder(current, other, otherName);
    FillChannels(current, other);

    use_ = new QPushButton(Text("CALCUL_COMPARE_APPLY"), this);
    use_->setObjectName(QStringLiteral("compareUse"));
    auto* close = new QPushButton(Text("CALCUL_COMMON_CLOSE_BUTTON"), this);
    // A push button in a dialog is an auto-default button otherwise, and Enter pressed in a table
    // could trigger one, possibly the one that uses the other setup.
    for (QPushButton* b : {use_, close}) b->setAutoDefault(false);
    connect(use_, &QPushButton::clicked, this, &QDialog::accept);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(summary_, 1);
    buttons->addWidget(use_);
    buttons->addWidget(close);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(recorder_);
    layout->addWidget(channelsLabel_);
    layout->addWidget(channels_, 1);
    layout->addLayout(buttons);
    resize(760, 760);
}

// Goes through the fields in the order of their enum values, so the value is also the row and the
// label's place in the list. The channel passed is 0, as these fields belong to the whole
// recorder.
void CCompareDlg::FillRecorder(const SetupValues& current, const SetupValues& other, const QString& otherName) {
    recorder_->setHorizontalHeaderLabels({Text("CALCUL_COMPARE_CURRENT"), IsolatedInRightToLeft(otherName)});
    QStringList labels;
    for (int f = 0; f < static_cast<int>(durnell_setup::kFirstChannelField); ++f) {
        const auto field = static_cast<CompareField>(f);
        labels << Text(durnell_setup::CompareFieldLabelKey(field));
        const QString mine = Shown(current, 0, field);
        // The results of ValueOf are compared, not the shown texts: Shown squeezes a free text
        // onto one line, where two different texts can look the same.
        const bool differs = !(durnell_setup::ValueOf(current, 0, field) == durnell_setup::ValueOf(other, 0, field));
        recorder_->setItem(f, kColumnCurrent, new QTableWidgetItem(mine));
        recorder_->setItem(f, kColumnOther, OtherCell(Shown(other, 0, field), differs, mine));
        // A free text shown on one line is whole in its tooltip.
        const auto whole = [field](const SetupValues& s) {
            return QString::fromStdString(field == CompareField::Site       ? s.site
                                          : field == CompareField::Customer ? s.customer
                                          : field == CompareField::Notes    ? s.notes
                                                                            : std::string());
        };
        if (!whole(current).isEmpty()) recorder_->item(f, kColumnCurrent)->setToolTip(whole(current));
        // An unmarked cell alone gets this tooltip, so a marked one keeps the tooltip from
        // OtherCell that names the window's value.
        if (!differs && !whole(other).isEmpty()) recorder_->item(f, kColumnOther)->setToolTip(whole(other));
    }
    const int result = kRecorderRows - 1;
    labels << Text("CALCUL_COMMON_STATIC_DAYHOUR");
    // The times are compared as worded, unlike the fields above: two setups that come to the same
    // text, even the same reason for having no time, are not marked.
    const QString mine = ResultOf(current), theirs = ResultOf(other);
    recorder_->setItem(result, kColumnCurrent, new QTableWidgetItem(mine));
    recorder_->setItem(result, kColumnOther, OtherCell(theirs, mine != theirs, mine));
    for (int column : {kColumnCurrent, kColumnOther}) {
        QFont bold = recorder_->item(result, column)->font();
        bold.setBold(true);
        recorder_->item(result, column)->setFont(bold);
    }
    recorder_->setVerticalHeaderLabels(labels);
    recorder_->resizeColumnsToContents();
    // Header, rows and the frame above and below add up to the table's height, so the rows have
    // room without scrolling.
    const int height = recorder_->horizontalHeader()->sizeHint().height() +
                       kRecorderRows * recorder_->verticalHeader()->defaultSectionSize() + 2 * recorder_->frameWidth();
    recorder_->setFixedHeight(height);
}

void CCompareDlg::FillChannels(const SetupValues& current, const SetupValues& other) {
    // The larger count decides, so a channel that one setup lacks still gets its row: 4 channels
    // here and 8 in the file give 8 rows. The cap keeps the row number within what a ChannelConfig
    // can hold.
    const int count = std::min(std::max(current.config.channelCount, other.config.channelCount),
                               static_cast<int>(ChannelConfig::kMaxChannels));
    channels_->setRowCount(count);
    QStringList columns, rows;
    for (CompareField field : kChannelColumns) columns << Text(durnell_setup::CompareFieldLabelKey(field));
    channels_->setHorizontalHeaderLabels(columns);
    for (int row = 0; row < count; ++row) {
        rows << Text("CALCUL_ACCESS_CHANNEL").replace(QStringLiteral("%d"), QString::number(row + 1));
        for (int column = 0; column < columns.size(); ++column) {
            const CompareField field = kChannelColumns[column];
            const bool differs =
                !(durnell_setup::ValueOf(current, row + 1, field) == durnell_setup::ValueOf(other, row + 1, field));
            channels_->setItem(row, column,
                               OtherCell(Shown(other, row + 1, field), differs, Shown(current, row + 1, field)));
        }
    }
    channels_->setVerticalHeaderLabels(rows);
}

// An empty place in the table gives a null item, which counts as not marked.
bool CCompareDlg::Marked(const QTableWidget* table, int row, int column) {
    const QTableWidgetItem* item = table->item(row, column);
    return item && item->data(kMarkedRole).toBool();
}
