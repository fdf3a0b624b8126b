#include "site_dlg.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "app_text.h"
#include "qt_text.h"

namespace {
QString Text(const char* key) { return ToQString(LangText(key)); }
}  // namespace

CSiteDlg::CSiteDlg(const Texts& texts, QWidget* parent) : QDialog(parent), given_(texts) {
    setObjectName(QStringLiteral("CSiteDlg"));
    setWindowTitle(Text("CALCUL_SETUP_SITE_TITLE"));
    if (parent) setFont(parent->font());  // a window does not inherit its parent's font

    site_ = new QLineEdit(QString::fromStdString(texts.site), this);
    customer_ = new QLineEdit(QString::fromStdString(texts.customer), this);
    notes_ = new QPlainTextEdit(QString::fromStdString(texts.notes), this);
    siteShown_ = site_->text();
    customerShown_ = customer_->text();
    notesShown_ = notes_->toPlainText();
    notes_->setTabChangesFocus(true);  // Tab leaves the notes, as in the other fields
    const int line = fontMetrics().lineSpacing();
    notes_->setMinimumSize(40 * fontMetrics().averageCharWidth(), 6 * line);

    auto* form = new QFormLayout;
    const std::pair<const char*, QWidget*> rows[] = {{"CALCUL_SETUP_SITE_LABEL", site_},
                                                     {"CALCUL_SETUP_CUSTOMER_LABEL", customer_},
                                                     {"CALCUL_SETUP_NOTES_LABEL", notes_}};
    for (const auto& [key, field] : rows) {
        auto* label = new QLabel(Text(key), this);
        label->setBuddy(field);  // its mnemonic reaches the field, and screen readers name it by it
        form->addRow(label, field);
    }

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form, 1);
    layout->addWidget(buttons);
}

CSiteDlg::Texts CSiteDlg::texts() const {
    // A field shows some characters otherwise than the file holds them: one that shows what it was
    // given is no edit.
    const auto typed = [](const QString& shown, const QString& givenShown, const std::string& given) {
        return shown == givenShown ? given : shown.toStdString();
    };
    return {typed(site_->text(), siteShown_, given_.site), typed(customer_->text(), customerShown_, given_.customer),
            typed(notes_->toPlainText(), notesShown_, given_.notes)};
}
