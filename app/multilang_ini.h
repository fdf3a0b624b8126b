#pragma once
#include <functional>
#include <optional>
#include <string>

#include "lang_file_cache.h"

// The language file reader. A caller may rely on this:
// - Every lookup sees the file as it is now: a file edited, replaced or removed while the program
//   runs gives its new texts at the next lookup. An unchanged file (same device, inode, size and
//   modification time) is not read again.
// - Texts come back as UTF-8. Whether a file is UTF-8 is decided for the whole file (a byte-order
//   mark, or every byte of it valid UTF-8); any other file is decoded in its language's code page.
// - A key of the features added to the original program (CALCUL_SETUP_, CALCUL_PLAN_,
//   CALCUL_REPORT_, CALCUL_ACCESS_, CALCUL_MENU_, CALCUL_RESULT_, CALCUL_WEB_, CALCUL_WAYS_,
//   CALCUL_COMPARE_, CALCUL_ARRAY_, CALCUL_CAMERA_, CALCUL_LIMIT_, CALCUL_MOTION_, CALCUL_MEASURED_) that the
//   file lacks or
//   leaves empty takes the English file's text; any other missing key gives the empty text.
// - A file that is missing, unreadable or larger than 1 MiB gives only empty texts (and English
//   ones for the new keys).
class CMultiLangIni {
public:
    CMultiLangIni() = default;
    virtual ~CMultiLangIni();

    // Empty path: false, and the remembered path stays. Any other path is remembered; true when
    // a file or folder exists there. The English file becomes eng_lang_calculator.ini in the same
    // folder (its name matched without regard to case).
    bool LoadLangFile(const std::string& path);

    // The English file the new keys fall back on, when it is not the one beside the loaded file.
    void SetEnglishFile(const std::string& path) { englishPath_ = path; }

    // The value of key in section of the remembered file, empty when missing. With expandEscapes,
    // backslash-n, then backslash-r, then backslash-t become LF, CR and TAB.
    std::string GetLangText(const std::string& section, const std::string& key, bool expandEscapes) const;

    const std::string& path() const { return path_; }

private:
    std::string path_;
    std::string englishPath_;
    mutable LangFileCache file_;
    mutable LangFileCache english_;
};

// Every lookup of the application uses this section.
inline constexpr const char* kLangSection = "CALCULATOR_DLG";

// The value of a key in one language's texts; nullopt when missing.
using LangValueFinder = std::function<std::optional<std::string>(const std::string& key)>;
// A text as GetLangText gives it, from a language's values and the English ones the new features'
// keys fall back on; for the reader above and for texts kept in memory (the offline page).
std::string LangTextFrom(const LangValueFinder& own, const LangValueFinder& english, const std::string& key,
                         bool expandEscapes);
