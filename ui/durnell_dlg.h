#pragma once
#include <QDialog>
#include <QIcon>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "retention_plan.h"

class QComboBox;
class QLineEdit;
class QLabel;
class QPushButton;
class QGroupBox;
class QMenu;
class QDragEnterEvent;
class QDropEvent;
class CCalculator_Setup;
struct ChannelConfig;
namespace durnell_setup {
struct SetupFile;
struct SetupError;
}  // namespace durnell_setup
class QPrinter;
struct ReportData;

// The calculator's main window: the channel table above, the inputs, the result and three buttons below.
class CDurnellDlg : public QDialog {
    Q_OBJECT
public:
    explicit CDurnellDlg(QWidget* parent = nullptr);
    ~CDurnellDlg() override;

    // A control by its identifier; nullptr for an unknown one.
    QWidget* GetDlgItem(int id) const;
    CCalculator_Setup* setupPanel() const { return panel_; }
    int oemMode() const { return oemMode_; }

    // Reads the OEM option from the language folder beside the executable (another folder in
    // tests); answers the folder it replaces.
    static std::string SetExecutableFolderForTesting(std::string folder);
    // Tests choose from the window menu instead of a person: the chooser gets the built menu and
    // answers the chosen command id (0 for none). An empty function restores the real menu.
    // Answers the chooser it replaces.
    using WindowMenuChooser = std::function<int(QMenu&)>;
    static WindowMenuChooser SetWindowMenuChooserForTesting(WindowMenuChooser chooser);
    // Tests answer the report's file dialog (an empty name cancels) and the print dialog (false
    // cancels; the printer may be pointed at a file). Empty functions restore the real dialogs.
    // Each answers the function it replaces.
    using ReportFileChooserHook = std::function<QString()>;
    using PrintDialogHook = std::function<bool(QPrinter&)>;
    static ReportFileChooserHook SetReportFileChooserForTesting(ReportFileChooserHook chooser);
    static PrintDialogHook SetPrintDialogForTesting(PrintDialogHook dialog);

    // The setup file open in the window (empty path when none is): the report prints its site
    // and notes.
    struct OpenSetup {
        std::string path, site, notes;
    };
    const OpenSetup& openSetup() const { return openSetup_; }
    // Open and save a setup file; false, after a warning that names the file and the problem, when
    // it cannot be done. A file that cannot be opened leaves the window as it was.
    bool OpenSetupFile(const QString& path);
    bool SaveSetupFile(const QString& path);
    // The window menu's commands: a file dialog, then the above.
    void OnOpenSetup();
    void OnSaveSetup();
    // Tests choose the file instead of a person: the chooser gets the dialog's kind and start folder
    // and answers a path (empty for Cancel). An empty function restores the real dialogs. Answers
    // the chooser it replaces.
    enum class FileDialogKind { Open, Save };
    using FileDialogChooserHook = std::function<QString(FileDialogKind, const QString&)>;
    static FileDialogChooserHook SetFileDialogChooserForTesting(FileDialogChooserHook chooser);

    void OnCalculate();
    void OnReset();
    void OnVideoStandardChange();
    void OnAbout();
    // Opens the plan dialog over the current setup; its Apply fills the disk fields and calculates.
    void OnPlanRetention();
    // The target of the last plan applied; the report draws its chart for the setup of the moment.
    const std::optional<RetentionTarget>& plannedTarget() const { return plannedTarget_; }
    void OnExportReport();
    void OnPrintReport();
    // The report of the setup as the window holds it now.
    ReportData CurrentReport() const;
    void ShowWindowMenu(const QPoint& globalPos);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void OnInitDialog();
    void ReadOemMode();
    void InitControls();
    void FillModelTypeList();
    int SelectedModelType() const;
    int SelectedChannelCount() const;
    void SetTitleFromVersion();
    void SetAccessibleNames();
    bool PreTranslateMessage(QObject* target, QEvent* event);
    static std::string ExecutableFolder();
    durnell_setup::SetupError CheckSetupForWindow(const durnell_setup::SetupFile& setup, ChannelConfig& values,
                                                  int& modelIndex) const;
    QString ChooseSetupFile(FileDialogKind kind);
    void SetupWarning(bool saving, const QString& path, const durnell_setup::SetupError& error);
    void UpdateTitle();
    void AddReportItems(QMenu& menu);
    bool RunReportCommand(int command);
    bool ShowChannelToolTip(QObject* watched, QEvent* event);
    void SetResultToolTip(std::int64_t totalCapacity, int disks);

    int oemMode_ = 0;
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
    QIcon icon_;
    bool centred_ = false;
    QString baseTitle_;   // the title without a file's name
    QString lastFolder_;  // of the last setup file opened or saved in this run
    OpenSetup openSetup_;
    std::optional<RetentionTarget> plannedTarget_;
    std::map<int, QWidget*> controls_;
};
