#include "qt_durnell_app.h"

#include "app_text.h"
#include "language_select.h"
#include "multilang_ini.h"
#include "paths.h"
#include "system_language.h"
#include "version_info.h"

CDurnellApp::CDurnellApp(int& argc, char** argv)
    : qapp_(QApplication::instance() ? nullptr : std::make_unique<QApplication>(argc, argv)), exeFolder_(ExecutableFolder()) {
    QApplication::setApplicationName(QStringLiteral("durnell"));
    if (auto name = VersionInfoField("ProductName")) QApplication::setApplicationDisplayName(QString::fromStdString(*name));
}

CDurnellApp::~CDurnellApp() = default;

CMultiLangIni& CDurnellApp::langIni() { return AppLangIni(); }

bool CDurnellApp::SelectLanguage() {
    SystemLanguageId = UserDefaultLangId();
    SetSystemLanguageId(SystemLanguageId);
    const LanguageChoice choice = SelectLanguageFile(AppLangIni(), exeFolder_, RegistryPath());
    if (choice.loaded) return true;
    exitCode_ = -1;  // no window, no message
    return false;
}

bool CDurnellApp::InitInstance(const std::function<void()>& runDialog) {
    if (!SelectLanguage()) return false;
    runDialog();
    return false;
}
