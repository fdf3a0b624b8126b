#pragma once
#include <QApplication>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class CMultiLangIni;
class QTranslator;

// The application object: chooses the language file, runs the calculator window and ends the
// run when it closes.
class CDurnellApp {
public:
    CDurnellApp(int& argc, char** argv);
    virtual ~CDurnellApp();

    // Runs the main window through runDialog once a language file is loaded; false in every case,
    // so the run ends when it returns.
    bool InitInstance(const std::function<void()>& runDialog);
    // Loads the language file; Qt's own dialogs (files, printing, message box buttons) then speak
    // its language too, and a right-to-left language turns the layout of every dialog round.
    bool SelectLanguage();

    int exitCode() const { return exitCode_; }
    CMultiLangIni& langIni();
    std::uint16_t SystemLanguageId = 0;

    // A language chosen for this run (--language) instead of the registry or the desktop.
    void SetLanguageIndex(std::int32_t index) { languageIndex_ = index; }

    // The executable's folder; tests point it elsewhere.
    void SetExecutableFolder(const std::string& folder) { exeFolder_ = folder; }

private:
    void UseQtTranslations(const std::string& languageCode);

    std::unique_ptr<QApplication> qapp_;
    std::unique_ptr<QTranslator> qtTranslator_;
    std::string exeFolder_;
    std::optional<std::int32_t> languageIndex_;
    int exitCode_ = 0;
};
