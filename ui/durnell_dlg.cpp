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
#include <QMimeData>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QShortcut>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>
#include <utility>

#include "about_dlg.h"
#include "app_text.h"
#include "bitrate_table.h"
#include "calculator_model.h"
#include "calculator_setup.h"
#include "camera_dlg.h"
#include "channel_table.h"
#include "compare_command.h"
#include "dialog_layout.h"
#include "figure_tooltips.h"
#include "handover_dlg.h"
#include "language_select.h"
#include "motion_dlg.h"
#include "paths.h"
#include "plan_command.h"
#include "qt_message_box.h"
#include "qt_text.h"
#include "resource_ids.h"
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

CDurnellDlg::ReportFileChooserHook CDurnellDlg::SetReportFileChooserForTesting(ReportFileChooserHook chooser) {
    return WindowReportCommands::SetFileChooserForTesting(std::move(chooser));
}

CDurnellDlg::PrintDialogHook CDurnellDlg::SetPrintDialogForTesting(PrintDialogHook dialog) {
    return WindowReportCommands::SetPrintDialogForTesting(std::move(dialog));
}

CDurnellDlg::FileDialogChooserHook CDurnellDlg::SetFileDialogChooserForTesting(FileDialogChooserHook chooser) {
    return SetupFileCommands::SetFileDialogChooserForTesting(std::move(chooser));
}

CDurnellDlg::UnsavedChangesHook CDurnellDlg::SetUnsavedChangesQuestionForTesting(UnsavedChangesHook hook) {
    return SetupFileCommands::SetUnsavedChangesQuestionForTesting(std::move(hook));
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
    // An open cell editor stores its value when the closing window takes its focus: the model
    // takes it, but nothing of this window may hear of it any more. The views of the model go
    // before it.
    model_->Unsubscribe(modelListener_);
    for (QLineEdit* edit : {diskCountField_, capacityField_}) disconnect(edit, nullptr, this, nullptr);
    delete tooltips_;
    delete panel_;
}

CDurnellDlg::OpenSetup CDurnellDlg::openSetup() const {
    const durnell_model::FreeTexts& texts = model_->freeTexts();
    return {files_->path(), texts.site, texts.notes, texts.customer};
}

bool CDurnellDlg::isModified() const { return model_->IsModified(); }
bool CDurnellDlg::isResultStale() const { return model_->ResultStale(); }
ReportData CDurnellDlg::CurrentReport() const { return report_->CurrentReport(); }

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
    setAcceptDrops(true);
    setWindowIcon(icon_);

    // The calculator the window shows: the models the OEM option offers, the global bitrate tables
    // (a reset fills them, as the original does), the window's language.
    ReadOemMode();
    model_ = std::make_unique<durnell_model::CalculatorModel>(OfferedModelTypes(oemMode_), &HdBitrates, &SdBitrates);
    model_->SetLanguage([](const char* key, bool expand) { return LangText(key, expand); });
    files_ = new SetupFileCommands(*model_, this);
    report_ = new WindowReportCommands(*model_, *files_, this);
    plan_ = std::make_unique<PlanCommand>(*model_, this);
    compare_ = std::make_unique<CompareCommand>(*model_, *files_, this);
    connect(files_, &SetupFileCommands::PathChanged, this, &CDurnellDlg::UpdateTitle);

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
    layout->addWidget(BuildLimitsRow());
    layout->addWidget(statusLine_);
    layout->setSizeConstraint(QLayout::SetFixedSize);  // not resizable: as large as its parts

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
        case IDM_REPORT_EXPORT:
            OnExportReport();
            break;
        case IDM_REPORT_PRINT:
            OnPrintReport();
            break;
        case IDM_EXPORT_CSV:
            OnExportCsv();
            break;
        case IDM_PLAN_RETENTION:
            OnPlanRetention();
            break;
        case IDM_COMPARE_SETUP:
            OnCompareSetup();
            break;
        case IDM_HANDOVER_CHECK:
            OnHandoverCheck();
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

    panel_ = new CCalculator_Setup(*model_, clientArea_);
    panel_->setGeometry(kPanelX, kPanelY, kPanelWidth, kPanelHeight);
    panel_->show();
    panel_->grid()->SetCameraAsker(
        [this](const CChannelTable::CameraQuestion& question) -> std::optional<CChannelTable::CameraAnswer> {
            CCameraDlg dialog(question.current, question.videoStandard, question.channel, this, question.channelCount,
                              question.rows);
            if (dialog.exec() != QDialog::Accepted) return std::nullopt;
            return CChannelTable::CameraAnswer(dialog.camera(), dialog.channels());
        });
    panel_->grid()->SetMotionAsker([this](const CChannelTable::MotionQuestion& question) -> std::optional<int> {
        CMotionDlg dialog(question.current, question.channel, this);
        if (dialog.exec() != QDialog::Accepted) return std::nullopt;
        return dialog.share();
    });
    tooltips_ = new FigureTooltips(*model_, panel_->grid(), resultField_, this);

    SetTitleFromVersion();
    panel_->InitChannelTable();
    // The table is reached with the keys too, right after the result field; the array follows the
    // disk count.
    setTabOrder(resultField_, panel_->grid());
    setTabOrder(diskCountField_, arrayLevelList_);
    setTabOrder(arrayLevelList_, sparesBox_);
    setTabOrder(sparesBox_, baysField_);
    setTabOrder(baysField_, maxDiskField_);
    setTabOrder(maxDiskField_, incomingField_);
    capacityField_->setFocus();

    // What the window shows is the model's; every edit goes to it.
    modelListener_ = model_->Subscribe([this](unsigned changes) { ShowModel(changes); });
    ShowModel(~0u);
    connect(videoStandardList_, &QComboBox::currentIndexChanged, this,
            [this](int index) { model_->ChooseVideoStandard(index); });
    connect(modelTypeList_, &QComboBox::currentIndexChanged, this,
            [this] { model_->ChooseModelType(modelTypeList_->currentData().toInt()); });
    connect(channelCountList_, &QComboBox::currentIndexChanged, this,
            [this] { model_->ChooseChannelCount(channelCountList_->currentData().toInt()); });
    // Typed, pasted or set: the field's text is the model's.
    connect(diskCountField_, &QLineEdit::textChanged, this,
            [this](const QString& text) { model_->SetDisksText(text.toStdString()); });
    connect(capacityField_, &QLineEdit::textChanged, this,
            [this](const QString& text) { model_->SetCapacityText(text.toStdString()); });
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
    // The model's checks come first; their warning stands in a box, as it always has.
    if (const std::optional<std::string> warning = model_->CalculateWarning()) {
        ShowMessageBox(this, *warning, windowTitle().toStdString(), MessageIcon::Warning);
        return;
    }
    model_->Calculate();
    panel_->ClearCellSelection();
}

