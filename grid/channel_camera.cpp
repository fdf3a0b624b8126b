// The NVR bitrate estimated from a camera: the bitrate cell's menu and the question for the camera,
// whose answer goes to the model.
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
    pressOffersMenu_ = false;  // a double click types the value, as it always has
    OnRButtonDown(point);
    pressOffersMenu_ = true;
}

void CChannelTable::OfferBitrateMenu(const QPoint& globalPos) {
    if (popupMenu_) std::exchange(popupMenu_, nullptr)->deleteLater();
    popupMenu_ = new QMenu(this);
    for (const auto& [command, key] : {std::pair{ID_BITRATE_TYPE, "CALCUL_CAMERA_MENU_TYPE"},
                                       std::pair{ID_BITRATE_CAMERA, "CALCUL_CAMERA_MENU_ESTIMATE"}})
        popupMenu_->addAction(ToQString(model().Text(key)))->setData(command);
    const int command = TrackPopupMenu(globalPos);
    if (command == ID_BITRATE_TYPE) BeginCellEdit(GetFocusCell().row, GetFocusCell().col, VK_LBUTTON);
    if (command == ID_BITRATE_CAMERA) AskCamera();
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
    const std::vector<int>& rows = answer->rows.empty() ? question.rows : answer->rows;
    if (!model().SetCamera(rows, answer->camera)) return;
    for (int row : rows) SetCellModified(true, row, ColumnBitrate);
}
