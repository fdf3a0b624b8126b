#pragma once
#include <QDialog>

class QLabel;
class QPushButton;

// The About box: icon, comment, version line and legal notice from the version information.
class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent = nullptr);

    QLabel* commentsLabel() const { return comments_; }
    QLabel* versionLabel() const { return version_; }
    QLabel* copyrightLabel() const { return copyright_; }
    QPushButton* okButton() const { return ok_; }

    // Shown where the version information lacks a string.
    static constexpr const char* kCommentsPlaceholder = "Recording time calculator";
    static constexpr const char* kVersionPlaceholder = "Ver. 1.0";
    static constexpr const char* kCopyrightPlaceholder = "Copyright (C)";

private:
    void OnInitDialog();
    void SetVersionTexts();

    QLabel* comments_ = nullptr;
    QLabel* version_ = nullptr;
    QLabel* copyright_ = nullptr;
    QPushButton* ok_ = nullptr;
};
