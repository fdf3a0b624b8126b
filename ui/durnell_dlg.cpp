#include "durnell_dlg.h"

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QShortcut>

#include "about_dlg.h"
#include "app_text.h"
#include "bitrate_table.h"
#include "calculator_setup.h"
#include "channel_config.h"
#include "dialog_layout.h"
#include "dlg_int.h"
#include "grid_ctrl.h"
#include "language_select.h"
#include "paths.h"
#include "qt_message_box.h"
#include "qt_text.h"
#include "version_info.h"

namespace {
std::string& ExecutableFolderOverride() {
    static std::string folder;
    return folder;
}
std::function<int(QMenu&)>& WindowMenuChooser() {
    static std::function<int(QMenu&)> chooser;
    return chooser;
}
}  // namespace

void CDurnellDlg::SetWindowMenuChooserForTesting(std::function<int(QMenu&)> chooser) {
    WindowMenuChooser() = std::move(chooser);
}

void CDurnellDlg::SetExecutableFolderForTesting(const std::string& folder) { ExecutableFolderOverride() = folder; }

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
    DoDataExchange();
    // The window menu has no title-bar hook on Linux: F1 and a right click on the background open it.
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(help, &QShortcut::activated, this, &CDurnellDlg::OnAbout);
    setWindowIcon(icon_);
    ReadOemMode();
    InitControls();
}

void CDurnellDlg::DoDataExchange() { diskCountField_->setText(QString::number(diskCount_)); }

void CDurnellDlg::ReadOemMode() { OemMode = ::ReadOemMode(ExecutableFolder()); }

void CDurnellDlg::FillModelTypeList() {
    auto fill = [this](const auto& entries) {
        int pos = 0;
        for (int model : entries) modelTypeList_->insertItem(pos++, QString::fromLatin1(ModelTypeName(model)), model);
    };
    switch (OemMode) {
        case 0:
            fill(kOemAll);
            break;
        case 1:
            fill(kOemUniv);
            break;
        case 2:
            fill(kOemNvr);
            break;
        default:
            break;  // any other value offers nothing
    }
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

    QWidget* previous = nullptr;
    for (int id : kTabOrder) {
        if (previous) setTabOrder(previous, GetDlgItem(id));
        previous = GetDlgItem(id);
    }

    panel_ = new CCalculator_Setup(this);
    panel_->setGeometry(kPanelX, kPanelY, kPanelWidth, kPanelHeight);
    panel_->show();

    const int modelType = SelectedModelType();
    const int channelCount = SelectedChannelCount();
    panel_->InitChannelTable(0, modelType, channelCount, modelType == ModelNvr ? 1 : 0);
    panel_->grid()->SetModelAndChannels(modelType, channelCount);
    SetTitleFromVersion();
    OnReset();
    capacityField_->setFocus();

    // Connected after the lists are filled: only a change made by the user resets.
    connect(videoStandardList_, &QComboBox::currentIndexChanged, this, &CDurnellDlg::OnVideoStandardChange);
    connect(modelTypeList_, &QComboBox::currentIndexChanged, this, &CDurnellDlg::OnReset);
    connect(channelCountList_, &QComboBox::currentIndexChanged, this, &CDurnellDlg::OnReset);
}

void CDurnellDlg::SetTitleFromVersion() {
    const auto privateBuild = VersionInfoField("PrivateBuild");
    const auto productVersion = VersionInfoField("ProductVersion");
    const auto productName = VersionInfoField("ProductName");
    if (!privateBuild || !productVersion || !productName) return;  // the title stays empty
    const std::string version = *productVersion + " (" + *privateBuild + ")";
    setWindowTitle(ToQString(*productName + " " + version));
    DoDataExchange();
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
    panel_->grid()->SetModelAndChannels(modelType, channelCount);
}

void CDurnellDlg::OnVideoStandardChange() {
    const int index = videoStandardList_->currentIndex();
    capacityField_->setText(QStringLiteral("0"));
    resultField_->setText(QStringLiteral("0"));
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
    QAction* about = menu.addAction(QString::fromLatin1(kAboutItemText));
    about->setData(IDM_ABOUTBOX);
    int command = 0;
    if (WindowMenuChooser()) {
        command = WindowMenuChooser()(menu);
    } else if (QAction* chosen = menu.exec(globalPos)) {
        command = chosen->data().toInt();
    }
    // The command id with its low four bits cleared names the About item.
    if ((command & ~0xF) == IDM_ABOUTBOX) OnAbout();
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
    return QDialog::eventFilter(watched, event);
}
