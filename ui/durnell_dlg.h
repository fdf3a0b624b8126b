#pragma once
#include <QDialog>
#include <QIcon>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "camera_estimate.h"
#include "disk_array.h"
#include "retention_plan.h"
#include "retention_ways.h"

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
struct ChannelConfig;
namespace durnell_setup {
struct SetupFile;
struct SetupError;
}  // namespace durnell_setup
class QPrinter;
struct ReportData;

// The calculator's main window: the channel table above, the inputs, the result and three buttons below
// (the original client area), with a menu bar above them and a status line below.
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

    // The setup of the window: the file it was last opened from or saved to (empty path when
    // none), and the free texts that go into the file and onto the report.
    struct OpenSetup {
        std::string path, site, notes, customer;
    };
    const OpenSetup& openSetup() const { return openSetup_; }
    // The setup-file commands below, with their dialogs and drag and drop, are in setup_actions.cpp.
    // Open and save a setup file; false, after a warning that names the file and the problem, when
    // it cannot be done. A file that cannot be opened leaves the window as it was.
    bool OpenSetupFile(const QString& path);
    bool SaveSetupFile(const QString& path);
    // The menus' commands. Open asks first about unsaved changes, then for a file; Save writes to
    // the open file without a dialog (Save As when there is none); Save As asks for a file. Each
    // answers whether the setup was saved.
    void OnOpenSetup();
    bool OnSaveSetup();
    bool OnSaveSetupAs();
    // "Site…": the site, customer and notes of the setup.
    void OnSite();
    // Tests choose the file instead of a person: the chooser gets the dialog's kind and start folder
    // and answers a path (empty for Cancel). An empty function restores the real dialogs. Answers
    // the chooser it replaces.
    enum class FileDialogKind { Open, Save };
    using FileDialogChooserHook = std::function<QString(FileDialogKind, const QString&)>;
    static FileDialogChooserHook SetFileDialogChooserForTesting(FileDialogChooserHook chooser);

    // Whether the setup differs from what was last opened or saved (a fresh window's setup counts
    // as saved): the title starts with "*", and closing asks.
    bool isModified() const { return modified_; }
    // Whether the result field shows a result of inputs that have changed since Calculate.
    bool isResultStale() const { return resultStale_; }
    // Tests answer the question about unsaved changes instead of a person; an empty function
    // restores the real question. Answers the function it replaces.
    enum class UnsavedAnswer { Save, Discard, Cancel };
    using UnsavedChangesHook = std::function<UnsavedAnswer(const QString& question)>;
    static UnsavedChangesHook SetUnsavedChangesQuestionForTesting(UnsavedChangesHook hook);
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
    // The array the disks make as the window holds it; plain disks without one.
    DiskArray CurrentArray() const;
    // Sets the level and the spares as a person would choose them.
    void SetArray(const DiskArray& array);

    void OnCalculate();
    void OnReset();
    void OnVideoStandardChange();
    void OnAbout();
    // Opens the plan dialog over the current setup; its Apply fills the disk fields and calculates.
    void OnPlanRetention();
    // The target of the last plan applied; the report draws its chart for the setup of the moment.
    const std::optional<RetentionTarget>& plannedTarget() const { return plannedTarget_; }
    // The ways to that target from the setup the plan started from; the report lists them.
    const std::optional<std::array<Way, kWayKnobCount>>& plannedWays() const { return plannedWays_; }
    // Makes a way's change as if by hand (the table's cells, or the disk fields) and calculates.
    void ApplyWayToWindow(const Way& way);
    // "Compare with Setup…": a file beside the window's setup; its button opens it as Open does.
    void OnCompareSetup();
    bool CompareWithSetupFile(const QString& path);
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
                                                  int& modelIndex, ChannelCameras* cameras = nullptr) const;
    QString ChooseSetupFile(FileDialogKind kind);
    void SetupWarning(bool saving, const QString& path, const durnell_setup::SetupError& error);
    void UpdateTitle();
    bool RunReportCommand(int command);
    void BuildMenuBar();
    void RunCommand(int command);
    // Keys the window takes before its controls: Shift+F10 as the Menu key.
    bool OpenContextMenuByKey(QObject* target, QEvent* event);
    // A shortcut of the menu bar is the menu's, not the focused field's.
    bool KeepMenuShortcut(QObject* target, QEvent* event) const;
    // The setup as a file would hold it; without the free texts, what the calculation reads.
    std::string SetupTextOfWindow(bool withFreeTexts) const;
    // After any change of the inputs: the title's mark, the result's mark and the status line.
    void InputsChanged();
    void ShowResultState();
    // Saved, discarded or nothing to lose: true; cancelled (or the save failed): false.
    bool MayDiscardChanges();
    UnsavedAnswer AskAboutUnsavedChanges();
    // A plan belongs to the setup it was made for: any other setup forgets it.
    void ForgetPlan();
    bool ShowChannelToolTip(QObject* watched, QEvent* event);
    void SetResultToolTip(std::int64_t capacity, int disks, const DiskArray& array);
    QWidget* BuildArrayRow();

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
    QIcon icon_;
    bool centred_ = false;
    QString baseTitle_;   // the title without a file's name
    QString lastFolder_;  // of the last setup file opened or saved in this run
    OpenSetup openSetup_;
    std::optional<RetentionTarget> plannedTarget_;
    std::optional<std::array<Way, kWayKnobCount>> plannedWays_;
    std::string savedSetup_;                        // SetupTextOfWindow(true) when last opened or saved
    std::optional<std::string> calculatedInputs_;   // SetupTextOfWindow(false) of the result shown
    EmptyReason resultReason_ = EmptyReason::None;  // why that result is empty
    QString resultRule_;                            // the rule an array breaks, when that is why
    bool modified_ = false;
    bool resultStale_ = false;
    std::map<int, QWidget*> controls_;
};
