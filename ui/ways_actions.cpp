// The window's side of the ways to a target (a way applied as if by hand) and of Compare with Setup.
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>

#include "calculator_setup.h"
#include "channel_table.h"
#include "compare_dlg.h"
#include "dlg_int.h"
#include "durnell_dlg.h"
#include "setup_compare.h"
#include "setup_file.h"

void CDurnellDlg::ForgetPlan() {
    plannedTarget_.reset();
    plannedWays_.reset();
}

void CDurnellDlg::ApplyWayToWindow(const Way& way) {
    ChannelConfig channels = panel_->grid()->channels();
    RecorderDisks disks{ParseDlgItemInt(diskCountField_->text().toStdString()),
                        ParseDlgItemInt(capacityField_->text().toStdString()), CurrentArray()};
    ApplyWay(way, panel_->channelCount(), channels, disks);
    // The cells that change are written as the menus and the editor write them.
    panel_->ApplyChannelValues(channels);
    if (way.knob == WayKnob::Disks) diskCountField_->setText(QString::number(disks.disks));
    if (way.knob == WayKnob::Capacity) capacityField_->setText(QString::number(disks.capacity));
    InputsChanged();
    OnCalculate();
}

void CDurnellDlg::OnCompareSetup() {
    const QString path = ChooseSetupFile(FileDialogKind::Open);
    if (!path.isEmpty()) CompareWithSetupFile(path);
}

bool CDurnellDlg::CompareWithSetupFile(const QString& path) {
    const durnell_setup::SetupRead read = durnell_setup::ReadSetupFile(QFile::encodeName(path).toStdString());
    durnell_setup::SetupValues other;
    int modelIndex = -1;
    durnell_setup::SetupError error = read.error;
    // The other setup is read as Open would read it, so using it cannot fail later.
    if (!error) error = CheckSetupForWindow(read.setup, other.config, modelIndex);
    if (error) {
        SetupWarning(false, path, error);
        return false;
    }
    other.disks = read.setup.request.disks.value_or(1);
    other.capacity = read.setup.request.capacity;
    other.array = durnell_setup::ArrayOf(read.setup.request);

    durnell_setup::SetupValues current;
    current.config = panel_->grid()->channels();
    current.config.modelType = panel_->modelType();
    current.config.channelCount = panel_->channelCount();
    current.config.videoStandard = panel_->videoStandard() ? StandardPal : StandardNtsc;
    const auto given = [](const QLineEdit* field) {
        const int n = ParseDlgItemInt(field->text().toStdString());
        return n > 0 ? std::optional(n) : std::nullopt;
    };
    current.disks = given(diskCountField_);
    current.capacity = given(capacityField_);
    current.array = CurrentArray();

    CCompareDlg dialog(current, other, QFileInfo(path).fileName(), this);
    // Using the other setup is opening it, with the question about unsaved changes first.
    if (dialog.exec() == QDialog::Accepted && MayDiscardChanges()) return OpenSetupFile(path);
    return false;
}
