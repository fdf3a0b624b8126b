#include "durnell_dlg.h"

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QShortcut>
#include <QSpinBox>
#include <QVBoxLayout>
#include <utility>

#include "about_dlg.h"
#include "app_text.h"
#include "bitrate_table.h"
#include "calculator_setup.h"
#include "camera_dlg.h"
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
#include "window_menus.h"

namespace {
std::string& ExecutableFolderOverride() {
    static std::string folder;
    return folder;
}
CDurnellDlg::WindowMenuChooser& WindowMenuChooserHook() {
    static CDurnellDlg::WindowMenuChooser chooser;
    return chooser;
}

// A menu text without its mnemonic: "&Open Setup…" and "設定を開く(&O)…" as the window menu shows
// them, without mnemonics as it always had.
QString WithoutMnemonic(const QString& text) {
    static const QRegularExpression kBracketed(QStringLiteral("\\(&[^&]\\)"));
    const QString plain = QString(text).remove(kBracketed);
    QString out;
    for (qsizetype i = 0; i < plain.size(); ++i) {
        if (plain[i] == QLatin1Char('&') && i + 1 < plain.size()) ++i;  // "&&" is a "&"
        out += plain[i];
    }
    return out;
}

}  // namespace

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

CDurnellDlg::~CDurnellDlg() {
    qApp->removeEventFilter(this);
    // An open cell editor stores its value when the closing window takes its focus: nothing of
    // this window may hear of it any more.
    if (panel_) disconnect(panel_->grid(), nullptr, this, nullptr);
    for (QLineEdit* edit : {diskCountField_, capacityField_}) disconnect(edit, nullptr, this, nullptr);
}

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

    // The original controls stand in their own area, laid out as the original lays them out and
    // never mirrored; the menu bar above and the status line below follow the language's direction.
    clientArea_ = new QWidget(this);
    clientArea_->setObjectName(QStringLiteral("clientArea"));
    clientArea_->setLayoutDirection(Qt::LeftToRight);
    QWidget* area = clientArea_;
    inputFrame_ = new QGroupBox(area);
    videoStandardLabel_ = new QLabel(area);
    videoStandardList_ = new QComboBox(area);
    modelTypeLabel_ = new QLabel(area);
    modelTypeList_ = new QComboBox(area);
    channelCountLabel_ = new QLabel(area);
    channelCountList_ = new QComboBox(area);
    diskLabel_ = new QLabel(area);
    diskCountField_ = new QLineEdit(area);
    capacityField_ = new QLineEdit(area);
    unitLabel_ = new QLabel(area);
    resultLabel_ = new QLabel(area);
    resultField_ = new QLineEdit(area);
    calculateButton_ = new QPushButton(area);
    resetButton_ = new QPushButton(area);
    closeButton_ = new QPushButton(area);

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

    // Right-aligned whatever the direction of their text, as the original aligns them.
    for (QLabel* label : {videoStandardLabel_, modelTypeLabel_, channelCountLabel_, diskLabel_, resultLabel_})
        label->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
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
    setAcceptDrops(true);
    setWindowIcon(icon_);

    BuildMenuBar();
    statusLine_ = new QLabel(this);
    statusLine_->setObjectName(QStringLiteral("statusLine"));
    statusLine_->setTextFormat(Qt::PlainText);
    statusLine_->setFixedHeight(kStatusLineHeight);
    statusLine_->setContentsMargins(kStatusLineMargin, 0, kStatusLineMargin, 0);
    statusLine_->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    statusLine_->setFocusPolicy(Qt::NoFocus);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(menuBar_);
    layout->addWidget(clientArea_);
    layout->addWidget(BuildArrayRow());
    layout->addWidget(statusLine_);
    layout->setSizeConstraint(QLayout::SetFixedSize);  // not resizable: as large as its parts

    ReadOemMode();
    InitControls();
    layout->activate();  // the window has its size before it is shown
}

