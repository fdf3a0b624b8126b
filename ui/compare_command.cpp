/*
 * Builds two SetupValues of the same form, one from a chosen file and one from the model, and
 * hands them to the comparison dialog. Building them changes nothing in the model; if the dialog
 * is accepted, the file is opened through files_, the same object that read it.
 */
#include "compare_command.h"

#include <QFileInfo>
#include <QString>

#include "calculator_model.h"
#include "compare_dlg.h"
#include "setup_compare.h"
#include "setup_file.h"
#include "setup_file_commands.h"

void CompareCommand::Run() {
    const QString path = files_.ChooseFile(SetupFileCommands::FileDialogKind::Open);
    if (!path.isEmpty()) CompareWithFile(path);
}

bool CompareCommand::CompareWithFile(const QString& path) {
    // The other setup is read as Open would read it, so using it cannot fail later.
    durnell_setup::SetupRead read;
    if (!files_.Read(path, read)) return false;
    durnell_setup::SetupValues other;
    // A true result refuses the setup. The check also fills other's channel table and cameras; the
    // lines below add the remaining values.
    if (durnell_setup::CheckSetupForTable(read.setup, model_.offeredModels(), other.config, &other.cameras))
        return false;
    const durnell_setup::Request& request = read.setup.request;
    other.disks = request.disks.value_or(1);  // none in the file: one disk, as Open reads it
    other.capacity = request.capacity;
    other.array = durnell_setup::ArrayOf(request);
    const durnell_setup::SetupValues resolved = durnell_setup::ValuesOf(request);
    other.limits = resolved.limits;
    other.motion = resolved.motion;
    other.measuredGB = request.measuredGB;
    other.measuredHours = request.measuredHours;
    other.site = read.setup.site;
    other.customer = read.setup.customer;
    other.notes = read.setup.notes;

    durnell_setup::SetupValues current;
    current.config = model_.channels();
    // The model gives 0 for a count that is not set, the file an empty optional. Turning 0 into
    // nullopt lets the two compare as equally missing.
    const auto given = [](int n) { return n > 0 ? std::optional(n) : std::nullopt; };
    current.disks = given(model_.DiskCount());
    current.capacity = given(model_.Capacity());
    current.array = model_.array();
    current.cameras = model_.cameras();
    current.limits = model_.limits();
    current.motion = model_.motion();
    // Without a measurement both fields stay empty, as they do for a file that has none.
    if (const auto& measured = model_.measured()) {
        current.measuredGB = measured->gigabytes;
        current.measuredHours = measured->hours;
    }
    current.site = model_.freeTexts().site;
    current.customer = model_.freeTexts().customer;
    current.notes = model_.freeTexts().notes;

    CCompareDlg dialog(current, other, QFileInfo(path).fileName(), window_);
    // Using the other setup is opening it, with the question about unsaved changes first.
    if (dialog.exec() == QDialog::Accepted && files_.MayDiscardChanges()) return files_.Open(path);
    return false;
}
