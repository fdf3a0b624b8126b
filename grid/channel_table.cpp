// The channel table's model, its layout, and which presses its cells take.
#include "channel_table.h"

#include <algorithm>
#include <new>
#include <string>

#include "app_text.h"
#include "calculator_model.h"
#include "channel_access.h"
#include "inplace_edit.h"
#include "qt_message_box.h"

CChannelTable::CChannelTable(QWidget* parent, durnell_model::CalculatorModel* model)
    : CGridCtrl(0, 0, 0, 0, parent), model_(model) {
    if (!model_) {
        ownModel_ = std::make_unique<durnell_model::CalculatorModel>();
        ownModel_->SetLanguage([](const char* key, bool expand) { return LangText(key, expand); });
        model_ = ownModel_.get();
    }
    listener_ = model_->Subscribe([this](unsigned changes) { FollowModel(changes); });
    // Return, Enter and Escape act on the table's cells; the dialog leaves them to it.
    setProperty("wantsAllKeys", true);
    InstallChannelTableAccessibility();
}

CChannelTable::~CChannelTable() { model_->Unsubscribe(listener_); }

// --- the model shown ---

const ChannelConfig& CChannelTable::channels() const { return model_->channels(); }
const ChannelCameras& CChannelTable::cameras() const { return model_->cameras(); }

bool CChannelTable::ChannelRecords(int row) const {
    if (row < 1 || row > ChannelConfig::kMaxChannels) return true;
    return channels().record[static_cast<std::size_t>(row - 1)] != 0;
}

bool CChannelTable::IsRowEnabled(int row) const { return ChannelRecords(row); }

// Header captions keep clear of the row's edges, more so in the narrow-captioned columns.
int CChannelTable::FixedCellTextInset(int col) const {
    if (col == ColumnChannel) return 15;
    if (col >= ColumnQuality && col <= ColumnResolution) return 10;
    return 3;
}

void CChannelTable::FollowModel(unsigned changes) {
    if (!(changes & (durnell_model::ChangeTable | durnell_model::ChangeLanguage))) return;
    try {
        BuildChannelTable();
    } catch (const std::bad_alloc&) {
        ShowMessageBox(this, "Out of memory.", "", MessageIcon::Error);
    }
}

// --- building ---

void CChannelTable::BuildChannelTable() {
    const int channelCount = model_->Channels();
    SetNvrLayout(model_->isNvr());
    editable = true;
    textBackColour = RGB(255, 255, 224);

    SetRowCount(channelCount + 1);
    SetColumnCount(ChannelColumnCount);
    SetFixedRowCount(1);

    for (int c = 0; c < ChannelColumnCount; ++c) {
        SetItemFormat(0, c, kHeaderFormat);
        SetItemText(0, c, model_->CellText(0, c));
    }
    for (int row = 1; row <= channelCount; ++row)
        for (int c = 0; c < ChannelColumnCount; ++c) {
            SetItemFormat(row, c, kChannelCellFormat);
            SetItemText(row, c, model_->CellText(row, c));
        }

    ApplyLayoutWidths();
    SetRowHeight(0, kHeaderRowHeight);
    for (int row = 1; row <= channelCount; ++row) SetRowHeight(row, kChannelRowHeight);
    // The key cell starts again on the first channel when the rows or columns under it are gone.
    if (keyCell_.row > channelCount || !IsValidCell(keyCell_) || !HasWidth(keyCell_.col)) keyCell_ = CCellID{};
    RedrawWholeGrid();
}

bool CChannelTable::ApplyLayoutWidth(int col) {
    if (col < 0 || col >= GetColumnCount()) return false;
    const auto& widths = LayoutWidths(nvrLayout_);
    // A column beyond the layout keeps its width.
    if (col < static_cast<int>(widths.size())) SetColumnWidth(col, widths[static_cast<std::size_t>(col)]);
    return true;
}

void CChannelTable::ApplyLayoutWidths() {
    for (int c = 0; c < GetColumnCount(); ++c) ApplyLayoutWidth(c);
}

// --- presses ---

// The model answers for the cell (AcceptsPress); a cell this table lacks takes nothing.
bool CChannelTable::AcceptsPress(const CCellID& cell) const {
    return IsValidCell(cell) && model_->AcceptsPress(cell.row, cell.col);
}

void CChannelTable::OnLButtonDown(CPoint point) {
    const CCellID cell = CellFromPoint(point, true);
    if (AcceptsPress(cell)) {
        PlaceKeyCell(cell);  // the keys go on from the pressed cell
        CGridCtrl::OnLButtonDown(point);
        return;
    }
    // A refused press still names the cell its release is told about.
    clickCell_ = cell;
}