void CDurnellDlg::BuildMenuBar() {
    menuBar_ = new QMenuBar(this);
    menuBar_->setNativeMenuBar(false);  // a bar of this window, above its controls
    for (const WindowMenu& entry : kMenuBar) {
        QMenu* menu = menuBar_->addMenu(ToQString(LangText(entry.titleKey)));
        for (int id : entry.commands) {
            const WindowCommand* command = FindWindowCommand(id);
            if (!command) {
                menu->addSeparator();
                continue;
            }
            QAction* action = menu->addAction(ToQString(LangText(command->textKey)));
            action->setData(id);
            action->setShortcut(QKeySequence(QString::fromLatin1(command->shortcut)));
            connect(action, &QAction::triggered, this, [this, id] { RunCommand(id); });
            commandActions_[id] = action;
        }
    }
    // F10 opens the first menu, as on the Linux desktops; Alt and the menus' mnemonics work too.
    auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), this);
    connect(f10, &QShortcut::activated, this, [this] {
        if (!menuBar_->actions().isEmpty()) menuBar_->setActiveAction(menuBar_->actions().first());
    });
}

QAction* CDurnellDlg::CommandAction(int command) const {
    const auto it = commandActions_.find(command);
    return it == commandActions_.end() ? nullptr : it->second;
}

void CDurnellDlg::RunCommand(int command) {
    if (RunReportCommand(command)) return;
    switch (command) {
        case IDM_OPEN_SETUP:
            OnOpenSetup();
            break;
        case IDM_SAVE_SETUP:
            OnSaveSetup();
            break;
        case IDM_SAVE_SETUP_AS:
            OnSaveSetupAs();
            break;
        case IDM_SITE:
            OnSite();
            break;
        case IDM_PLAN_RETENTION:
            OnPlanRetention();
            break;
        case IDM_COMPARE_SETUP:
            OnCompareSetup();
            break;
        case IDM_QUIT:
            close();
            break;
        case IDM_ABOUTBOX:
            OnAbout();
            break;
        default:
            break;
    }
}

void CDurnellDlg::ReadOemMode() { oemMode_ = ::ReadOemMode(ExecutableFolder()); }

void CDurnellDlg::FillModelTypeList() {
    int pos = 0;
    for (int model : OfferedModelTypes(oemMode_))
        modelTypeList_->insertItem(pos++, QString::fromLatin1(ModelTypeName(model)), model);
}

