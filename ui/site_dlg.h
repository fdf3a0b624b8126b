#pragma once
#include <QDialog>
#include <QString>
#include <string>

class QLineEdit;
class QPlainTextEdit;

// "Site…": the free texts a setup file keeps and the report prints — the site, the customer and
// notes — edited as a person types them.
class CSiteDlg : public QDialog {
    Q_OBJECT
public:
    struct Texts {
        std::string site, customer, notes;  // UTF-8
        bool operator==(const Texts&) const = default;
    };
    explicit CSiteDlg(const Texts& texts, QWidget* parent = nullptr);

    // The texts as typed; a field left as it was shown gives back its text byte for byte, however
    // the field had to show it (a non-breaking space, a CR LF or a U+2028 in the notes).
    Texts texts() const;
    QLineEdit* siteField() const { return site_; }
    QLineEdit* customerField() const { return customer_; }
    QPlainTextEdit* notesField() const { return notes_; }

private:
    Texts given_;
    QString siteShown_, customerShown_, notesShown_;  // the given texts as the fields show them
    QLineEdit* site_;
    QLineEdit* customer_;
    QPlainTextEdit* notes_;
};
