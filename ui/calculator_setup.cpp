#include "calculator_setup.h"

#include <new>

#include "app_text.h"
#include "channel_table.h"
#include "qt_message_box.h"
#include "recording_time.h"
#include "resource_ids.h"
#include "wintypes.h"

CCalculator_Setup::CCalculator_Setup(QWidget* parent) : QWidget(parent), grid_(new CChannelTable(this)) {
    setObjectName(QStringLiteral("CCalculator_Setup"));
}

CCalculator_Setup::~CCalculator_Setup() = default;

void CCalculator_Setup::ApplyChannelValues(const ChannelConfig& v) {
    ChannelConfig& c = grid_->channels();
    for (int i = 0; i < channelCount_ && i < ChannelConfig::kMaxChannels; ++i) {
        const int row = i + 1;
        c.record[i] = v.record[i];  // a switched-off channel is drawn greyed, its texts stay
        if (c.quality[i] != v.quality[i]) {
            c.quality[i] = v.quality[i];
            if (const char* key = QualityKey(v.quality[i])) grid_->SetItemText(row, ColumnQuality, LangText(key));
        }
        if (c.bitrate[i] != v.bitrate[i]) {
            c.bitrate[i] = v.bitrate[i];
            if (modelType_ == ModelNvr) grid_->SetItemText(row, ColumnBitrate, std::to_string(v.bitrate[i]));
        }
        if (c.resolution[i] != v.resolution[i]) {
            c.resolution[i] = v.resolution[i];
            grid_->SetItemText(row, ColumnResolution, ResolutionCellText(v.resolution[i], modelType_));
        }
        if (c.frameRate[i] != v.frameRate[i]) {
            c.frameRate[i] = v.frameRate[i];
            grid_->SetItemText(row, ColumnFrameRate, FrameRateCellText(v.frameRate[i]));
        }
        if (c.recordHours[i] != v.recordHours[i]) {
            c.recordHours[i] = v.recordHours[i];
            grid_->SetItemText(row, ColumnHours, std::to_string(v.recordHours[i]));
        }
    }
    grid_->RedrawWholeGrid();
}

void CCalculator_Setup::SetVideoStandard(int flag) { videoStandard_ = flag != 0; }

void CCalculator_Setup::ClearCellSelection() {
    for (int r = 0; r < grid_->GetRowCount(); ++r)
        for (int c = 0; c < grid_->GetColumnCount(); ++c)
            grid_->SetItemState(r, c, grid_->GetItemState(r, c) & ~CellSelected);
    update();
    grid_->update();  // the cells show the cleared selection at once
}

int CCalculator_Setup::InitChannelTable(int videoStandard, int modelType, int channelCount, int isNvr) {
    ClearCellSelection();
    if (!grid_->HasWindow()) grid_->Create(CRect{0, 0, width(), height()}, this, IDC_GRID);

    channelCount_ = channelCount;
    modelType_ = modelType;
    videoStandard_ = videoStandard != 0;
    try {
        grid_->BuildChannelTable(videoStandard, modelType, channelCount, isNvr);
    } catch (const std::bad_alloc&) {
        ShowMessageBox(this, "Out of memory.", "", MessageIcon::Error);
        return E_FAIL;
    }
    return 0;
}

RecordingSetup CCalculator_Setup::CurrentSetup() const {
    // The panel's own copy of the settings is what the calculation reads.
    RecordingSetup setup = MakeRecordingSetup(grid_->channels());
    setup.modelType = modelType_;
    setup.channelCount = channelCount_;
    setup.pal = videoStandard_;
    return setup;
}

std::string CCalculator_Setup::FormatRecordingTime(std::int64_t totalCapacity, int disks) {
    std::string text =
        ::FormatRecordingTime(CurrentSetup(), totalCapacity, disks, [](const char* key) { return LangText(key); });
    update();
    return text;
}
