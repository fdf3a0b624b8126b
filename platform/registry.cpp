/*
 * Looks up one key in a registry-export text file and keeps its dword values in memory. Open reads
 * and parses the whole file on each call, and ReadDWORD then answers from the map alone, so later
 * changes to the file show only after another Open. Section names, the requested subkey and value
 * names are all folded to lower case before they are compared or stored; a new lookup has to fold
 * its name in the same way.
 */
#include "registry.h"

#include <cstdlib>
#include <optional>
#include <string_view>
#include <utility>

#include "ascii.h"
#include "text_file.h"

namespace {

// "HKEY_LOCAL_MACHINE\A\B" -> "a\b"; nullopt for another root or a deletion ([-...]).
std::optional<std::string> KeyOfSection(std::string_view name) {
    name = Trim(name);
    for (std::string_view root : {"HKEY_LOCAL_MACHINE", "HKLM"}) {
        if (name.size() < root.size() || !EqualsNoCase(name.substr(0, root.size()), root)) continue;
        std::string_view rest = name.substr(root.size());
        // The root name must end at a backslash or at the end of the section: "HKLM\A" passes,
        // "HKLMX\A" does not.
        if (!rest.empty() && rest.front() != '\\') continue;
        while (!rest.empty() && rest.front() == '\\') rest.remove_prefix(1);
        while (!rest.empty() && rest.back() == '\\') rest.remove_suffix(1);
        return AsciiLowerCopy(rest);
    }
    return std::nullopt;
}

std::string NormalizeSubkey(std::string_view subkey) {
    while (!subkey.empty() && subkey.front() == '\\') subkey.remove_prefix(1);
    while (!subkey.empty() && subkey.back() == '\\') subkey.remove_suffix(1);
    return AsciiLowerCopy(subkey);
}

// A quoted value name with \" and \\ escapes, or '@' for the default value. On success pos is
// just past the name.
std::optional<std::string> ParseValueName(std::string_view line, std::size_t& pos) {
    // The line must not be empty and must start with '@' or a quote; Open checks both before the
    // call. The default value gets the empty name.
    if (line.front() == '@') {
        pos = 1;
        return std::string();
    }
    std::string name;
    for (std::size_t i = 1; i < line.size(); ++i) {
        // A backslash takes the next character literally, whatever it is, so an escaped quote does
        // not end the name: "a\"b" gives a"b.
        if (line[i] == '\\' && i + 1 < line.size()) {
            name += line[++i];
        } else if (line[i] == '"') {
            pos = i + 1;
            return name;
        } else {
            name += line[i];
        }
    }
    // The closing quote is missing, so the caller skips the line.
    return std::nullopt;
}

// "dword:" followed by one to eight hex digits.
std::optional<std::uint32_t> ParseDword(std::string_view data) {
    constexpr std::string_view kPrefix = "dword:";
    if (data.size() <= kPrefix.size() || !EqualsNoCase(data.substr(0, kPrefix.size()), kPrefix)) return std::nullopt;
    const std::string_view digits = data.substr(kPrefix.size());
    // Eight digits fill the 32 bits exactly; a ninth would shift the first one out.
    // "dword:0000001f" gives 31.
    if (digits.size() > 8) return std::nullopt;
    std::uint32_t value = 0;
    for (char c : digits) {
        const char l = AsciiLower(c);
        int d;
        if (l >= '0' && l <= '9')
            d = l - '0';
        else if (l >= 'a' && l <= 'f')
            d = l - 'a' + 10;
        else
            return std::nullopt;
        value = value << 4 | static_cast<std::uint32_t>(d);
    }
    return value;
}

}  // namespace

std::string RegistryPath() {
    const char* env = std::getenv("DURNELL_REGISTRY");
    return env != nullptr && *env != '\0' ? std::string(env) : std::string(kDefaultRegistryFile);
}

CRegKeyEx::CRegKeyEx(std::string registryFile) : file_(std::move(registryFile)) {}

CRegKeyEx::~CRegKeyEx() = default;

bool CRegKeyEx::Open(const std::string& subkey, RegRoot root) {
    // Closing first means a failed Open leaves no key open, not the previous one.
    Close();
    if (root != RegRoot::LocalMachine) return false;
    const std::optional<TextFile> file = ReadTextFile(file_);
    if (!file) return false;
    const std::string wanted = NormalizeSubkey(subkey);

    bool found = false;
    bool inside = false;
    std::map<std::string, std::uint32_t> dwords;
    LineCursor lines(file->text);
    for (std::string_view read; lines.Next(read);) {
        const std::string_view line = Trim(read);
        if (line.empty() || line.front() == ';') continue;
        if (line.front() == '[') {
            // Cleared before the header is checked, so values below a malformed or foreign section
            // are not credited to the key before it.
            inside = false;
            if (line.back() != ']') continue;
            const std::optional<std::string> key = KeyOfSection(line.substr(1, line.size() - 2));
            if (!key) continue;
            if (*key == wanted) {
                inside = true;
                // The character after the prefix must be a backslash: with "a\b" wanted, "a\b\c"
                // proves that the key exists but "a\bc" does not. An empty wanted path is the root
                // itself, which any key below it proves.
                found = true;
            } else if (key->size() > wanted.size() && key->starts_with(wanted) &&
                       (wanted.empty() || (*key)[wanted.size()] == '\\')) {
                found = true;  // a key below the wanted one: the wanted key exists too
            }
            continue;
        }
        if (line.front() != '"' && line.front() != '@') continue;
        std::size_t pos = 0;
        std::optional<std::string> name = ParseValueName(line, pos);
        if (!name) continue;
        std::string_view rest = Trim(line.substr(pos));
        if (rest.empty() || rest.front() != '=') continue;
        const std::string_view data = Trim(rest.substr(1));
        // Binary data may go on over lines ending in a backslash.
        if (data.size() >= 3 && EqualsNoCase(data.substr(0, 3), "hex")) {
            // Continuation lines are consumed even outside the wanted key, so that none is parsed
            // as an entry of its own. Each is trimmed because blanks after the backslash would
            // hide it from ends_with.
            for (std::string_view part = data; part.ends_with("\\") && lines.Next(part);) part = Trim(part);
        }
        if (!inside) continue;
        const std::string lowered = AsciiLowerCopy(*name);
        if (const std::optional<std::uint32_t> value = ParseDword(data))
            dwords[lowered] = *value;
        else
            dwords.erase(lowered);  // a later value of another type replaces the dword
    }
    if (!found) return false;
    // Values reach the object only once the key is known to exist; a key without dwords still
    // opens, with an empty map.
    dwords_ = std::move(dwords);
    open_ = true;
    return true;
}

bool CRegKeyEx::ReadDWORD(const std::string& valueName, std::uint32_t& out) const {
    if (!open_) return false;
    // The map's keys are lower case, so the name asked for has to be folded too.
    const auto it = dwords_.find(AsciiLowerCopy(valueName));
    if (it == dwords_.end()) return false;
    out = it->second;
    return true;
}

bool CRegKeyEx::Close() {
    if (!open_) return false;
    open_ = false;
    dwords_.clear();
    return true;
}
