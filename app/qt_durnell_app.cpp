#include "qt_durnell_app.h"

#include "app_text.h"
#include "language_select.h"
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
    if (choice.loaded) return true;
    exitCode_ = -1;  // no window, no message
    return false;
}

bool CDurnellApp::InitInstance(const std::function<void()>& runDialog) {
    if (!SelectLanguage()) return false;
    runDialog();
    return false;
}
