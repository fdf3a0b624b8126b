/*
 * Runs the user's file commands against the calculator model: choose a file, read and check it,
 * hand it to the model, or write the model's text back to disk. OnOpen and Drop pass through
 * MayDiscardChanges first, which may itself lead to a save, and only then reach Open; Open and
 * Save do not ask by themselves. The remembered path and folder change in SetPath alone, after the
 * model or the disk has accepted the setup, so a failed command leaves them as they were. Two
 * process-wide hooks can stand in for the dialogs, and they are shared by all instances.
 */
#include "setup_file_commands.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QMimeData>
#include <QSettings>
#include <QUrl>
#include <utility>

#include "app_text.h"
#include "calculator_model.h"
#include "qt_message_box.h"
#include "qt_text.h"
#include "setup_file.h"
#include "site_dlg.h"

namespace {

// Returned by reference to a function-local static, so the setter swaps the hook in place and
// ChooseFile sees the change at its next call. An empty function means the real dialogs.
SetupFileCommands::FileDialogChooserHook& FileDialogChooser() {
    static SetupFileCommands::FileDialogChooserHook chooser;
    return chooser;
}
SetupFileCommands::UnsavedChangesHook& UnsavedChangesQuestion() {
    static SetupFileCommands::UnsavedChangesHook hook;
    return hook;
}

// A CALCUL_SETUP_ text; a language file without it gives the English one.
std::string SetupWords(const char* key) {
    std::string text = LangText(key);
    return text.empty() ? durnell_setup::EnglishSetupText(key) : text;
}

// Without the dot: QFileInfo::suffix() gives it that way, and ChooseFile adds the dot itself.
constexpr const char* kSetupSuffix = "durnell";

// Qt's file dialog keeps its history and view in the user's QtProject settings file when it
// closes. The program writes only what the user saves, so the user's settings files are looked for
// in a place that can never exist, a folder inside the executable file: read as empty, never written.
void KeepQtSettingsOffDisk() {
    // The static initializer makes this run once per process. It has to come before the first file
    // dialog, because setPath does not affect QSettings objects that already exist.
    static const bool done = [] {
        const QString nowhere = QCoreApplication::applicationFilePath() + QStringLiteral("/no-settings");
        for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
            QSettings::setPath(format, QSettings::UserScope, nowhere);
        return true;
    }();
    (void)done;
}

// Looks at the name only, whatever its case: "a.DURNELL" passes, "a.durnell.txt" does not, since
// the suffix is what follows the last dot. The content is checked later, in Read.
bool IsSetupFileUrl(const QUrl& url) {
    return url.isLocalFile() && QFileInfo(url.toLocalFile()).suffix().compare(kSetupSuffix, Qt::CaseInsensitive) == 0;
}

}  // namespace

SetupFileCommands::FileDialogChooserHook SetupFileCommands::SetFileDialogChooserForTesting(
    FileDialogChooserHook chooser) {
    // Handing back the old hook lets a test put it back when it ends.
    return std::exchange(FileDialogChooser(), std::move(chooser));
}

SetupFileCommands::UnsavedChangesHook SetupFileCommands::SetUnsavedChangesQuestionForTesting(UnsavedChangesHook hook) {
    return std::exchange(UnsavedChangesQuestion(), std::move(hook));
}

// The window is also the QObject parent, so it deletes the commands with itself. The model is held
// by reference and is not owned.
SetupFileCommands::SetupFileCommands(durnell_model::CalculatorModel& model, QWidget* window)
    : QObject(window), model_(model), window_(window) {}

QString SetupFileCommands::FileName() const {
    return path_.empty() ? QString() : QFileInfo(QFile::decodeName(path_.c_str())).fileName();
}

// The path is made absolute so that a later Save without a dialog reaches the same file even if
// the working directory changes. The signal goes out last, when both members are set, and also
// when the path is the same as before.
void SetupFileCommands::SetPath(const QString& path) {
    lastFolder_ = QFileInfo(path).absolutePath();
    path_ = QFile::encodeName(QFileInfo(path).absoluteFilePath()).toStdString();
    emit PathChanged();
}

QString SetupFileCommands::ChooseFile(FileDialogKind kind) {
    const QString start = lastFolder_.isEmpty() ? QDir::homePath() : lastFolder_;
    QString path;
    if (FileDialogChooser()) {
        // The hook's answer still goes through the suffix step below, just as a dialog's answer
        // does.
        path = FileDialogChooser()(kind, start);
    } else {
        KeepQtSettingsOffDisk();
        // Right to left, the pattern keeps its own direction (a left-to-right isolate that the end of
        // the text closes: the dialog reads the pattern from the closing parenthesis at the end).
        const QString pattern = QStringLiteral("(*.durnell)");
        const QString filter = ToQString(SetupWords("CALCUL_SETUP_FILTER")) + QLatin1Char(' ') +
                               (QGuiApplication::isRightToLeft() ? QChar(0x2066) + pattern : pattern);
        if (kind == FileDialogKind::Open) {
            path = QFileDialog::getOpenFileName(window_, ToQString(SetupWords("CALCUL_SETUP_DLG_OPEN")), start, filter);
        } else {
            const QString name = path_.empty() ? QStringLiteral("setup.durnell") : FileName();
            path = QFileDialog::getSaveFileName(window_, ToQString(SetupWords("CALCUL_SETUP_DLG_SAVE")),
                                                QDir(start).filePath(name), filter);
        }
    }
    // A typed "north" becomes "north.durnell", while "north.txt" keeps the suffix the user gave
    // it. Empty stays empty, because callers read it as Cancel.
    if (kind == FileDialogKind::Save && !path.isEmpty() && QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".") + kSetupSuffix;
    return path;
}