void CDurnellDlg::OnReset() { model_->Reset(); }

void CDurnellDlg::OnPlanRetention() { plan_->Run(); }

void CDurnellDlg::OnCompareSetup() { compare_->Run(); }

bool CDurnellDlg::CompareWithSetupFile(const QString& path) { return compare_->CompareWithFile(path); }

void CDurnellDlg::OnHandoverCheck() {
    CHandoverDlg dialog(*model_, this);
    dialog.exec();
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
    // The command id with its low four bits cleared names the item; the report's ids are whole.
    RunCommand(command == IDM_REPORT_EXPORT || command == IDM_REPORT_PRINT ? command : command & ~0xF);
}

void CDurnellDlg::ShowModel(unsigned changes) {
    if (changes & (durnell_model::ChangeTable | durnell_model::ChangeInputs)) ShowChoices();
    if (changes & durnell_model::ChangeInputs) ShowInputs();
    if (changes & (durnell_model::ChangeTable | durnell_model::ChangeInputs)) ShowLimits();
    ShowResult();
    UpdateTitle();
}

void CDurnellDlg::ShowChoices() {
    // The lists say what the model holds; setting them is no choice of the user.
    const QSignalBlocker standard(videoStandardList_), models(modelTypeList_), counts(channelCountList_);
    videoStandardList_->setCurrentIndex(model_->videoStandard());
    modelTypeList_->setCurrentIndex(modelTypeList_->findData(model_->modelType()));
    channelCountList_->setCurrentIndex(channelCountList_->findData(model_->channelCount()));
}

void CDurnellDlg::ShowInputs() {
    // A field is rewritten only when the model holds another text: typing keeps its cursor.
    for (const auto& [field, text] :
         {std::pair{diskCountField_, &model_->disksText()}, std::pair{capacityField_, &model_->capacityText()}}) {
        const QString shown = QString::fromStdString(*text);
        if (field->text() != shown) {
            const QSignalBlocker quiet(field);
            field->setText(shown);
        }
    }
    const QSignalBlocker level(arrayLevelList_), spares(sparesBox_);
    arrayLevelList_->setCurrentIndex(arrayLevelList_->findData(static_cast<int>(model_->array().level)));
    sparesBox_->setValue(static_cast<int>(model_->array().spares));
}

void CDurnellDlg::ShowResult() {
    resultField_->setText(ToQString(model_->ResultText()));
    // A result of other inputs keeps its text, greyed and slanted, until Calculate.
    const bool stale = model_->ResultStale();
    QFont font = resultField_->font();
    font.setItalic(stale);
    resultField_->setFont(font);
    QPalette palette = resultField_->palette();
    palette.setColor(QPalette::Text,
                     QApplication::palette(resultField_).color(stale ? QPalette::PlaceholderText : QPalette::Text));
    resultField_->setPalette(palette);
    const QString status = ToQString(model_->StatusText());
    statusLine_->setText(status);
    // Screen readers hear it with the result field.
    resultField_->setAccessibleDescription(status);
}

void CDurnellDlg::UpdateTitle() {
    // A modified setup is marked as the Linux desktops mark a document: a "*" before its name.
    QString title = model_->IsModified() ? QStringLiteral("*") : QString();
    if (!files_->path().empty()) title += files_->FileName() + QStringLiteral(" \u2014 ");
    setWindowTitle(title + baseTitle_);
}

void CDurnellDlg::reject() {
    if (files_->MayDiscardChanges()) QDialog::reject();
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
    return QDialog::eventFilter(watched, event);
}

void CDurnellDlg::dragEnterEvent(QDragEnterEvent* event) {
    if (SetupFileCommands::IsSetupFileDrop(*event->mimeData())) event->acceptProposedAction();
}

void CDurnellDlg::dropEvent(QDropEvent* event) {
    if (!SetupFileCommands::IsSetupFileDrop(*event->mimeData())) return;
    event->acceptProposedAction();
    files_->Drop(*event->mimeData());
}
