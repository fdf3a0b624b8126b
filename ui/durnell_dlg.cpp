#include "durnell_dlg.h"

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QSettings>
#include <QShortcut>
#include <QSignalBlocker>
#include <QUrl>
#include <utility>

#include "about_dlg.h"
#include "app_text.h"
#include "bitrate_table.h"
#include "calculator_setup.h"
#include "channel_config.h"
#include "channel_table.h"
#include "dialog_layout.h"
#include "dlg_int.h"
#include "language_select.h"
#include "paths.h"
#include "qt_message_box.h"
#include "qt_text.h"
#include "resource_ids.h"
#include "retention_plan_dlg.h"
#include "setup_file.h"
#include "version_info.h"

namespace {
std::string& ExecutableFolderOverride() {
    static std::string folder;
    return folder;
}
CDurnellDlg::WindowMenuChooser& WindowMenuChooserHook() {
    static CDurnellDlg::WindowMenuChooser chooser;
    return chooser;
}
std::function<QString(CDurnellDlg::FileDialogKind, const QString&)>& FileDialogChooser() {
    static std::function<QString(CDurnellDlg::FileDialogKind, const QString&)> chooser;
    return chooser;
}

// A CALCUL_SETUP_ text; a language file without it gives the English one.
std::string SetupWords(const char* key) {
    std::string text = LangText(key);
    return text.empty() ? durnell_setup::EnglishSetupText(key) : text;
}

constexpr const char* kSetupSuffix = "durnell";

// Qt's file dialog keeps its history and view in the user's QtProject settings file when it
// closes. The program writes only what the user saves, so the user's settings files are looked for
// in a place that can never exist, a folder inside the executable file: read as empty, never written.
void KeepQtSettingsOffDisk() {
    static const bool done = [] {
        const QString nowhere = QCoreApplication::applicationFilePath() + QStringLiteral("/no-settings");
        for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
            QSettings::setPath(format, QSettings::UserScope, nowhere);
        return true;
    }();
    (void)done;
}

bool IsSetupFileUrl(const QUrl& url) {
    return url.isLocalFile() && QFileInfo(url.toLocalFile()).suffix().compare(kSetupSuffix, Qt::CaseInsensitive) == 0;
}
}  // namespace

CDurnellDlg::FileDialogChooserHook CDurnellDlg::SetFileDialogChooserForTesting(FileDialogChooserHook chooser) {
    return std::exchange(FileDialogChooser(), std::move(chooser));
}

CDurnellDlg::WindowMenuChooser CDurnellDlg::SetWindowMenuChooserForTesting(WindowMenuChooser chooser) {
    return std::exchange(WindowMenuChooserHook(), std::move(chooser));
}

std::string CDurnellDlg::SetExecutableFolderForTesting(std::string folder) {
    return std::exchange(ExecutableFolderOverride(), std::move(folder));
}

std::string CDurnellDlg::ExecutableFolder() {
    return ExecutableFolderOverride().empty() ? ::ExecutableFolder() : ExecutableFolderOverride();
}

CDurnellDlg::CDurnellDlg(QWidget* parent) : QDialog(parent) {
    icon_.addFile(QStringLiteral(":/durnell-48.png"));
    icon_.addFile(QStringLiteral(":/durnell-32.png"));
    setObjectName(QStringLiteral("CDurnellDlg"));
    OnInitDialog();
    // Escape and Return close nothing and press nothing anywhere in the window.
    qApp->installEventFilter(this);
}

CDurnellDlg::~CDurnellDlg() { qApp->removeEventFilter(this); }

QWidget* CDurnellDlg::GetDlgItem(int id) const {
    auto it = controls_.find(id);
    return it == controls_.end() ? nullptr : it->second;
}

