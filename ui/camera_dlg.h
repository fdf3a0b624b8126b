#pragma once
#include <QDialog>
#include <optional>
#include <vector>

#include "camera_estimate.h"

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

// "Estimate from Camera…": the camera's megapixels, codec and scene, with the estimate they give,
// the range from a quiet to a busy scene and the note when the recorder's limit cuts it, and the
// channels to give it. OK takes the camera; the channel table sets the estimate as the bitrate.
class CCameraDlg : public QDialog {
    Q_OBJECT
public:
    // Starts at current (2 MP, H.264, a normal scene without one). channel 0: every channel. With
    // more than one channel the dialog lists them (channelCount) with those of rows chosen (the
    // pressed channel, or every channel, without rows): any of them can be chosen together.
    CCameraDlg(const std::optional<CameraModel>& current, int videoStandard, int channel, QWidget* parent = nullptr,
               int channelCount = 0, const std::vector<int>& rows = {});

    CameraModel camera() const;
    // The channels chosen in the list, from 1, in order; empty without a list.
    std::vector<int> channels() const;
    QListWidget* channelList() const { return channels_; }
    QPushButton* okButton() const { return ok_; }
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
    QListWidget* channels_ = nullptr;
    QPushButton* ok_ = nullptr;
};
