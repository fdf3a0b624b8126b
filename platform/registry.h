#pragma once
#include <cstdint>
#include <map>
#include <string>

// The registry stands in as a read-only file in the registry-export text format of Windows
// (optional "Windows Registry Editor Version 5.00" or "REGEDIT4" header, key sections such as
// [HKEY_LOCAL_MACHINE\Software\...], values such as "Language_index"=dword:00000001), UTF-16LE
// with its byte-order mark as regedit writes it (or UTF-16BE), or UTF-8/ASCII. It is read through
// ReadFileBytes (file_read.h): a file too large or unreadable holds no key. Key paths and value names match
// without regard to letter case. Lines are taken in order as an import would take them: a later
// value of the same name replaces an earlier one. Malformed lines are skipped.

// Only the machine-wide root exists here.
enum class RegRoot { LocalMachine };

// The registry file: $DURNELL_REGISTRY when set and not empty, else the machine-wide default.
inline constexpr const char* kDefaultRegistryFile = "/etc/durnell/registry.reg";
std::string RegistryPath();

class CRegKeyEx {
public:
    explicit CRegKeyEx(std::string registryFile = RegistryPath());
    virtual ~CRegKeyEx();

    CRegKeyEx(const CRegKeyEx&) = delete;
    CRegKeyEx& operator=(const CRegKeyEx&) = delete;

    // Opens subkey under root for reading: true when the file can be read and holds the key (as
    // a section of its own or as the parent of one). An open key is closed first.
    bool Open(const std::string& subkey, RegRoot root);

    // The 32-bit value valueName of the open key; false, out unchanged, when no key is open or
    // the value is missing or of another type than dword.
    bool ReadDWORD(const std::string& valueName, std::uint32_t& out) const;

    // Forgets the open key; false when none was open.
    bool Close();

    bool IsOpen() const { return open_; }

private:
    std::string file_;
    bool open_ = false;
    std::map<std::string, std::uint32_t> dwords_;  // by lower-case name; other types left out
};
