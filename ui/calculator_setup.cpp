#include "calculator_setup.h"

#include <QMessageBox>
#include <new>

#include "app_text.h"
#include "channel_config.h"
#include "grid_ctrl.h"
#include "recording_time.h"
#include "resource_ids.h"
#include "wintypes.h"

namespace {
constexpr unsigned kHeaderFormat = DT_CENTER | DT_VCENTER;                // 0x05
constexpr unsigned kCellFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE;  // 0x25
constexpr int kColumns = 6;
}  // namespace

CCalculator_Setup::CCalculator_Setup(QWidget* parent) : QWidget(parent), grid_(new CGridCtrl(0, 0, 0, 0, this)) {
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
            if (const auto text = ResolutionCellText(v.resolution[i], modelType_))
                grid_->SetItemText(row, ColumnResolution, *text);
        }
        if (c.frameRate[i] != v.frameRate[i]) {
            c.frameRate[i] = v.frameRate[i];
            if (const auto text = FrameRateCellText(v.frameRate[i], c.videoStandard))
                grid_->SetItemText(row, ColumnFrameRate, *text);
        }
        if (c.recordHours[i] != v.recordHours[i]) {
            c.recordHours[i] = v.recordHours[i];
            grid_->SetItemText(row, ColumnHours, std::to_string(v.recordHours[i]));
        }
    }
    grid_->RedrawWholeGrid();
}

void CCalculator_Setup::SetVideoStandard(int flag) { videoStandard_ = flag != 0; }

int CCalculator_Setup::ClearCellSelection() {
    for (int r = 0; r < grid_->GetRowCount(); ++r)
        for (int c = 0; c < grid_->GetColumnCount(); ++c)
            grid_->SetItemState(r, c, grid_->GetItemState(r, c) & ~CellSelected);
    update();
    grid_->update();  // the cells show the cleared selection at once
    return 0;
}

int CCalculator_Setup::InitChannelTable(int videoStandard, int modelType, int channelCount, int isNvr) {
    ClearCellSelection();
    if (!grid_->HasWindow()) grid_->Create(CRect{0, 0, width(), height()}, this, IDC_GRID);

    grid_->SetNvrLayout(isNvr);
    grid_->editable = true;
    grid_->textBackColour = RGB(255, 255, 224);

    channelCount_ = channelCount;
    modelType_ = modelType;
    videoStandard_ = videoStandard != 0;

    grid_->SetModelAndChannels(modelType, channelCount);

    const int n = channelCount;
    try {
        grid_->SetRowCount(n + 1);
        grid_->SetColumnCount(kColumns);
        grid_->SetFixedRowCount(1);
    } catch (const std::bad_alloc&) {
        QMessageBox::critical(this, QString(), QStringLiteral("Out of memory."));
        return E_FAIL;
    }

    const bool nvr = modelType == ModelNvr;
    for (int c = 0; c < kColumns; ++c) {
        grid_->SetItemFormat(0, c, kHeaderFormat);
        std::string header = LangText("CALCUL_LIST_HEADER_ROW" + std::to_string(c + 1), true);
        if (c == 2) header = nvr ? "Max\r\nBitrate" : "";
        if (nvr && (c == 1 || c == 3)) header.clear();
        grid_->SetItemText(0, c, header);
    }

    // The values first, then each cell shows its channel's value.
    ChannelConfig& cfg = grid_->channels();
    ApplyRebuildDefaults(cfg, videoStandard, modelType, n);
    const std::string veryHigh = LangText("CALCUL_COMMON_DATA_VH");
    for (int row = 1; row <= n && row <= ChannelConfig::kMaxChannels; ++row) {
        const int i = row - 1;
        for (int c = 0; c < kColumns; ++c) grid_->SetItemFormat(row, c, kCellFormat);
        grid_->SetItemText(row, 0, std::to_string(row));
        grid_->SetItemText(row, 1, veryHigh);
        if (nvr) grid_->SetItemText(row, 2, std::to_string(cfg.bitrate[i]));
        // A model the list did not offer (none chosen) gets no default resolution.
        if (const char* resolution = ResolutionName(cfg.resolution[i])) grid_->SetItemText(row, 3, resolution);
        grid_->SetItemText(row, 4, std::to_string(cfg.frameRate[i]));
        grid_->SetItemText(row, 5, std::to_string(cfg.recordHours[i]));
    }

    grid_->ApplyLayoutWidths();
    grid_->SetRowHeight(0, 50);
    for (int row = 1; row <= n; ++row) grid_->SetRowHeight(row, 20);
    grid_->update();
    return 0;
}

std::string CCalculator_Setup::FormatRecordingTime(std::int64_t totalCapacity, int disks) {
    RecordingSetup setup;
    setup.modelType = modelType_;
    setup.channelCount = channelCount_;
    setup.pal = videoStandard_;
    setup.config = &grid_->channels();
    std::string text =
        ::FormatRecordingTime(setup, totalCapacity, disks, [](const char* key) { return LangText(key); });
    update();
    return text;
}