void CDurnellDlg::OnInitDialog() {
    // Caption with window menu and minimise box, not resizable, its own taskbar button.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    QFont dialogFont = font();
    dialogFont.setPixelSize(11);  // the 8-point dialog font at 96 dpi
    setFont(dialogFont);

    inputFrame_ = new QGroupBox(this);
    videoStandardLabel_ = new QLabel(this);
    videoStandardList_ = new QComboBox(this);
    modelTypeLabel_ = new QLabel(this);
    modelTypeList_ = new QComboBox(this);
    channelCountLabel_ = new QLabel(this);
    channelCountList_ = new QComboBox(this);
    diskLabel_ = new QLabel(this);
    diskCountField_ = new QLineEdit(this);
    capacityField_ = new QLineEdit(this);
    unitLabel_ = new QLabel(this);
    resultLabel_ = new QLabel(this);
    resultField_ = new QLineEdit(this);
    calculateButton_ = new QPushButton(this);
    resetButton_ = new QPushButton(this);
    closeButton_ = new QPushButton(this);

    controls_ = {{IDC_GROUP_SETUP, inputFrame_},
                 {IDC_STATIC_VIDEOMODE, videoStandardLabel_},
                 {IDC_COMBO_VIDEOMODE, videoStandardList_},
                 {IDC_STATIC_MODELNO, modelTypeLabel_},
                 {IDC_COMBO_MODEL, modelTypeList_},
                 {IDC_STATIC_CHANNEL, channelCountLabel_},
                 {IDC_COMBO_CHANNEL, channelCountList_},
                 {IDC_STATIC_CAPACITY, diskLabel_},
                 {IDC_EDIT_HDDCOUNT, diskCountField_},
                 {IDC_EDIT_CAPACITY, capacityField_},
                 {IDC_STATIC_HDDGB, unitLabel_},
                 {IDC_STATIC_DAYHOUR, resultLabel_},
                 {IDC_EDIT_RESULT, resultField_},
                 {IDC_BUTTON_CALCULATE, calculateButton_},
                 {IDC_BUTTON_RESET, resetButton_},
                 {IDCANCEL, closeButton_}};
    for (auto& [id, w] : controls_) w->setObjectName(QStringLiteral("control%1").arg(id));

    for (QLabel* label : {videoStandardLabel_, modelTypeLabel_, channelCountLabel_, diskLabel_, resultLabel_})
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    unitLabel_->setAlignment(Qt::AlignCenter);
    for (QLabel* label :
         {videoStandardLabel_, modelTypeLabel_, channelCountLabel_, diskLabel_, resultLabel_, unitLabel_})
        label->setTextFormat(Qt::PlainText);

    // Digits only, as typed; pasted text is read like any other and a sign reads as 0.
    auto* digits = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this);
    for (QLineEdit* edit : {diskCountField_, capacityField_}) {
        edit->setValidator(digits);
        edit->setAlignment(Qt::AlignCenter);
    }
    resultField_->setReadOnly(true);
    resultField_->setAlignment(Qt::AlignCenter);

    // No default button: Return presses nothing.
    for (QPushButton* b : {calculateButton_, resetButton_, closeButton_}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    for (QWidget* w :
         {static_cast<QWidget*>(inputFrame_), static_cast<QWidget*>(videoStandardLabel_),
          static_cast<QWidget*>(modelTypeLabel_), static_cast<QWidget*>(channelCountLabel_),
          static_cast<QWidget*>(diskLabel_), static_cast<QWidget*>(unitLabel_), static_cast<QWidget*>(resultLabel_)})
        w->setFocusPolicy(Qt::NoFocus);

    connect(calculateButton_, &QPushButton::clicked, this, &CDurnellDlg::OnCalculate);
    connect(resetButton_, &QPushButton::clicked, this, &CDurnellDlg::OnReset);
    connect(closeButton_, &QPushButton::clicked, this, &QDialog::reject);
    diskCountField_->setText(QStringLiteral("0"));
    // The window menu has no title-bar hook on Linux: F1 and a right click on the background open it.
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(help, &QShortcut::activated, this, &CDurnellDlg::OnAbout);
    auto* open = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_O), this);
    connect(open, &QShortcut::activated, this, &CDurnellDlg::OnOpenSetup);
    auto* save = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_S), this);
    connect(save, &QShortcut::activated, this, &CDurnellDlg::OnSaveSetup);
    setAcceptDrops(true);
    setWindowIcon(icon_);
    ReadOemMode();
    InitControls();
}

