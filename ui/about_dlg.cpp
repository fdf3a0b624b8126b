#include "about_dlg.h"

#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>

#include "app_text.h"
#include "qt_text.h"
#include "resource_ids.h"
#include "version_info.h"

namespace {
// Dialog units of the 8-point dialog font to pixels.
constexpr int Dx(int units) { return units * 6 / 4; }
constexpr int Dy(int units) { return units * 13 / 8; }
}  // namespace

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("CAboutDlg"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::CustomizeWindowHint);
    QFont dialogFont = font();
    dialogFont.setPixelSize(11);
    setFont(dialogFont);
    setFixedSize(Dx(258), Dy(74));

    auto* icon = new QLabel(this);
    icon->setPixmap(QPixmap(QStringLiteral(":/durnell-32.png")));
    icon->setGeometry(Dx(11), Dy(17), 32, 32);

    // The version and comment lines get the legal line's width, so real strings are not cut.
    comments_ = new QLabel(QString::fromLatin1(kCommentsPlaceholder), this);
    comments_->setGeometry(Dx(39), Dy(10), Dx(188), Dy(11));
    version_ = new QLabel(QString::fromLatin1(kVersionPlaceholder), this);
    version_->setGeometry(Dx(39), Dy(25), Dx(188), Dy(11));
    copyright_ = new QLabel(QString::fromLatin1(kCopyrightPlaceholder), this);
    copyright_->setGeometry(Dx(39), Dy(40), Dx(188), Dy(8) + 2);
    for (QLabel* l : {comments_, version_, copyright_}) l->setTextFormat(Qt::PlainText);

    ok_ = new QPushButton(this);
    ok_->setObjectName(QStringLiteral("control%1").arg(IDOK));
    ok_->setGeometry(Dx(201), Dy(53), Dx(50), Dy(14));
    ok_->setDefault(true);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);

    // Right to left, the box is mirrored: the icon on the right, the lines beside it from the right.
    if (isRightToLeft()) {
        for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            child->setGeometry(QStyle::visualRect(Qt::RightToLeft, rect(), child->geometry()));
        for (QLabel* l : {comments_, version_, copyright_}) l->setAlignment(Qt::AlignRight | Qt::AlignAbsolute);
    }

    OnInitDialog();
}

void CAboutDlg::OnInitDialog() {
    setWindowTitle(ToQString(LangText("CALCUL_ABOUT_DIALOG_TITLE")));
    ok_->setText(ToQString(LangText("CALCUL_COMMON_OK_BUTTON")));
    SetVersionTexts();
}

void CAboutDlg::SetVersionTexts() {
    // At the first missing string, stop: the texts not yet set keep their placeholders.
    const auto version = VersionText();
    if (!version) return;
    version_->setText(ToQString("Ver. " + *version));
    const auto comments = VersionInfoField("Comments");
    if (!comments) return;
    comments_->setText(ToQString(*comments));
    const auto copyright = VersionInfoField("LegalCopyright");
    if (!copyright) return;
    copyright_->setText(ToQString(*copyright));
}
