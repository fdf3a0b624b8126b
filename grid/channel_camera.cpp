// The typed cells' menus (the NVR bitrate estimated from a camera, the hours' share recorded on
// motion) and the questions they ask, whose answers go to the model.
#include <QAction>
#include <QMenu>
#include <string>
#include <utility>
#include <vector>

#include "app_text.h"
#include "calculator_model.h"
#include "channel_table.h"
#include "inplace_edit.h"
#include "menus.h"
#include "qt_text.h"

void CChannelTable::OnLButtonDblClk(CPoint point) {
    // OnRButtonDown reads the flag for the bitrate and hours columns only; a double click
    // elsewhere still opens the menu. The flag must be set back afterwards, or the next right
    // press would open the editor too.
    pressOffersMenu_ = false;  // a double click types the value, as it always has
    OnRButtonDown(point);
    pressOffersMenu_ = true;
}

// Runs from within OnRButtonDown, after the clicked cell, the focus cell and editAllChannels are
// set; the editor opened here depends on all three.
void CChannelTable::OfferTypedMenu(const QPoint& globalPos) {
    const durnell_model::CellMenu menu = model().TypedCellMenu(clickCell_.row, clickCell_.col);
    if (menu.entries.empty()) {
        BeginCellEdit(GetFocusCell().row, GetFocusCell().col, VK_LBUTTON);
        return;
    }
    if (popupMenu_) std::exchange(popupMenu_, nullptr)->deleteLater();
    popupMenu_ = new QMenu(this);
    for (const durnell_model::MenuEntry& entry : menu.entries)
        popupMenu_->addAction(ToQString(entry.label))->setData(entry.command);
    // A menu closed without a choice gives 0 and changes nothing.
    switch (TrackPopupMenu(globalPos)) {
        case ID_BITRATE_TYPE:
        case ID_HOURS_TYPE:
            BeginCellEdit(GetFocusCell().row, GetFocusCell().col, VK_LBUTTON);
            break;
        case ID_BITRATE_CAMERA:
            AskCamera();
            break;
        case ID_HOURS_MOTION:
            AskMotion();
            break;
        default:
            break;
    }
}

void CChannelTable::AskMotion() {
    MotionQuestion question;
    question.rows = model().TargetRows(clickCell_.row);
    if (question.rows.empty() || !motionAsker_) return;
    question.channel = clickCell_.row == 0 ? 0 : clickCell_.row;
    // When the model has no shared value for the target rows, the question starts at
    // kMaxMotionShare.
    question.current = model().SharedMotion(clickCell_.row).value_or(kMaxMotionShare);
    const std::optional<int> share = motionAsker_(question);
    // The cells are marked as modified only after an answer that the model accepted; a cancelled
    // question leaves them alone.
    if (!share || !model().SetMotion(clickCell_.row, *share)) return;
    for (int row : question.rows) SetCellModified(true, row, ColumnHours);
}

void CChannelTable::AskCamera() {
    CameraQuestion question;
    question.rows = model().TargetRows(clickCell_.row);
    if (question.rows.empty() || !cameraAsker_) return;
    question.videoStandard = model().videoStandard();
    question.channel = clickCell_.row == 0 ? 0 : clickCell_.row;
    question.channelCount = model().Channels();
    question.current = model().StartingCamera(question.rows);
    const std::optional<CameraAnswer> answer = cameraAsker_(question);
    if (!answer) return;
    // The answer may name its own rows, for instance more channels than were clicked; an empty
    // list means the rows asked about. The marks below follow the same choice.
    const std::vector<int>& rows = answer->rows.empty() ? question.rows : answer->rows;
    if (!model().SetCamera(rows, answer->camera)) return;
    for (int row : rows) SetCellModified(true, row, ColumnBitrate);
}
