#pragma once
#include <QDialog>
#include <QIcon>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "disk_array.h"
#include "setup_file_commands.h"
#include "window_report_commands.h"

class QComboBox;
class QLineEdit;
class QLabel;
class QPushButton;
class QGroupBox;
class QSpinBox;
class QMenu;
class QMenuBar;
class QAction;
class QDragEnterEvent;
class QDropEvent;
class CCalculator_Setup;
class CompareCommand;
class FigureTooltips;
class PlanCommand;
struct ReportData;
namespace durnell_model {
class CalculatorModel;
}

// The calculator's main window: the channel table above, the inputs, the result and three buttons below
// (the original client area), with a menu bar above them and a status line below. It lays out and
// wires: everything it shows comes from its model, every edit goes to it, and the commands of the
// menus live in classes of their own (setup files, report, compare, plan, the figures' tooltips).
class CDurnellDlg : public QDialog {
    Q_OBJECT
public:
    explicit CDurnellDlg(QWidget* parent = nullptr);
    ~CDurnellDlg() override;

    // A control by its identifier; nullptr for an unknown one.
    QWidget* GetDlgItem(int id) const;
    CCalculator_Setup* setupPanel() const { return panel_; }
    int oemMode() const { return oemMode_; }
    // The calculator the window shows.
    durnell_model::CalculatorModel& model() const { return *model_; }

    // Reads the OEM option from the language folder beside the executable (another folder in
    // tests); answers the folder it replaces.
    static std::string SetExecutableFolderForTesting(std::string folder);
    // Tests choose from the window menu instead of a person: the chooser gets the built menu and
    // answers the chosen command id (0 for none). An empty function restores the real menu.
    // Answers the chooser it replaces.
    using WindowMenuChooser = std::function<int(QMenu&)>;
    static WindowMenuChooser SetWindowMenuChooserForTesting(WindowMenuChooser chooser);
    // Tests answer the report's and the figures' file dialog (an empty name cancels) and the print
    // dialog (false cancels; the printer may be pointed at a file), the setup file dialogs and the
    // question about unsaved changes. Empty functions restore the real dialogs. Each answers the
    // function it replaces.
    using ReportFileChooserHook = WindowReportCommands::FileChooserHook;
    using PrintDialogHook = WindowReportCommands::PrintDialogHook;
    static ReportFileChooserHook SetReportFileChooserForTesting(ReportFileChooserHook chooser);
    static PrintDialogHook SetPrintDialogForTesting(PrintDialogHook dialog);
    using FileDialogKind = SetupFileCommands::FileDialogKind;
    using FileDialogChooserHook = SetupFileCommands::FileDialogChooserHook;
    static FileDialogChooserHook SetFileDialogChooserForTesting(FileDialogChooserHook chooser);
    using UnsavedAnswer = SetupFileCommands::UnsavedAnswer;
    using UnsavedChangesHook = SetupFileCommands::UnsavedChangesHook;
    static UnsavedChangesHook SetUnsavedChangesQuestionForTesting(UnsavedChangesHook hook);

    // The setup of the window: the file it was last opened from or saved to (empty path when
    // none), and the free texts that go into the file and onto the report.
    struct OpenSetup {
        std::string path, site, notes, customer;
    };
    OpenSetup openSetup() const;
    // The setup-file commands (setup_file_commands.h): a file that cannot be opened or saved is a
    // warning that names it, and leaves the window as it was.
    bool OpenSetupFile(const QString& path) { return files_->Open(path); }
    bool SaveSetupFile(const QString& path) { return files_->Save(path); }
    void OnOpenSetup() { files_->OnOpen(); }
    bool OnSaveSetup() { return files_->OnSave(); }
    bool OnSaveSetupAs() { return files_->OnSaveAs(); }
    void OnSite() { files_->OnSite(); }

    // Whether the setup differs from what was last opened or saved (the title starts with "*",
    // and closing asks), and whether the result field shows a result of inputs that have changed.
    bool isModified() const;
    bool isResultStale() const;
    // Close, the close box and Quit: after the question about unsaved changes, when there are any.
    void reject() override;

    QMenuBar* menuBar() const { return menuBar_; }
    // The menu bar's action of a command (res/window_menus.h); nullptr for an unknown one.
    QAction* CommandAction(int command) const;
    // The original client area: every original control, where the original puts it.
    QWidget* clientArea() const { return clientArea_; }
    // Under the original controls: why the result is empty, or that it is no longer current.
    QLabel* statusLine() const { return statusLine_; }
    // The disk array under the original controls: its level and hot spares.
    QComboBox* arrayLevelList() const { return arrayLevelList_; }
    QSpinBox* sparesBox() const { return sparesBox_; }
    // The array the disks make; plain disks without one.
    DiskArray CurrentArray() const;
    // Sets the level and the spares as a person would choose them.
    void SetArray(const DiskArray& array);
    // The recorder's limits under the array: empty fields for limits not given.
    QLineEdit* baysField() const { return baysField_; }
    QLineEdit* maxDiskField() const { return maxDiskField_; }
    QLineEdit* incomingField() const { return incomingField_; }
    void SetLimits(const RecorderLimits& limits);

    void OnCalculate();
    void OnReset();
    void OnAbout();
    void OnPlanRetention();
    void OnCompareSetup();
    // Tools > Check at Handover…: what the recorder measured, against the calculation.
    void OnHandoverCheck();
    bool CompareWithSetupFile(const QString& path);
    void OnExportReport() { report_->OnExport(); }
    void OnPrintReport() { report_->OnPrint(); }
    void OnExportCsv() { report_->OnExportCsv(); }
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
    void SetTitleFromVersion();
    void SetAccessibleNames();
    bool PreTranslateMessage(QObject* target, QEvent* event);
    static std::string ExecutableFolder();
    void BuildMenuBar();
    QWidget* BuildArrayRow();
    QWidget* BuildLimitsRow();
    void ShowLimits();
    void RunCommand(int command);
    // Keys the window takes before its controls: Shift+F10 as the Menu key.
    bool OpenContextMenuByKey(QObject* target, QEvent* event);
    // A shortcut of the menu bar is the menu's, not the focused field's.
    bool KeepMenuShortcut(QObject* target, QEvent* event) const;
    // After every change of the model: what the window shows of it.
    void ShowModel(unsigned changes);
    void ShowChoices();
    void ShowInputs();
    void ShowResult();
    void UpdateTitle();

    std::unique_ptr<durnell_model::CalculatorModel> model_;
    int modelListener_ = 0;
    SetupFileCommands* files_ = nullptr;
    WindowReportCommands* report_ = nullptr;
    std::unique_ptr<PlanCommand> plan_;
    std::unique_ptr<CompareCommand> compare_;
    FigureTooltips* tooltips_ = nullptr;

    int oemMode_ = 0;
    QMenuBar* menuBar_ = nullptr;
    QWidget* clientArea_ = nullptr;
    QLabel* statusLine_ = nullptr;
    std::map<int, QAction*> commandActions_;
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
    QWidget* arrayRow_ = nullptr;
    QLabel* arrayLevelLabel_ = nullptr;
    QComboBox* arrayLevelList_ = nullptr;
    QLabel* sparesLabel_ = nullptr;
    QSpinBox* sparesBox_ = nullptr;
    QWidget* limitsRow_ = nullptr;
    QLineEdit* baysField_ = nullptr;
    QLineEdit* maxDiskField_ = nullptr;
    QLineEdit* incomingField_ = nullptr;
    QIcon icon_;
    bool centred_ = false;
    QString baseTitle_;  // the title without a file's name
    std::map<int, QWidget*> controls_;
};
