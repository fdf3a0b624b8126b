// The NVR bitrate estimated from a camera: the bitrate cell's menu, the camera kept beside each
// channel, and its estimate kept as the channel's bitrate.
#include <QAction>
#include <QMenu>
#include <string>
#include <utility>
#include <vector>

#include "app_text.h"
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
        popupMenu_->addAction(ToQString(LangText(key)))->setData(command);
    const int command = TrackPopupMenu(globalPos);
    if (command == ID_BITRATE_TYPE) BeginCellEdit(GetFocusCell().row, GetFocusCell().col, VK_LBUTTON);
    if (command == ID_BITRATE_CAMERA) AskCamera();
}

void CChannelTable::AskCamera() {
    const std::vector<int> rows = TargetRows();
    if (rows.empty() || !cameraAsker_) return;
    CameraQuestion question;
    question.videoStandard = channels_.videoStandard;
    question.channel = clickCell_.row == 0 ? 0 : rows.front();
    // The dialog starts from the camera the channels share.
    question.current = cameras_[static_cast<std::size_t>(rows.front() - 1)];
    for (int row : rows)
        if (cameras_[static_cast<std::size_t>(row - 1)] != question.current) question.current.reset();
    if (const std::optional<CameraModel> camera = cameraAsker_(question)) ApplyCamera(*camera);
}

void CChannelTable::ApplyCamera(const CameraModel& camera) {
    const int kbps = EstimateCameraBitrate(camera, channels_.videoStandard).kbps;
    for (int row : TargetRows()) {
        const auto i = static_cast<std::size_t>(row - 1);
        cameras_[i] = camera;
        channels_.bitrate[i] = kbps;
        SetCellModified(true, row, ColumnBitrate);
        SetItemText(row, ColumnBitrate, std::to_string(kbps));
    }
    RedrawWholeGrid();
    emit ChannelsEdited();
}

void CChannelTable::SetCameras(const ChannelCameras& cameras) {
    cameras_ = cameras;
    UpdateCameraEstimates();
}

void CChannelTable::UpdateCameraEstimates() {
    ApplyCameraEstimates(channels_, cameras_);
    for (int row : ChannelRows())
        if (cameras_[static_cast<std::size_t>(row - 1)])
            SetItemText(row, ColumnBitrate, std::to_string(channels_.bitrate[static_cast<std::size_t>(row - 1)]));
    RedrawWholeGrid();
}
