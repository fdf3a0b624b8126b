#pragma once
// The window's setup-file commands: Open, Save and Save As with their file dialogs, Site and
// Customer, a setup file dropped on the window, and the question before unsaved changes are lost.
// What a caller may rely on:
// - They act on the window's model (Open, MarkSaved, SetFreeTexts); the path of the file last
//   opened or saved is theirs, and PathChanged tells the window when it changes.
// - A file that cannot be opened or saved is a warning naming the file and the problem; the model
//   and the path stay as they were.
// - A dialog of theirs is the test's to answer when a hook is set (the file dialogs, the question).
#include <QObject>
#include <QString>
#include <functional>
#include <string>

class QMimeData;
class QWidget;
namespace durnell_model {
class CalculatorModel;
}
namespace durnell_setup {
struct SetupError;
struct SetupRead;
}  // namespace durnell_setup

class SetupFileCommands : public QObject {
    Q_OBJECT
public:
    // model must outlive the commands; window is where their dialogs open.
    SetupFileCommands(durnell_model::CalculatorModel& model, QWidget* window);

    // Tests choose the file instead of a person: the chooser gets the dialog's kind and start folder
    // and answers a path (empty for Cancel). An empty function restores the real dialogs. Answers
    // the chooser it replaces.
    enum class FileDialogKind { Open, Save };
    using FileDialogChooserHook = std::function<QString(FileDialogKind, const QString&)>;
    static FileDialogChooserHook SetFileDialogChooserForTesting(FileDialogChooserHook chooser);
    // Tests answer the question about unsaved changes instead of a person; an empty function
    // restores the real question. Answers the function it replaces.
    enum class UnsavedAnswer { Save, Discard, Cancel };
    using UnsavedChangesHook = std::function<UnsavedAnswer(const QString& question)>;
    static UnsavedChangesHook SetUnsavedChangesQuestionForTesting(UnsavedChangesHook hook);

    // The file last opened or saved, as an absolute path in the file system's encoding; empty for none.
    const std::string& path() const { return path_; }
    // Its name alone; empty for none.
    QString FileName() const;

    // Opens and saves a setup file; false, after the warning, when it cannot be done.
    bool Open(const QString& path);
    bool Save(const QString& path);
    // The menus' commands. Open asks first about unsaved changes, then for a file; Save writes to
    // the open file without a dialog (Save As when there is none); Save As asks for a file. Each
    // answers whether the setup was saved.
    void OnOpen();
    bool OnSave();
    bool OnSaveAs();
    // "Site and Customer…": the free texts of the setup.
    void OnSite();
    // Saved, discarded or nothing to lose: true; cancelled (or the save failed): false.
    bool MayDiscardChanges();

    // A setup file asked for with the Open dialog (empty for Cancel), for another command.
    QString ChooseFile(FileDialogKind kind);
    // A setup file read and checked as Open reads it; false after the warning when it cannot be.
    bool Read(const QString& path, durnell_setup::SetupRead& read);

    // Drag and drop: one setup file is taken, anything else refused.
    static bool IsSetupFileDrop(const QMimeData& data);
    void Drop(const QMimeData& data);

signals:
    void PathChanged();

private:
    void Warning(bool saving, const QString& path, const durnell_setup::SetupError& error);
    UnsavedAnswer AskAboutUnsavedChanges();
    void SetPath(const QString& path);

    durnell_model::CalculatorModel& model_;
    QWidget* window_;
    std::string path_;
    QString lastFolder_;  // of the last setup file opened or saved in this run
};
