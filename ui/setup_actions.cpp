// The window's setup-file commands: Open, Save and Save As with their file dialogs, the site and
// customer texts, a setup file dropped on the window, and the question before unsaved changes are
// lost.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QSettings>
#include <QSignalBlocker>
#include <QUrl>
#include <optional>
#include <utility>

#include "app_text.h"
#include "calculator_setup.h"
#include "channel_table.h"
#include "dlg_int.h"
#include "durnell_dlg.h"
#include "language_select.h"
#include "qt_message_box.h"
#include "qt_text.h"
#include "setup_file.h"
#include "site_dlg.h"

namespace {

std::function<QString(CDurnellDlg::FileDialogKind, const QString&)>& FileDialogChooser() {
    static std::function<QString(CDurnellDlg::FileDialogKind, const QString&)> chooser;
    return chooser;
}
CDurnellDlg::UnsavedChangesHook& UnsavedChangesQuestion() {
    static CDurnellDlg::UnsavedChangesHook hook;
    return hook;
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

CDurnellDlg::UnsavedChangesHook CDurnellDlg::SetUnsavedChangesQuestionForTesting(UnsavedChangesHook hook) {
    return std::exchange(UnsavedChangesQuestion(), std::move(hook));
}

QString CDurnellDlg::ChooseSetupFile(FileDialogKind kind) {
    const QString start = lastFolder_.isEmpty() ? QDir::homePath() : lastFolder_;
    QString path;
    if (FileDialogChooser()) {
        path = FileDialogChooser()(kind, start);
    } else {
        KeepQtSettingsOffDisk();
        // Right to left, the pattern keeps its own direction (a left-to-right isolate that the end of
        // the text closes: the dialog reads the pattern from the closing parenthesis at the end).
        const QString pattern = QStringLiteral("(*.durnell)");
        const QString filter = ToQString(SetupWords("CALCUL_SETUP_FILTER")) + QLatin1Char(' ') +
                               (QGuiApplication::isRightToLeft() ? QChar(0x2066) + pattern : pattern);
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
    if (!MayDiscardChanges()) return;
    const QString path = ChooseSetupFile(FileDialogKind::Open);
    if (!path.isEmpty()) OpenSetupFile(path);
}

bool CDurnellDlg::OnSaveSetup() {
    if (openSetup_.path.empty()) return OnSaveSetupAs();
    return SaveSetupFile(QFile::decodeName(openSetup_.path.c_str()));
}

bool CDurnellDlg::OnSaveSetupAs() {
    const QString path = ChooseSetupFile(FileDialogKind::Save);
    return !path.isEmpty() && SaveSetupFile(path);
}

void CDurnellDlg::OnSite() {
    CSiteDlg dialog({openSetup_.site, openSetup_.customer, openSetup_.notes}, this);
    if (dialog.exec() != QDialog::Accepted) return;
    const CSiteDlg::Texts texts = dialog.texts();
    openSetup_.site = texts.site;
    openSetup_.customer = texts.customer;
    openSetup_.notes = texts.notes;
    InputsChanged();
}

void CDurnellDlg::SetupWarning(bool saving, const QString& path, const durnell_setup::SetupError& error) {
    const std::string message =
        durnell_setup::SetupMessage(saving ? durnell_setup::SetupAction::Save : durnell_setup::SetupAction::Open,
                                    IsolatedInRightToLeft(QFileInfo(path).fileName()).toStdString(), error, SetupWords);
    ShowMessageBox(this, message, windowTitle().toStdString(), MessageIcon::Warning);
}

durnell_setup::SetupError CDurnellDlg::CheckSetupForWindow(const durnell_setup::SetupFile& setup, ChannelConfig& values,
                                                           int& modelIndex, ChannelCameras* cameras) const {
    // The table shows every value the engine takes, but only a model type the list offers.
    durnell_setup::SetupError error =
        durnell_setup::CheckSetupForTable(setup, OfferedModelTypes(oemMode_), values, cameras);
    if (!error) modelIndex = modelTypeList_->findData(values.modelType);
    return error;
}

bool CDurnellDlg::OpenSetupFile(const QString& path) {
    const durnell_setup::SetupRead read = durnell_setup::ReadSetupFile(QFile::encodeName(path).toStdString());
    ChannelConfig values;
    ChannelCameras cameras;
    int modelIndex = -1;
    durnell_setup::SetupError error = read.error;
    if (!error) error = CheckSetupForWindow(read.setup, values, modelIndex, &cameras);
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
    panel_->grid()->SetCameras(cameras);
    const durnell_setup::Request& request = read.setup.request;
    // A file without a disk count means one disk, as the command line reads it.
    diskCountField_->setText(QString::number(request.disks.value_or(1)));
    capacityField_->setText(QString::number(request.capacity.value_or(0)));
    SetArray(durnell_setup::ArrayOf(request));

    openSetup_ = {QFile::encodeName(QFileInfo(path).absoluteFilePath()).toStdString(), read.setup.site,
                  read.setup.notes, read.setup.customer};
    // A plan belongs to the setup it was made for.
    ForgetPlan();
    if (request.capacity) OnCalculate();
    savedSetup_ = SetupTextOfWindow(true);
    InputsChanged();
    return true;
}

std::string CDurnellDlg::SetupTextOfWindow(bool withFreeTexts) const {
    const ChannelConfig& table = panel_->grid()->channels();
    const int disks = ParseDlgItemInt(diskCountField_->text().toStdString());
    const int capacity = ParseDlgItemInt(capacityField_->text().toStdString());
    const auto given = [](int n) { return n > 0 ? std::optional(n) : std::nullopt; };
    const durnell_setup::SetupAdditions additions{CurrentArray(), panel_->grid()->cameras()};
    if (!withFreeTexts) return durnell_setup::SetupText(table, given(disks), given(capacity), {}, {}, {}, additions);
    return durnell_setup::SetupText(table, given(disks), given(capacity), openSetup_.site, openSetup_.notes,
                                    openSetup_.customer, additions);
}

bool CDurnellDlg::SaveSetupFile(const QString& path) {
    const std::string text = SetupTextOfWindow(true);
    // Long notes could make a file the reader refuses: such a file is not written.
    durnell_setup::SetupError error;
    if (text.size() > durnell_setup::kMaxSetupFileBytes)
        error.problem = durnell_setup::SetupProblem::TooLarge;
    else
        error = durnell_setup::WriteSetupFile(QFile::encodeName(path).toStdString(), text);
    if (error) {
        SetupWarning(true, path, error);
        return false;
    }
    lastFolder_ = QFileInfo(path).absolutePath();
    openSetup_.path = QFile::encodeName(QFileInfo(path).absoluteFilePath()).toStdString();
    savedSetup_ = text;
    InputsChanged();
    return true;
}

CDurnellDlg::UnsavedAnswer CDurnellDlg::AskAboutUnsavedChanges() {
    QString question;
    if (openSetup_.path.empty()) {
        question = ToQString(LangText("CALCUL_SETUP_UNSAVED"));
    } else {
        const QString name = QFileInfo(QFile::decodeName(openSetup_.path.c_str())).fileName();
        question =
            ToQString(LangText("CALCUL_SETUP_UNSAVED_FILE")).replace(QStringLiteral("%s"), IsolatedInRightToLeft(name));
    }
    if (UnsavedChangesQuestion()) return UnsavedChangesQuestion()(question);
    QMessageBox box(QMessageBox::Warning, windowTitle(), question,
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
    box.setTextFormat(Qt::PlainText);
    box.setInformativeText(ToQString(LangText("CALCUL_SETUP_UNSAVED_LOST")));
    box.setDefaultButton(QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
        case QMessageBox::Save:
            return UnsavedAnswer::Save;
        case QMessageBox::Discard:
            return UnsavedAnswer::Discard;
        default:
            return UnsavedAnswer::Cancel;
    }
}

bool CDurnellDlg::MayDiscardChanges() {
    if (!modified_) return true;
    switch (AskAboutUnsavedChanges()) {
        case UnsavedAnswer::Save:
            return OnSaveSetup();
        case UnsavedAnswer::Discard:
            return true;
        case UnsavedAnswer::Cancel:
            break;
    }
    return false;
}

void CDurnellDlg::dragEnterEvent(QDragEnterEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.size() == 1 && IsSetupFileUrl(urls.first())) event->acceptProposedAction();
}

void CDurnellDlg::dropEvent(QDropEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.size() != 1 || !IsSetupFileUrl(urls.first())) return;
    event->acceptProposedAction();
    if (MayDiscardChanges()) OpenSetupFile(urls.first().toLocalFile());
}