void CDurnellDlg::ReadOemMode() { oemMode_ = ::ReadOemMode(ExecutableFolder()); }

void CDurnellDlg::FillModelTypeList() {
    int pos = 0;
    for (int model : OfferedModelTypes(oemMode_))
        modelTypeList_->insertItem(pos++, QString::fromLatin1(ModelTypeName(model)), model);
}

void CDurnellDlg::InitControls() {
    setFixedSize(kClientWidth, kClientHeight);

    videoStandardList_->addItem(ToQString(LangText("CALCUL_COMMON_COMBO_NTSC")));
    videoStandardList_->addItem(ToQString(LangText("CALCUL_COMMON_COMBO_PAL")));
    videoStandardList_->setCurrentIndex(0);
    for (int n : {4, 8, 16}) channelCountList_->addItem(QString::number(n), n);
    channelCountList_->setCurrentIndex(0);
    FillModelTypeList();
    modelTypeList_->setCurrentIndex(0);

    for (const ControlLayout& c : kDialogLayout) {
        QWidget* w = GetDlgItem(c.id);
        const bool list = qobject_cast<QComboBox*>(w) != nullptr;
        // A list's height counts its dropped-down part; the closed box is one line.
        w->setGeometry(c.x, c.y, c.width, list ? 21 : c.height);
        if (list) static_cast<QComboBox*>(w)->setMaxVisibleItems(qMax(1, (c.height - 21) / 16));
    }
    inputFrame_->lower();

    for (int id : kTextOrder) {
        const ControlLayout* c = nullptr;
        for (const ControlLayout& l : kDialogLayout)
            if (l.id == id) c = &l;
        const QString text = ToQString(LangText(c->textKey));
        if (auto* label = qobject_cast<QLabel*>(GetDlgItem(id)))
            label->setText(text);
        else if (auto* button = qobject_cast<QPushButton*>(GetDlgItem(id)))
            button->setText(text);
        else if (auto* group = qobject_cast<QGroupBox*>(GetDlgItem(id)))
            group->setTitle(text);
    }

    SetAccessibleNames();

    QWidget* previous = nullptr;
    for (int id : kTabOrder) {
        if (previous) setTabOrder(previous, GetDlgItem(id));
        previous = GetDlgItem(id);
    }

    panel_ = new CCalculator_Setup(this);
    panel_->setGeometry(kPanelX, kPanelY, kPanelWidth, kPanelHeight);
    panel_->show();

    SetTitleFromVersion();
    // The reset builds the first table.
    OnReset();
    // The table is reached with the keys too, right after the result field.
    setTabOrder(resultField_, panel_->grid());
    capacityField_->setFocus();

    // Connected after the lists are filled: only a change made by the user resets.
    connect(videoStandardList_, &QComboBox::currentIndexChanged, this, &CDurnellDlg::OnVideoStandardChange);
    connect(modelTypeList_, &QComboBox::currentIndexChanged, this, &CDurnellDlg::OnReset);
    connect(channelCountList_, &QComboBox::currentIndexChanged, this, &CDurnellDlg::OnReset);
}

// Screen readers name each field and list by its own text; the labels beside them are not tied to
// them. The buttons say what they show.
void CDurnellDlg::SetAccessibleNames() {
    const std::pair<QWidget*, const char*> named[] = {
        {resultField_, "CALCUL_ACCESS_RESULT"},       {diskCountField_, "CALCUL_ACCESS_DISKS"},
        {capacityField_, "CALCUL_ACCESS_CAPACITY"},   {videoStandardList_, "CALCUL_ACCESS_VIDEO_STANDARD"},
        {modelTypeList_, "CALCUL_ACCESS_MODEL_TYPE"}, {channelCountList_, "CALCUL_ACCESS_CHANNEL_COUNT"},
    };
    for (const auto& [widget, key] : named) widget->setAccessibleName(ToQString(LangText(key)));
    for (QPushButton* button : {calculateButton_, resetButton_, closeButton_})
        button->setAccessibleName(QString(button->text()).remove(QLatin1Char('&')));
}

