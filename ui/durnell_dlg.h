#pragma once
#include <QDialog>
#include <QIcon>
#include <functional>
#include <map>
#include <string>

class QComboBox;
class QLineEdit;
class QLabel;
class QPushButton;
class QGroupBox;
class QMenu;
class CCalculator_Setup;

// The calculator's main window: the channel table above, the inputs, the result and three buttons below.
class CDurnellDlg : public QDialog {
    Q_OBJECT
public:
    explicit CDurnellDlg(QWidget* parent = nullptr);
    ~CDurnellDlg() override;

    // A control by its identifier; nullptr for an unknown one.
    QWidget* GetDlgItem(int id) const;
    CCalculator_Setup* setupPanel() const { return panel_; }
    int oemMode() const { return OemMode; }

    // Reads the OEM option from the language folder beside the executable (another folder in tests).
    static void SetExecutableFolderForTesting(const std::string& folder);
    // Tests choose from the window menu instead of a person: the chooser gets the built menu and
    // answers the chosen command id (0 for none). An empty function restores the real menu.
    static void SetWindowMenuChooserForTesting(std::function<int(QMenu&)> chooser);

    void OnCalculate();
    void OnReset();
    void OnVideoStandardChange();
    void OnAbout();
    void ShowWindowMenu(const QPoint& globalPos);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void OnInitDialog();
    void ReadOemMode();
    void InitControls();
    void FillModelTypeList();
    int SelectedModelType() const;
    int SelectedChannelCount() const;
    void SetTitleFromVersion();
    void DoDataExchange();
    bool PreTranslateMessage(QObject* target, QEvent* event);
    static std::string ExecutableFolder();

    int OemMode = 0;
    CCalculator_Setup* panel_ = nullptr;
    QLabel* unitLabel_ = nullptr;
    QPushButton* calculateButton_ = nullptr;
    QLineEdit* resultField_ = nullptr;
    QPushButton* closeButton_ = nullptr;
    QLabel* videoStandardLabel_ = nullptr;
    QComboBox* videoStandardList_ = nullptr;
    QComboBox* modelTypeList_ = nullptr;
    QComboBox* channelCountList_ = nullptr;
    QPushButton* resetButton_ = nullptr;
    QLabel* modelTypeLabel_ = nullptr;
    QLabel* resultLabel_ = nullptr;
    QLabel* diskLabel_ = nullptr;
    QLineEdit* capacityField_ = nullptr;
    QGroupBox* inputFrame_ = nullptr;
    QLabel* channelCountLabel_ = nullptr;
    QLineEdit* diskCountField_ = nullptr;
    int diskCount_ = 0;
    QIcon icon_;
    bool centred_ = false;
    std::map<int, QWidget*> controls_;
};
