#include "qt_durnell_app.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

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
    if (choice.loaded) {
        UseQtTranslations(choice.languageCode);
        return true;
    }
    exitCode_ = -1;  // no window, no message
    return false;
}

void CDurnellApp::UseQtTranslations(const std::string& languageCode) {
    const char* locale = QtLocaleOfCode(languageCode);
    QGuiApplication::setLayoutDirection(locale ? QLocale(QString::fromLatin1(locale)).textDirection()
                                               : Qt::LeftToRight);
    if (!locale) return;
    // Without Debian's Qt translations the standard dialogs stay in English.
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QStringLiteral("qtbase_") + QString::fromLatin1(locale),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return;
    if (qtTranslator_) QCoreApplication::removeTranslator(qtTranslator_.get());
    qtTranslator_ = std::move(translator);
    QCoreApplication::installTranslator(qtTranslator_.get());
}

bool CDurnellApp::InitInstance(const std::function<void()>& runDialog) {
    if (!SelectLanguage()) return false;
    runDialog();
    return false;
}