void CDurnellDlg::SetTitleFromVersion() {
    const auto title = ProductAndVersion();
    if (!title) return;  // the title stays empty
    setWindowTitle(ToQString(*title));
    baseTitle_ = windowTitle();
}

void CDurnellDlg::OnCalculate() {
    const int capacity = ParseDlgItemInt(capacityField_->text().toStdString());
    const int disks = ParseDlgItemInt(diskCountField_->text().toStdString());
    // A pasted negative number is no capacity or disk count either.
    if (capacity <= 0) {
        ShowMessageBox(this, LangText("CALCUL_MSG_INPUT_CAPACITYSIZE"), windowTitle().toStdString(),
                       MessageIcon::Warning);
        return;
    }
    if (disks <= 0) {
        ShowMessageBox(this, "ERROR : Please Insert HDD COUNT", windowTitle().toStdString(), MessageIcon::Warning);
        return;
    }
    panel_->ClearCellSelection();
    const std::int64_t total = static_cast<std::int64_t>(capacity) * disks;
    resultField_->setText(ToQString(panel_->FormatRecordingTime(total, disks)));
    SetResultToolTip(total, disks);
}

// An empty model list (an unknown OEM mode) selects no entry: model type -1.
int CDurnellDlg::SelectedModelType() const {
    return modelTypeList_->currentIndex() < 0 ? -1 : modelTypeList_->currentData().toInt();
}

int CDurnellDlg::SelectedChannelCount() const { return channelCountList_->currentData().toInt(); }

void CDurnellDlg::OnReset() {
    if (!panel_) return;
    const int videoStandard = videoStandardList_->currentIndex();
    const int modelType = SelectedModelType();
    const int channelCount = SelectedChannelCount();
    ReleaseBitrateTables();
    FillBitrateTables(channelCount, modelType);
    panel_->InitChannelTable(videoStandard, modelType, channelCount, modelType == ModelNvr ? 1 : 0);
    capacityField_->setText(QStringLiteral("0"));
    resultField_->setText(QStringLiteral("0"));
    resultField_->setToolTip({});
    panel_->grid()->SetModelAndChannels(modelType, channelCount);
}

void CDurnellDlg::OnVideoStandardChange() {
    const int index = videoStandardList_->currentIndex();
    capacityField_->setText(QStringLiteral("0"));
    resultField_->setText(QStringLiteral("0"));
    resultField_->setToolTip({});
    if (!panel_) return;
    panel_->grid()->ApplyVideoStandard(index);
    panel_->SetVideoStandard(index != 0);
}

void CDurnellDlg::OnAbout() {
    CAboutDlg about(this);
    about.exec();
}

void CDurnellDlg::ShowWindowMenu(const QPoint& globalPos) {
    QMenu menu(this);
    QAction* open = menu.addAction(ToQString(SetupWords("CALCUL_SETUP_MENU_OPEN")));
    open->setData(IDM_OPEN_SETUP);
    open->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    QAction* save = menu.addAction(ToQString(SetupWords("CALCUL_SETUP_MENU_SAVE")));
    save->setData(IDM_SAVE_SETUP);
    save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    for (QAction* a : {open, save}) {
        a->setShortcutVisibleInContextMenu(true);
        a->setShortcutContext(Qt::WidgetShortcut);  // the window's own shortcuts do the work
    }
    menu.addSeparator();
    QAction* plan = menu.addAction(ToQString(LangText("CALCUL_PLAN_MENU")));
    plan->setData(IDM_PLAN_RETENTION);
    AddReportItems(menu);
    menu.addSeparator();
    QAction* about = menu.addAction(QString::fromLatin1(kAboutItemText));
    about->setData(IDM_ABOUTBOX);
    int command = 0;
    if (WindowMenuChooserHook()) {
        command = WindowMenuChooserHook()(menu);
    } else if (QAction* chosen = menu.exec(globalPos)) {
        command = chosen->data().toInt();
    }
    if (RunReportCommand(command)) return;
    // The command id with its low four bits cleared names the item.
    switch (command & ~0xF) {
        case IDM_OPEN_SETUP:
            OnOpenSetup();
            break;
        case IDM_SAVE_SETUP:
            OnSaveSetup();
            break;
        case IDM_PLAN_RETENTION:
            OnPlanRetention();
            break;
        case IDM_ABOUTBOX:
            OnAbout();
            break;
        default:
            break;
    }
}

