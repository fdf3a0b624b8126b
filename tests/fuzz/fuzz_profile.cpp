// The language reader over any file content: lookups never fault, never exceed 1023 bytes and
// agree with the private-profile reader underneath.
#include <cstdlib>
#include <string>
#include <string_view>

#include "dlg_int.h"
#include "fuzz_check.h"
#include "fuzz_file.h"
#include "multilang_ini.h"
#include "profile.h"
#include "text_codec.h"
#include "text_file.h"

namespace {

// The first section header and the first key of the content, so the fuzzer reaches found values.
std::string FirstBetween(std::string_view text, char open, char close) {
    // The closing character is looked for only after the opening one, so "x]y[ab]" gives "ab" and
    // "[]" gives an empty name. Either one missing gives an empty name as well.
    const std::size_t a = text.find(open);
    if (a == std::string_view::npos) return {};
    const std::size_t b = text.find(close, a + 1);
    if (b == std::string_view::npos) return {};
    return std::string(text.substr(a + 1, b - a - 1));
}

// Searches backwards from the first '=' for a line break and takes what lies between: "a\r\nkey=1"
// gives "key". Without a break the name starts at the beginning of the text. Blanks around the
// name are kept.
std::string FirstKey(std::string_view text) {
    const std::size_t eq = text.find('=');
    if (eq == std::string_view::npos) return {};
    const std::size_t start = text.find_last_of("\r\n", eq);
    return std::string(text.substr(start == std::string_view::npos ? 0 : start + 1,
                                   eq - (start == std::string_view::npos ? 0 : start + 1)));
}

// Eight entries to match the "% 8" that picks one; changing the number of entries means changing
// that too. The last is there so that a page name nobody knows is tried as well.
const char* const kCodePages[] = {"CP1252", "CP949", "CP932", "CP1255", "CP950", "CP936", "CP1251", "NO-SUCH-PAGE"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Static, so one file serves the whole process and each run overwrites its content.
    static const FuzzFile file(".ini");
    if (size < 2) return 0;
    // The first byte makes two independent choices, its remainder by 5 for the section and its
    // quotient for the code page: 13 gives section 3 and page 2.
    const unsigned sectionChoice = data[0] % 5, keyChoice = data[1] % 6, codePage = (data[0] / 5) % 8;
    const std::uint8_t* content = data + 2;
    const std::size_t length = size - 2;
    file.Write(content, length);
    const std::string_view text(reinterpret_cast<const char*>(content), length);

    std::string section;
    switch (sectionChoice) {
        case 0:
            section = kLangSection;
            break;
        case 1:
            section = "calculator_dlg";
            break;
        case 2:
            section = "COMMON";
            break;
        case 3:
            section = FirstBetween(text, '[', ']');
            break;
        // Leaves the section empty, so lookups with an empty name are covered; the key switch does
        // the same.
        default:
            break;
    }
    std::string key;
    switch (keyChoice) {
        case 0:
            key = "CALCUL_COMMON_DATA_DAYS";
            break;
        case 1:
            key = "CALCUL_LIST_HEADER_ROW1";
            break;
        case 2:
            key = "OEM";
            break;
        case 3:
            key = FirstKey(text);
            break;
        case 4:
            // The same key with a blank before and a tab after it, so names with surrounding white
            // space are looked up too.
            key = " " + FirstKey(text) + "\t";
            break;
        default:
            break;
    }

    CMultiLangIni reader;
    FUZZ_CHECK(reader.LoadLangFile(file.path()));
    const std::string raw = reader.GetLangText(section, key, false);
    const std::string expanded = reader.GetLangText(section, key, true);
    // Expansion may shorten a text but not lengthen it, and the next check says it may not turn a
    // text into an empty one or the reverse.
    FUZZ_CHECK(expanded.size() <= raw.size());
    FUZZ_CHECK(raw.empty() == expanded.empty());

    // The reader gives the profile value, decoded when the file is not UTF-8 as a whole (each byte
    // of the 1023 becomes at most three).
    const std::optional<std::string> value = ReadProfileString(file.path(), section, key);
    FUZZ_CHECK(!value || value->size() <= kProfileValueMax);
    const bool utf8 = DecodeTextFile(std::string(text)).utf8;
    // A missing value counts as empty. Whether to decode is decided by the file as a whole and not
    // by this value: one invalid byte elsewhere in the file sends a plain ASCII value through
    // DecodeCodePage as well.
    const std::string decoded = !value || utf8 ? value.value_or(std::string()) : DecodeCodePage(*value, AnsiCodePage());
    FUZZ_CHECK(raw == decoded);
    FUZZ_CHECK(raw.size() <= 3 * kProfileValueMax);
    if (!utf8) FUZZ_CHECK(IsValidUtf8(raw));
    // The fallback is expected both for a missing key and for one with an empty value; otherwise
    // the number has to be what ReadLeadingInt finds in the undecoded value.
    const int number = ReadProfileInt(file.path(), section, key, -12345);
    FUZZ_CHECK(number == (!value || value->empty() ? -12345 : ReadLeadingInt(*value)));

    // Must be valid UTF-8 even when raw was not decoded, and for every page name in the table, the
    // unknown one included.
    const std::string shown = ToDisplayUtf8(expanded, kCodePages[codePage]);
    FUZZ_CHECK(IsValidUtf8(shown));
    return 0;
}
