#pragma once
#include <QDialog>
#include <optional>

#include "camera_estimate.h"

class QComboBox;
class QLabel;

// "Estimate from Camera…": the camera's megapixels, codec and scene, with the estimate they give,
// the range from a quiet to a busy scene and the note when the recorder's limit cuts it. OK takes
// the camera; the channel table sets the estimate as the bitrate.
class CCameraDlg : public QDialog {
    Q_OBJECT
public:
    // channel 0: every channel.
    CCameraDlg(const std::optional<CameraModel>& current, int videoStandard, int channel, QWidget* parent = nullptr);

    CameraModel camera() const;
    QComboBox* megapixelsList() const { return megapixels_; }
    QComboBox* codecList() const { return codec_; }
    QComboBox* sceneList() const { return scene_; }
    QLabel* estimateLabel() const { return estimate_; }
    QLabel* rangeLabel() const { return range_; }
    QLabel* noteLabel() const { return note_; }

private:
    void ShowEstimate();

    int videoStandard_;
    QComboBox* megapixels_;
    QComboBox* codec_;
    QComboBox* scene_;
    QLabel* estimate_;
    QLabel* range_;
    QLabel* note_;
};