QString CDurnellDlg::ChooseSetupFile(FileDialogKind kind) {
    const QString start = lastFolder_.isEmpty() ? QDir::homePath() : lastFolder_;
    QString path;
    if (FileDialogChooser()) {
        path = FileDialogChooser()(kind, start);
    } else {
        KeepQtSettingsOffDisk();
        const QString filter = ToQString(SetupWords("CALCUL_SETUP_FILTER")) + QStringLiteral(" (*.durnell)");
        if (kind == FileDialogKind::Open) {
            path = QFileDialog::getOpenFileName(this, ToQString(SetupWords("CALCUL_SETUP_DLG_OPEN")), start, filter);
        } else {
            const QString name = openSetup_.path.empty()
                                     ? QStringLiteral("setup.durnell")
                                     : QFileInfo(QFile::decodeName(openSetup_.path.c_str())).fileName();
            path = QFileDialog::getSaveFileName(this, ToQString(SetupWords("CALCUL_SETUP_DLG_SAVE")),
                                                QDir(start).filePath(name), filter);
        }
    }
    if (kind == FileDialogKind::Save && !path.isEmpty() && QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".") + kSetupSuffix;
    return path;
}

void CDurnellDlg::OnOpenSetup() {
    const QString path = ChooseSetupFile(FileDialogKind::Open);
    if (!path.isEmpty()) OpenSetupFile(path);
}

void CDurnellDlg::OnSaveSetup() {
    const QString path = ChooseSetupFile(FileDialogKind::Save);
    if (!path.isEmpty()) SaveSetupFile(path);
}

void CDurnellDlg::SetupWarning(bool saving, const QString& path, const durnell_setup::SetupError& error) {
    const std::string message =
        durnell_setup::SetupMessage(saving ? durnell_setup::SetupAction::Save : durnell_setup::SetupAction::Open,
                                    QFileInfo(path).fileName().toStdString(), error, SetupWords);
    ShowMessageBox(this, message, windowTitle().toStdString(), MessageIcon::Warning);
}

durnell_setup::SetupError CDurnellDlg::CheckSetupForWindow(const durnell_setup::SetupFile& setup, ChannelConfig& values,
                                                           int& modelIndex) const {
    // The table shows every value the engine takes, but only a model type the list offers.
    durnell_setup::SetupError error = durnell_setup::CheckSetupForTable(setup, OfferedModelTypes(oemMode_), values);
    if (!error) modelIndex = modelTypeList_->findData(values.modelType);
    return error;
}

bool CDurnellDlg::OpenSetupFile(const QString& path) {
    const durnell_setup::SetupRead read = durnell_setup::ReadSetupFile(QFile::encodeName(path).toStdString());
    ChannelConfig values;
    int modelIndex = -1;
    durnell_setup::SetupError error = read.error;
    if (!error) error = CheckSetupForWindow(read.setup, values, modelIndex);
    if (error) {
        SetupWarning(false, path, error);
        return false;
    }
    lastFolder_ = QFileInfo(path).absolutePath();

    // As the user would: the standard, the model and the count, each change resetting the table.
    {
        const QSignalBlocker standard(videoStandardList_), model(modelTypeList_), count(channelCountList_);
        videoStandardList_->setCurrentIndex(values.videoStandard);
        modelTypeList_->setCurrentIndex(modelIndex);
        channelCountList_->setCurrentIndex(channelCountList_->findData(values.channelCount));
    }
    OnVideoStandardChange();
    OnReset();
    panel_->ApplyChannelValues(values);
    const durnell_setup::Request& request = read.setup.request;
    // A file without a disk count means one disk, as the command line reads it.
    diskCountField_->setText(QString::number(request.disks.value_or(1)));
    capacityField_->setText(QString::number(request.capacity.value_or(0)));

    openSetup_ = {QFile::encodeName(QFileInfo(path).absoluteFilePath()).toStdString(), read.setup.site,
                  read.setup.notes};
    UpdateTitle();
    if (request.capacity) OnCalculate();
    return true;
}

