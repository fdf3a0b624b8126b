/*
 * Asks for one whole percentage in a modal-style form and stores nothing itself: the constructor
 * builds the box from the caller's current value, and the caller reads the choice back through
 * share() once the dialog has closed.
 */
#include "motion_dlg.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

#include "app_text.h"
#include "qt_text.h"
#include "recording_time.h"

namespace {
QString Text(const char* key) { return ToQString(LangText(key)); }
}  // namespace

CMotionDlg::CMotionDlg(int current, int channel, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("CMotionDlg"));
    const QString which = channel == 0 ? Text("CALCUL_MOTION_ALL") : Text("CALCUL_MOTION_CHANNEL").arg(channel);
    setWindowTitle(Text("CALCUL_MOTION_TITLE") + QStringLiteral(" \u2014 ") + which);
    if (parent) setFont(parent->font());  // a window does not inherit its parent's font

    share_ = new QSpinBox(this);
    share_->setObjectName(QStringLiteral("motionShare"));
    // The range must come before the value: a spin box clamps to the range it has, by default 0 to
    // 99, so a current share of 100 would turn into 99.
    share_->setRange(kMinMotionShare, kMaxMotionShare);
    share_->setSuffix(QStringLiteral(" %"));
    share_->setValue(current);
    share_->setAccessibleName(Text("CALCUL_MOTION_ACCESS"));
    // With the number selected and the focus set below, typing replaces the old share at once.
    share_->selectAll();
    auto* label = new QLabel(Text("CALCUL_MOTION_LABEL"), this);
    label->setTextFormat(Qt::PlainText);
    label->setBuddy(share_);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(share_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(buttons);
    share_->setFocus();
}

// Cancel does not restore the starting value, so the result counts only after the dialog was
// accepted.
int CMotionDlg::share() const { return share_->value(); }
