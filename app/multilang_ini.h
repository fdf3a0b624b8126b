#pragma once
#include <string>

// The language file reader. Nothing is cached: every lookup reads the file again.
class CMultiLangIni {
public:
    CMultiLangIni() = default;
    virtual ~CMultiLangIni();

    // Empty path: false, and the remembered path stays. Any other path is remembered; true when
    // a file or folder exists there.
    bool LoadLangFile(const std::string& path);

    // The value of key in section of the remembered file, empty when missing. With expandEscapes,
    // backslash-n, then backslash-r, then backslash-t become LF, CR and TAB.
    std::string GetLangText(const std::string& section, const std::string& key, bool expandEscapes) const;

    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// Every lookup of the application uses this section.
inline constexpr const char* kLangSection = "CALCULATOR_DLG";