void SetupFileCommands::OnOpen() {
    // Asked before the file dialog, so a Cancel here ends the command without making the user pick
    // a file first.
    if (!MayDiscardChanges()) return;
    const QString path = ChooseFile(FileDialogKind::Open);
    if (!path.isEmpty()) Open(path);
}

bool SetupFileCommands::OnSave() {
    // The result of Save As is passed on, so cancelling its dialog counts as not saved for
    // MayDiscardChanges.
    if (path_.empty()) return OnSaveAs();
    return Save(QFile::decodeName(path_.c_str()));
}

bool SetupFileCommands::OnSaveAs() {
    const QString path = ChooseFile(FileDialogKind::Save);
    return !path.isEmpty() && Save(path);
}

void SetupFileCommands::OnSite() {
    const durnell_model::FreeTexts& texts = model_.freeTexts();
    CSiteDlg dialog({texts.site, texts.customer, texts.notes}, window_);
    if (dialog.exec() != QDialog::Accepted) return;
    // Fields the user did not touch come back byte for byte, so accepting the dialog unchanged
    // does not alter the stored texts.
    const CSiteDlg::Texts typed = dialog.texts();
    model_.SetFreeTexts({typed.site, typed.customer, typed.notes});
}

// Names the file without its folder, isolated so that it keeps its own direction in right-to-left
// text. SetupWords goes along as the lookup for the message's wording.
void SetupFileCommands::Warning(bool saving, const QString& path, const durnell_setup::SetupError& error) {
    const std::string message =
        durnell_setup::SetupMessage(saving ? durnell_setup::SetupAction::Save : durnell_setup::SetupAction::Open,
                                    IsolatedInRightToLeft(QFileInfo(path).fileName()).toStdString(), error, SetupWords);
    ShowMessageBox(window_, message, window_->windowTitle().toStdString(), MessageIcon::Warning);
}

bool SetupFileCommands::Read(const QString& path, durnell_setup::SetupRead& read) {
    read = durnell_setup::ReadSetupFile(QFile::encodeName(path).toStdString());
    // The table shows every value the engine takes, but only a model type the list offers.
    if (!read.error) {
        // Filled only because the check needs somewhere to put its result; callers get the setup
        // in read. A failed check is stored in read.error, so reading and checking report through
        // one place.
        ChannelConfig values;
        read.error = durnell_setup::CheckSetupForTable(read.setup, model_.offeredModels(), values);
    }
    if (read.error) Warning(false, path, read.error);
    return !read.error;
}

bool SetupFileCommands::Open(const QString& path) {
    durnell_setup::SetupRead read;
    if (!Read(path, read)) return false;
    // The model can still refuse a setup that passed Read. Read has already shown its own warning,
    // so only this second refusal is reported here.
    if (const durnell_setup::SetupError error = model_.Open(read.setup)) {
        Warning(false, path, error);
        return false;
    }
    SetPath(path);
    return true;
}

bool SetupFileCommands::Save(const QString& path) {
    // A file the reader would refuse (long notes) is not written.
    if (const durnell_setup::SetupError error =
            durnell_setup::SaveSetupFile(QFile::encodeName(path).toStdString(), model_.SetupText())) {
        Warning(true, path, error);
        return false;
    }
    // Marked saved before SetPath, so a slot on PathChanged already finds the model unmodified.
    model_.MarkSaved();
    SetPath(path);
    return true;
}

SetupFileCommands::UnsavedAnswer SetupFileCommands::AskAboutUnsavedChanges() {
    QString question;
    if (path_.empty())
        question = ToQString(LangText("CALCUL_SETUP_UNSAVED"));
    else
        question = ToQString(LangText("CALCUL_SETUP_UNSAVED_FILE"))
                       .replace(QStringLiteral("%s"), IsolatedInRightToLeft(FileName()));
    // The hook receives the finished question, file name included, so a test can check the wording
    // too.
    if (UnsavedChangesQuestion()) return UnsavedChangesQuestion()(question);
    QMessageBox box(QMessageBox::Warning, window_->windowTitle(), question,
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, window_);
    // Without this Qt guesses the format, and a file name that looks like markup could be rendered
    // as such.
    box.setTextFormat(Qt::PlainText);
    box.setInformativeText(ToQString(LangText("CALCUL_SETUP_UNSAVED_LOST")));
    box.setDefaultButton(QMessageBox::Save);
    // Closing the box counts as Escape, so it ends as Cancel and nothing is lost.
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

bool SetupFileCommands::MayDiscardChanges() {
    if (!model_.IsModified()) return true;
    switch (AskAboutUnsavedChanges()) {
        case UnsavedAnswer::Save:
            // Discarding is allowed only if the save worked: a failed write or a cancelled Save As
            // gives false, and the changes stay in the window.
            return OnSave();
        case UnsavedAnswer::Discard:
            return true;
        case UnsavedAnswer::Cancel:
            break;
    }
    return false;
}

bool SetupFileCommands::IsSetupFileDrop(const QMimeData& data) {
    const QList<QUrl> urls = data.urls();
    return urls.size() == 1 && IsSetupFileUrl(urls.first());
}

void SetupFileCommands::Drop(const QMimeData& data) {
    // The drop is checked before the question, so a foreign drop never brings it up. The check
    // also guarantees exactly one URL for first().
    if (IsSetupFileDrop(data) && MayDiscardChanges()) Open(data.urls().first().toLocalFile());
}