void CDurnellDlg::InitControls() {
    clientArea_->setFixedSize(kClientWidth, kClientHeight);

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

    panel_ = new CCalculator_Setup(clientArea_);
    panel_->setGeometry(kPanelX, kPanelY, kPanelWidth, kPanelHeight);
    panel_->show();
    panel_->grid()->SetCameraAsker([this](const CChannelTable::CameraQuestion& question) -> std::optional<CameraModel> {
        CCameraDlg dialog(question.current, question.videoStandard, question.channel, this);
        if (dialog.exec() != QDialog::Accepted) return std::nullopt;
        return dialog.camera();
    });

    SetTitleFromVersion();
    // The reset builds the first table.
    OnReset();
    // The table is reached with the keys too, right after the result field; the array follows the
    // disk count.
    setTabOrder(resultField_, panel_->grid());
    setTabOrder(diskCountField_, arrayLevelList_);
    setTabOrder(arrayLevelList_, sparesBox_);
    capacityField_->setFocus();

    // Connected after the lists are filled: only a change made by the user resets.
    connect(videoStandardList_, &QComboBox::currentIndexChanged, this, &CDurnellDlg::OnVideoStandardChange);
    connect(modelTypeList_, &QComboBox::currentIndexChanged, this, &CDurnellDlg::OnReset);
    connect(channelCountList_, &QComboBox::currentIndexChanged, this, &CDurnellDlg::OnReset);

    // Every change of the inputs marks what depends on them. A plan belongs to the disks it chose:
    // the disks typed anew, it is gone.
    for (QLineEdit* edit : {diskCountField_, capacityField_}) {
        connect(edit, &QLineEdit::textChanged, this, &CDurnellDlg::InputsChanged);
        connect(edit, &QLineEdit::textEdited, this, [this] { ForgetPlan(); });
    }
    connect(panel_->grid(), &CChannelTable::ChannelsEdited, this, &CDurnellDlg::InputsChanged);
    savedSetup_ = SetupTextOfWindow(true);
    InputsChanged();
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
    // An array counts its capacity over its data disks; plain disks all of them, as always.
    const DiskArray array = CurrentArray();
    const ArrayCheck check = CheckArray(array, disks);
    resultRule_.clear();
    if (!check.Allowed()) {
        resultField_->setText(QString());
        resultReason_ = EmptyReason::ArrayNotAllowed;
        resultRule_ = ToQString(ArrayRuleText(check, [](const char* key) { return LangText(key); }));
    } else {
        const bool plain = array.IsPlain();
        const std::int64_t total =
            plain ? static_cast<std::int64_t>(capacity) * disks : ArrayCapacity(array.level, check.dataDisks, capacity);
        const int counted = plain ? disks : static_cast<int>(check.dataDisks);
        resultField_->setText(ToQString(panel_->FormatRecordingTime(total, counted)));
        resultReason_ = ComputeRecordingTime(panel_->CurrentSetup(), total, counted).reason;
    }
    SetResultToolTip(capacity, disks, array);
    calculatedInputs_ = SetupTextOfWindow(false);
    InputsChanged();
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
    // The "0" of a reset is no result of these inputs, and a plan for another recorder is gone.
    calculatedInputs_.reset();
    ForgetPlan();
    capacityField_->setText(QStringLiteral("0"));
    resultField_->setText(QStringLiteral("0"));
    resultField_->setToolTip({});
    panel_->grid()->SetModelAndChannels(modelType, channelCount);
    InputsChanged();
}

void CDurnellDlg::OnVideoStandardChange() {
    const int index = videoStandardList_->currentIndex();
    calculatedInputs_.reset();
    ForgetPlan();
    capacityField_->setText(QStringLiteral("0"));
    resultField_->setText(QStringLiteral("0"));
    resultField_->setToolTip({});
    if (!panel_) return;
    panel_->grid()->ApplyVideoStandard(index);
    panel_->SetVideoStandard(index != 0);
    InputsChanged();
}

void CDurnellDlg::OnAbout() {
    CAboutDlg about(this);
    about.exec();
}

void CDurnellDlg::ShowWindowMenu(const QPoint& globalPos) {
    // The menu bar's commands, and About as the original words it in every language.
    QMenu menu(this);
    for (int id : kWindowMenuCommands) {
        const WindowCommand* command = FindWindowCommand(id);
        if (!command) {
            menu.addSeparator();
            continue;
        }
        QAction* action = menu.addAction(WithoutMnemonic(ToQString(LangText(command->textKey))));
        action->setData(id);
        action->setShortcut(QKeySequence(QString::fromLatin1(command->shortcut)));
        action->setShortcutVisibleInContextMenu(true);
        action->setShortcutContext(Qt::WidgetShortcut);  // the menu bar's shortcuts do the work
    }
    menu.addSeparator();
    menu.addAction(QString::fromLatin1(kAboutItemText))->setData(IDM_ABOUTBOX);
    int command = 0;
    if (WindowMenuChooserHook()) {
        command = WindowMenuChooserHook()(menu);
    } else if (QAction* chosen = menu.exec(globalPos)) {
        command = chosen->data().toInt();
    }
    if (RunReportCommand(command)) return;
    // The command id with its low four bits cleared names the item.
    RunCommand(command & ~0xF);
}

void CDurnellDlg::UpdateTitle() {
    // A modified setup is marked as the Linux desktops mark a document: a "*" before its name.
    QString title = modified_ ? QStringLiteral("*") : QString();
    if (!openSetup_.path.empty())
        title += QFileInfo(QFile::decodeName(openSetup_.path.c_str())).fileName() + QStringLiteral(" \u2014 ");
    setWindowTitle(title + baseTitle_);
}

