/*
 * Reads a DWORD from registry files in the text format that regedit exports. CRegKeyEx is given
 * the path of the file, Open selects a key under a root, ReadDWORD then looks up a value in it and
 * Close ends the access. ReadIndex runs the first three steps on a given content and is shared by
 * the tables of values and formats. The rest covers keys that do not open, the order of the calls
 * and the choice of the file's path.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "registry.h"
#include "temp_dir.h"

namespace {

constexpr const char* kKey = "Software\\KORVANTE\\Talvex-CMS\\1.0.0.0\\App Setting\\Language";
// The same key as above, with its root and in brackets. The two must be changed together, or the
// reads no longer find the section.
constexpr const char* kSection = "[HKEY_LOCAL_MACHINE\\Software\\KORVANTE\\Talvex-CMS\\1.0.0.0\\App Setting\\Language]";

// Whether the language key of a registry file opens, and its Language_index when it reads.
struct Read {
    // Kept apart from the value because a key can open and still have nothing to read, as with a
    // value of another type.
    bool opened = false;
    std::optional<std::uint32_t> value;
};

Read ReadIndex(const std::string& content, const char* key = kKey, const char* valueName = "Language_index") {
    TempDir dir;
    CRegKeyEx reg(dir.Write("registry.reg", content));
    Read r;
    r.opened = reg.Open(key, RegRoot::LocalMachine);
    // A marker that no table expects as a result, so a failed read that still writes to its output
    // is noticed.
    std::uint32_t v = 0xDEADBEEF;
    // Tried even when Open failed, which also checks that reading without an open key fails.
    if (reg.ReadDWORD(valueName, v))
        r.value = v;
    else
        EXPECT_EQ(v, 0xDEADBEEFu) << "a failed read leaves the output alone";
    return r;
}

// Meant for ASCII: each character becomes its own byte followed by a zero, so "R" is written as 52
// 00 after the mark FF FE.
std::string Utf16Le(const std::string& ascii) {
    std::string out = "\xFF\xFE";
    for (char c : ascii) {
        out += c;
        out += '\0';
    }
    return out;
}

struct ValueCase {
    const char* name;
    // Can hold several lines joined by CR LF, for the rows about repeated values, comments and
    // continuations.
    std::string valueLine;
    std::optional<std::uint32_t> expected;
};

class RegistryValueTest : public ::testing::TestWithParam<ValueCase> {};

TEST_P(RegistryValueTest, ReadsDwordsOnly) {
    const ValueCase& c = GetParam();
    const Read r = ReadIndex(std::string("Windows Registry Editor Version 5.00\r\n\r\n") + kSection + "\r\n" +
                             c.valueLine + "\r\n");
    // Holds for the malformed rows too: the section header alone makes the key exist, whatever its
    // values look like.
    EXPECT_TRUE(r.opened);
    EXPECT_EQ(r.value, c.expected);
}

// One to eight hex digits are accepted, so dword:2 is 2, while 000000001 is refused for its ninth
// digit although the number would fit. A later line replaces an earlier one whatever its type: a
// string after dword:00000001 leaves no number to read. This is the opposite of the INI files,
// where the first duplicate counts.
const ValueCase kValueCases[] = {
    {"dword", "\"Language_index\"=dword:00000001", 1u},
    {"dword_upper_hex", "\"Language_index\"=dword:0000000A", 10u},
    {"dword_all_bits", "\"Language_index\"=dword:ffffffff", 0xFFFFFFFFu},
    {"dword_short", "\"Language_index\"=dword:2", 2u},
    {"name_without_case", "\"LANGUAGE_INDEX\"=dword:00000003", 3u},
    {"blanks_around_equals", "  \"Language_index\" = dword:00000004  ", 4u},
    {"string_is_missing", "\"Language_index\"=\"1\"", std::nullopt},
    {"qword_is_missing", "\"Language_index\"=hex(b):01,00,00,00,00,00,00,00", std::nullopt},
    {"binary_is_missing", "\"Language_index\"=hex:01,00,00,00", std::nullopt},
    {"deleted_value_is_missing", "\"Language_index\"=-", std::nullopt},
    {"nine_digits", "\"Language_index\"=dword:000000001", std::nullopt},
    {"no_digits", "\"Language_index\"=dword:", std::nullopt},
    {"not_hex", "\"Language_index\"=dword:0000000g", std::nullopt},
    {"unclosed_name", "\"Language_index=dword:00000001", std::nullopt},
    {"no_equals", "\"Language_index\" dword:00000001", std::nullopt},
    {"other_value", "\"Language\"=dword:00000001", std::nullopt},
    {"later_value_wins", "\"Language_index\"=dword:00000001\r\n\"Language_index\"=dword:00000002", 2u},
    {"later_string_replaces", "\"Language_index\"=dword:00000001\r\n\"Language_index\"=\"2\"", std::nullopt},
    {"malformed_lines_skipped", "garbage\r\n=dword:5\r\n\"Language_index\"=dword:00000005", 5u},
    {"comment", ";\"Language_index\"=dword:00000001\r\n\"Language_index\"=dword:00000006", 6u},
    // The continuation lines of binary data are no values of their own.
    {"binary_continuation", "\"Blob\"=hex:01,\\\r\n  \"Language_index\"=dword:00000009", std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(Values, RegistryValueTest, ::testing::ValuesIn(kValueCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Registry, FindsTheKeyInEveryFormat) {
    // Most rows wrap this body, which ends its lines with CR LF; the rows written out in full use
    // LF alone, so both line ends are covered.
    const std::string body = std::string(kSection) + "\r\n\"Language_index\"=dword:00000007\r\n";
    struct {
        const char* name;
        std::string content;
    } const cases[] = {
        {"regedit 5", "Windows Registry Editor Version 5.00\r\n\r\n" + body},
        {"regedit 4", "REGEDIT4\n\n" + body},
        {"no header, LF",
         "[HKEY_LOCAL_MACHINE\\Software\\KORVANTE\\Talvex-CMS\\1.0.0.0\\App Setting\\Language]\n"
         "\"Language_index\"=dword:00000007\n"},
        {"utf8 mark", "\xEF\xBB\xBF" + body},
        {"utf16le", Utf16Le("Windows Registry Editor Version 5.00\r\n\r\n" + body)},
        {"key without case",
         "[hkey_local_machine\\SOFTWARE\\korvante\\TALVEX-CMS\\1.0.0.0\\app setting\\language]\n"
         "\"Language_index\"=dword:00000007\n"},
        {"short root",
         "[HKLM\\Software\\KORVANTE\\Talvex-CMS\\1.0.0.0\\App Setting\\Language]\n"
         "\"Language_index\"=dword:00000007\n"},
        {"among other keys", "[HKEY_LOCAL_MACHINE\\Software\\Other]\n\"Language_index\"=dword:00000001\n" + body +
                                 "[HKEY_CURRENT_USER\\Software\\KORVANTE\\Talvex-CMS\\1.0.0.0\\App Setting\\Language]\n"
                                 "\"Language_index\"=dword:00000002\n"},
    };
    for (const auto& c : cases) {
        const Read r = ReadIndex(c.content);
        // The row with other keys stores 1 and 2 under the neighbours, so the 7 checked next shows
        // that both the root and the full key path were matched.
        EXPECT_TRUE(r.opened) << c.name;
        EXPECT_EQ(r.value, std::optional<std::uint32_t>(7u)) << c.name;
    }
}

TEST(Registry, KeysThatCannotBeOpened) {
    // Another root, a deletion, a different key, an empty file: the key does not open.
    const std::string value = "\"Language_index\"=dword:00000001\n";
    // The third row differs from the wanted key by one added character, so a comparison of
    // beginnings alone would wrongly open it.
    const std::string cases[] = {
        "[HKEY_CURRENT_USER\\Software\\KORVANTE\\Talvex-CMS\\1.0.0.0\\App Setting\\Language]\n" + value,
        "[-HKEY_LOCAL_MACHINE\\Software\\KORVANTE\\Talvex-CMS\\1.0.0.0\\App Setting\\Language]\n" + value,
        "[HKEY_LOCAL_MACHINE\\Software\\KORVANTE\\Talvex-CMS\\1.0.0.0\\App Setting\\Language2]\n" + value,
        "",
    };
    for (const std::string& content : cases) EXPECT_FALSE(ReadIndex(content).opened) << content;

    // A key whose only section is one of its subkeys exists, without values.
    const Read parent = ReadIndex(std::string(kSection) + "\n" + value, "Software\\KORVANTE");
    // No section names this parent key; it exists because the path of a section passes through it.
    // The value belongs to the subkey and must not show up here.
    EXPECT_TRUE(parent.opened);
    EXPECT_EQ(parent.value, std::nullopt);
}

TEST(Registry, MissingOrUnreadableFile) {
    TempDir dir;
    // A missing file, a folder and an empty path: constructing the object succeeds for all three,
    // and the failure shows in Open.
    for (const std::string& path : {dir.path() + "/none.reg", dir.path(), std::string()}) {
        CRegKeyEx reg(path);
        EXPECT_FALSE(reg.Open(kKey, RegRoot::LocalMachine)) << path;
        EXPECT_FALSE(reg.IsOpen());
    }
}

TEST(Registry, OpenReadClose) {
    TempDir dir;
    CRegKeyEx reg(dir.Write("r.reg", std::string(kSection) + "\n\"Language_index\"=dword:00000002\n"));
    std::uint32_t v = 0;
    EXPECT_FALSE(reg.ReadDWORD("Language_index", v));  // nothing open yet
    EXPECT_FALSE(reg.Close());
    // A separator at either end of the key is ignored, so this opens the same key as the plain
    // path.
    ASSERT_TRUE(reg.Open("\\" + std::string(kKey) + "\\", RegRoot::LocalMachine));  // separators at the ends
    EXPECT_TRUE(reg.ReadDWORD("Language_index", v));
    EXPECT_EQ(v, 2u);
    EXPECT_TRUE(reg.Close());
    // Close tells whether something was open, so the second call returns false, as did the one
    // before Open.
    EXPECT_FALSE(reg.Close());
    EXPECT_FALSE(reg.ReadDWORD("Language_index", v));
}

TEST(Registry, PathFromTheEnvironment) {
    const char* saved = std::getenv("DURNELL_REGISTRY");
    // Copied into a string because the pointer from getenv may no longer be valid after the setenv
    // calls below.
    const std::optional<std::string> previous = saved ? std::optional<std::string>(saved) : std::nullopt;

    setenv("DURNELL_REGISTRY", "/somewhere/else.reg", 1);
    EXPECT_EQ(RegistryPath(), "/somewhere/else.reg");
    // An empty variable counts as unset, so the default path is expected here as well as after
    // unsetenv.
    setenv("DURNELL_REGISTRY", "", 1);
    EXPECT_EQ(RegistryPath(), "/etc/durnell/registry.reg");
    unsetenv("DURNELL_REGISTRY");
    EXPECT_EQ(RegistryPath(), "/etc/durnell/registry.reg");

    // Nothing to do when the variable was absent at the start, since the unsetenv above already
    // left it that way.
    if (previous) setenv("DURNELL_REGISTRY", previous->c_str(), 1);
}

}  // namespace
