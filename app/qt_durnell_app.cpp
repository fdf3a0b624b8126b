#include "qt_durnell_app.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <cerrno>
#include <cstdio>

#include "app_text.h"
#include "language_select.h"
#include "language_table.h"
#include "multilang_ini.h"
#include "paths.h"
#include "qt_application.h"
#include "system_language.h"

CDurnellApp::CDurnellApp(int& argc, char** argv)
    : qapp_(QApplication::instance() ? nullptr : MakeApplication(argc, argv)), exeFolder_(ExecutableFolder()) {
    // No display name: Qt would append it to every window title.
    QApplication::setApplicationName(QStringLiteral("durnell"));
}

CDurnellApp::~CDurnellApp() = default;

CMultiLangIni& CDurnellApp::langIni() { return AppLangIni(); }

bool CDurnellApp::SelectLanguage() {
    SystemLanguageId = UserDefaultLangId();
    SetSystemLanguageId(SystemLanguageId);
    const LanguageChoice choice =
        SelectLanguageFile(AppLangIni(), exeFolder_, languageIndex_.value_or(StartupLanguageIndex(RegistryPath())));
    // A file that is there and cannot be read is passed over as a missing one, but not in silence.
    for (const std::string& refused : choice.unreadable)
        std::fprintf(stderr, "%s: language file cannot be read: %s\n", program_invocation_short_name, refused.c_str());
    if (choice.loaded) {
        UseQtTranslations(choice.languageCode);
        return true;
    }
    exitCode_ = -1;  // no window
    return false;
}

void CDurnellApp::UseQtTranslations(const std::string& languageCode) {
    QGuiApplication::setLayoutDirection(IsRightToLeftLanguage(languageCode) ? Qt::RightToLeft : Qt::LeftToRight);
    if (qtTranslator_) QCoreApplication::removeTranslator(qtTranslator_.get());
    qtTranslator_.reset();
    // Qt's file for the language's locale ("qtbase_pt_BR" for pt-BR); without Debian's Qt
    // translations the standard dialogs stay in English.
    auto translator = std::make_unique<QTranslator>();
    const QLocale locale(QString::fromLatin1(LanguageLocaleTag(LanguageIndexOfCode(languageCode))));
    if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return;
    qtTranslator_ = std::move(translator);
    QCoreApplication::installTranslator(qtTranslator_.get());
}

bool CDurnellApp::InitInstance(const std::function<void()>& runDialog) {
    if (!SelectLanguage()) return false;
    runDialog();
    return false;
}