void CDurnellDlg::InputsChanged() {
    if (!panel_ || savedSetup_.empty()) return;  // still being built
    modified_ = SetupTextOfWindow(true) != savedSetup_;
    resultStale_ = calculatedInputs_ && *calculatedInputs_ != SetupTextOfWindow(false);
    UpdateTitle();
    ShowResultState();
}

void CDurnellDlg::ShowResultState() {
    // A result of other inputs keeps its text, greyed and slanted, until Calculate.
    QFont font = resultField_->font();
    font.setItalic(resultStale_);
    resultField_->setFont(font);
    QPalette palette = resultField_->palette();
    palette.setColor(
        QPalette::Text,
        QApplication::palette(resultField_).color(resultStale_ ? QPalette::PlaceholderText : QPalette::Text));
    resultField_->setPalette(palette);

    QString status;
    if (resultStale_)
        status = ToQString(LangText("CALCUL_RESULT_STALE"));
    else if (calculatedInputs_ && !resultRule_.isEmpty())
        status = resultRule_;
    else if (calculatedInputs_ && resultReason_ != EmptyReason::None)
        status = ToQString(LangText(EmptyReasonKey(resultReason_)));
    statusLine_->setText(status);
    // Screen readers hear it with the result field.
    resultField_->setAccessibleDescription(status);
}

void CDurnellDlg::reject() {
    if (MayDiscardChanges()) QDialog::reject();
}

void CDurnellDlg::OnPlanRetention() {
    // Built only when asked for: the window's start pays nothing for it.
    CRetentionPlanDlg dialog(panel_->CurrentSetup(), CurrentArray(),
                             ParseDlgItemInt(capacityField_->text().toStdString()), this,
                             ParseDlgItemInt(diskCountField_->text().toStdString()));
    if (dialog.exec() != QDialog::Accepted) return;
    if (dialog.appliedWay()) {
        ApplyWayToWindow(*dialog.appliedWay());
    } else if (dialog.appliedPlan()) {
        capacityField_->setText(QString::number(dialog.appliedPlan()->capacity));
        diskCountField_->setText(QString::number(dialog.appliedPlan()->disks));
        OnCalculate();
    } else {
        return;
    }
    plannedTarget_ = dialog.Target();
    plannedWays_ = dialog.ways();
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

bool CDurnellDlg::KeepMenuShortcut(QObject* target, QEvent* event) const {
    if (event->type() != QEvent::ShortcutOverride) return false;
    auto* widget = qobject_cast<QWidget*>(target);
    if (!widget || widget->window() != this) return false;
    // The fields would take Ctrl+E as the end of the line (the X11 binding): the menu's keys win.
    const QKeySequence pressed(static_cast<QKeyEvent*>(event)->keyCombination());
    for (const auto& [id, action] : commandActions_)
        if (action->shortcut() == pressed) {
            event->ignore();
            return true;
        }
    return false;
}

bool CDurnellDlg::OpenContextMenuByKey(QObject* target, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_F10 || key->modifiers() != Qt::ShiftModifier) return false;
    auto* widget = qobject_cast<QWidget*>(target);
    // The channel table takes Shift+F10 itself, as it takes the Menu key.
    if (!widget || widget->window() != this || widget->contextMenuPolicy() == Qt::PreventContextMenu) return false;
    // What the Menu key sends: a context menu event at the widget's text cursor, or its middle.
    const QPoint at = widget->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
    QContextMenuEvent menu(QContextMenuEvent::Keyboard, at, widget->mapToGlobal(at), key->modifiers());
    QApplication::sendEvent(widget, &menu);
    return true;
}

bool CDurnellDlg::eventFilter(QObject* watched, QEvent* event) {
    if (PreTranslateMessage(watched, event)) return true;
    if (OpenContextMenuByKey(watched, event)) return true;
    if (KeepMenuShortcut(watched, event)) return true;
    if (ShowChannelToolTip(watched, event)) return true;
    return QDialog::eventFilter(watched, event);
}
