/*
 * Hosts the channel table and answers for its type, channel count, standard and setup straight
 * from the model, of which it keeps no copy. While it lives it listens to the model and clears the
 * selection when the table is rebuilt.
 */
#include "calculator_setup.h"

#include <new>

#include "calculator_model.h"
#include "channel_table.h"
#include "qt_message_box.h"
#include "resource_ids.h"
#include "wintypes.h"

CCalculator_Setup::CCalculator_Setup(durnell_model::CalculatorModel& model, QWidget* parent)
    : QWidget(parent), model_(model), grid_(new CChannelTable(this, &model)) {
    setObjectName(QStringLiteral("CCalculator_Setup"));
    listener_ = model_.Subscribe([this](unsigned changes) {
        if (changes & durnell_model::ChangeRebuilt) ClearCellSelection();
    });
}

// The listener captures this, so it must not outlast the panel.
CCalculator_Setup::~CCalculator_Setup() { model_.Unsubscribe(listener_); }

int CCalculator_Setup::modelType() const { return model_.modelType(); }
int CCalculator_Setup::channelCount() const { return model_.channelCount(); }
bool CCalculator_Setup::videoStandard() const { return model_.videoStandard() == StandardPal; }

void CCalculator_Setup::ClearCellSelection() {
    // Masks out the one bit, so a cell's other state bits stay as they are.
    for (int r = 0; r < grid_->GetRowCount(); ++r)
        for (int c = 0; c < grid_->GetColumnCount(); ++c)
            grid_->SetItemState(r, c, grid_->GetItemState(r, c) & ~CellSelected);
    update();
    grid_->update();  // the cells show the cleared selection at once
}

int CCalculator_Setup::InitChannelTable() {
    ClearCellSelection();
    // Later calls reuse the window and build the table anew.
    if (!grid_->HasWindow()) grid_->Create(CRect{0, 0, width(), height()}, this, IDC_GRID);
    try {
        grid_->BuildChannelTable();
    } catch (const std::bad_alloc&) {
        ShowMessageBox(this, "Out of memory.", "", MessageIcon::Error);
        return E_FAIL;
    }
    return 0;
}

RecordingSetup CCalculator_Setup::CurrentSetup() const { return model_.Setup(); }

std::string CCalculator_Setup::FormatRecordingTime(std::int64_t totalCapacity, int disks) {
    // Without the leading :: the name would mean this method, which takes two arguments.
    std::string text = ::FormatRecordingTime(CurrentSetup(), totalCapacity, disks, model_.Words());
    update();
    return text;
}