bool CDurnellDlg::SaveSetupFile(const QString& path) {
    const ChannelConfig& table = panel_->grid()->channels();
    const int disks = ParseDlgItemInt(diskCountField_->text().toStdString());
    const int capacity = ParseDlgItemInt(capacityField_->text().toStdString());
    const std::string text = durnell_setup::SetupText(table, disks > 0 ? std::optional(disks) : std::nullopt,
                                                      capacity > 0 ? std::optional(capacity) : std::nullopt,
                                                      openSetup_.site, openSetup_.notes);
    if (const durnell_setup::SetupError error =
            durnell_setup::WriteSetupFile(QFile::encodeName(path).toStdString(), text)) {
        SetupWarning(true, path, error);
        return false;
    }
    lastFolder_ = QFileInfo(path).absolutePath();
    openSetup_.path = QFile::encodeName(QFileInfo(path).absoluteFilePath()).toStdString();
    UpdateTitle();
    return true;
}

void CDurnellDlg::UpdateTitle() {
    if (openSetup_.path.empty()) {
        setWindowTitle(baseTitle_);
        return;
    }
    const QString name = QFileInfo(QFile::decodeName(openSetup_.path.c_str())).fileName();
    setWindowTitle(name + QStringLiteral(" \u2014 ") + baseTitle_);
}

void CDurnellDlg::dragEnterEvent(QDragEnterEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.size() == 1 && IsSetupFileUrl(urls.first())) event->acceptProposedAction();
}

void CDurnellDlg::dropEvent(QDropEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.size() != 1 || !IsSetupFileUrl(urls.first())) return;
    event->acceptProposedAction();
    OpenSetupFile(urls.first().toLocalFile());
}

void CDurnellDlg::OnPlanRetention() {
    // Built only when asked for: the window's start pays nothing for it.
    CRetentionPlanDlg dialog(panel_->CurrentSetup(), ParseDlgItemInt(capacityField_->text().toStdString()), this);
    if (dialog.exec() != QDialog::Accepted || !dialog.appliedPlan()) return;
    plannedTarget_ = dialog.Target();
    capacityField_->setText(QString::number(dialog.appliedPlan()->capacity));
    diskCountField_->setText(QString::number(dialog.appliedPlan()->disks));
    OnCalculate();
}

void CDurnellDlg::contextMenuEvent(QContextMenuEvent* event) {
    ShowWindowMenu(event->globalPos());
    event->accept();
}

void CDurnellDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (centred_) return;
    centred_ = true;
    if (QScreen* screen = this->screen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

bool CDurnellDlg::PreTranslateMessage(QObject* target, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_Escape && key != Qt::Key_Return && key != Qt::Key_Enter) return false;
    auto* widget = qobject_cast<QWidget*>(target);
    if (!widget || widget->window() != this) return false;
    // A window that wants every key (the cell editor) filters for itself first. Open lists and
    // menus are windows of their own and keep their keys.
    for (QWidget* w = widget; w && w != this; w = w->parentWidget())
        if (w->property("wantsAllKeys").toBool()) return false;
    return true;
}

bool CDurnellDlg::eventFilter(QObject* watched, QEvent* event) {
    if (PreTranslateMessage(watched, event)) return true;
    if (ShowChannelToolTip(watched, event)) return true;
    return QDialog::eventFilter(watched, event);
}
