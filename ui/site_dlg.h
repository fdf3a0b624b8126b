#pragma once
#include <QDialog>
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

    Texts texts() const;
    QLineEdit* siteField() const { return site_; }
    QLineEdit* customerField() const { return customer_; }
    QPlainTextEdit* notesField() const { return notes_; }

private:
    QLineEdit* site_;
    QLineEdit* customer_;
    QPlainTextEdit* notes_;
};
