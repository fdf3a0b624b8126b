/*
 * Reads values from INI files by section and key, as text with ReadProfileString and as a number
 * with ReadProfileInt. Most rules sit in one table, where each row is written to a file of its own
 * and read back. A file that cannot be read behaves like one without the key: the text is absent
 * and the number is the caller's default. The remaining tests cover such files, the size limit and
 * the conversion to integers.
 */
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "file_read.h"
#include "profile.h"
#include "temp_dir.h"

namespace {

// A literal with its embedded NUL bytes.
template <std::size_t N>
std::string Bytes(const char (&literal)[N]) {
    // N counts the NUL the compiler appends, so it is left out; building from the pointer alone
    // would stop at the first NUL inside the literal.
    return std::string(literal, N - 1);
}

struct ProfileCase {
    // Becomes part of the test's name, so it must be unique in the table and use only letters,
    // digits and underscores.
    const char* name;
    std::string file;
    const char* section;
    const char* key;
    // No value means the key was not found, which differs from an empty string: "K=" gives "",
    // while a line "K" gives nothing.
    std::optional<std::string> expected;
};

class ProfileFileTest : public ::testing::TestWithParam<ProfileCase> {};

TEST_P(ProfileFileTest, ReadsTheValue) {
    const ProfileCase& c = GetParam();
    TempDir dir;
    const std::string path = dir.Write("test.ini", c.file);
    EXPECT_EQ(ReadProfileString(path, c.section, c.key), c.expected);
}

// Several rows fix the order of the steps on a value. Trailing Ctrl-Z bytes and blanks go first,
// then one pair of matching quotes, then the cut to 1023 bytes. So 1500 quoted x's give 1023 x's,
// where cutting first would leave the opening quote in the result. Blanks inside the quotes
// survive, because trimming happens before the quotes are removed.
const ProfileCase kProfileCases[] = {
    {"plain", "[S]\nK=v\n", "S", "K", "v"},
    {"section_and_key_without_case", "[calculator_dlg]\ncalcul_key=v\n", "CALCULATOR_DLG", "CALCUL_KEY", "v"},
    {"blanks_around_key_value_and_section", "[ S ]\n \t K \t=\t  a b  \t\n", "S", "K", "a b"},
    {"rest_after_first_equals", "[S]\nK=a=b\n", "S", "K", "a=b"},
    {"double_quotes_removed", "[S]\nK=\" padded \"\n", "S", "K", " padded "},
    {"single_quotes_removed", "[S]\nK='x'\n", "S", "K", "x"},
    {"only_one_pair_removed", "[S]\nK=\"\"x\"\"\n", "S", "K", "\"x\""},
    {"unmatched_quotes_kept", "[S]\nK=\"x'\n", "S", "K", "\"x'"},
    {"a_lone_quote_kept", "[S]\nK=\"\n", "S", "K", "\""},
    {"inner_quotes_kept", "[S]\nK=say \"hi\"\n", "S", "K", "say \"hi\""},
    {"empty_value_present", "[S]\nK=\n", "S", "K", ""},
    {"crlf_line_ends", "[S]\r\nK=v\r\nL=w\r\n", "S", "L", "w"},
    {"cr_line_ends", "[S]\rK=v\rL=w", "S", "L", "w"},
    {"last_line_without_end", "[S]\nK=v", "S", "K", "v"},
    {"utf8_byte_order_mark", "\xEF\xBB\xBF[S]\nK=v\n", "S", "K", "v"},
    {"utf16le_file", Bytes("\xFF\xFE[\0S\0]\0\n\0K\0=\0\xE9\0\n\0"), "S", "K", "\xC3\xA9"},
    {"utf16be_file", Bytes("\xFE\xFF\0[\0S\0]\0\n\0K\0=\0\xE9\0\n"), "S", "K", "\xC3\xA9"},
    {"ctrl_z_at_the_end_trimmed", "[S]\nK=v \x1A\n", "S", "K", "v"},
    {"ctrl_z_after_quotes_trimmed_first", "[S]\nK=\" v \"\x1A\x1A", "S", "K", " v "},
    {"ctrl_z_inside_kept",
     "[S]\nK=a\x1A"
     "b\n",
     "S", "K",
     "a\x1A"
     "b"},
    {"blank_lines_ignored", "\n\n[S]\n\n   \nK=v\n", "S", "K", "v"},
    {"semicolon_comment", "[S]\n;K=comment\nK=v\n", "S", "K", "v"},
    {"hash_comment", "[S]\n  #K=comment\nK=v\n", "S", "K", "v"},
    {"inline_semicolon_is_value", "[S]\nK=v ; not a comment\n", "S", "K", "v ; not a comment"},
    {"first_duplicate_key_wins", "[S]\nK=first\nk=second\n", "S", "K", "first"},
    {"first_duplicate_section_wins", "[S]\nA=1\n[T]\nK=t\n[s]\nK=late\n", "S", "K", std::nullopt},
    {"line_without_equals_is_no_key", "[S]\nK\nL=w\n", "S", "K", std::nullopt},
    {"key_of_other_section", "[S]\nA=1\n[T]\nK=t\n", "S", "K", std::nullopt},
    {"key_before_any_section", "K=v\n[S]\nA=1\n", "S", "K", std::nullopt},
    {"open_bracket_without_close_is_an_ordinary_line", "[S]\nA=1\n[T\nK=v\n", "S", "K", "v"},
    {"open_bracket_line_with_equals_is_a_key", "[S]\n[T=x\n", "S", "[T", "x"},
    {"header_text_after_bracket_ignored", "[S] ; main\nK=v\n", "S", "K", "v"},
    {"missing_section", "[S]\nK=v\n", "X", "K", std::nullopt},
    {"empty_key_asked", "[S]\n=v\n", "S", "", std::nullopt},
    {"empty_file", "", "S", "K", std::nullopt},
    {"value_cut_at_1023", "[S]\nK=" + std::string(1500, 'x') + "\n", "S", "K", std::string(1023, 'x')},
    {"quotes_removed_before_cut", "[S]\nK=\"" + std::string(1500, 'x') + "\"\n", "S", "K", std::string(1023, 'x')},
    // 1022 ASCII bytes and a two-byte character: the character is not split.
    {"utf8_character_not_split", "[S]\nK=" + std::string(1022, 'x') + "\xC3\xA9zz\n", "S", "K", std::string(1022, 'x')},
    // Not UTF-8: the bytes are cut where they fall.
    {"eight_bit_cut_by_bytes", "[S]\nK=" + std::string(1022, 'x') + "\xB0\xA1zz\n", "S", "K",
     std::string(1022, 'x') + "\xB0"},
    {"nul_bytes_kept", Bytes("[S]\nK=a\0b\n"), "S", "K", Bytes("a\0b")},
};

INSTANTIATE_TEST_SUITE_P(Conventions, ProfileFileTest, ::testing::ValuesIn(kProfileCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Profile, PathThatIsNoReadableFileGivesNothing) {
    TempDir dir;
    const std::string folder = dir.MakeFolder("folder.ini");
    EXPECT_EQ(ReadProfileString(folder, "S", "K"), std::nullopt);
    EXPECT_EQ(ReadProfileString(dir.path() + "/missing.ini", "S", "K"), std::nullopt);
    EXPECT_EQ(ReadProfileString("", "S", "K"), std::nullopt);
    EXPECT_EQ(ReadProfileString("/dev/null", "S", "K"), std::nullopt);
}

TEST(Profile, UnreadableFileGivesNothing) {
    TempDir dir;
    const std::string locked = dir.Write("locked.ini", "[S]\nK=v\n");
    // Removing the permissions does not stop root, so the next line tries to open the file and
    // skips the test when that works.
    std::filesystem::permissions(locked, std::filesystem::perms::none);
    if (std::ifstream(locked).good()) GTEST_SKIP() << "running with rights that read any file";
    EXPECT_EQ(ReadProfileString(locked, "S", "K"), std::nullopt);
}

TEST(Profile, AFileBeyondOneMebibyteCountsAsMissing) {
    TempDir dir;
    // The head is 2008 bytes: 6 up to the equals sign, 2000 y's, a line end and a semicolon. The
    // filler after it belongs to a comment line, so it changes the size of the file without
    // changing the value.
    const std::string head = "[S]\nK=" + std::string(2000, 'y') + "\n;";
    const std::string atLimit = dir.Write("limit.ini", head + std::string(kFileReadLimit - head.size(), 'c'));
    EXPECT_EQ(ReadProfileString(atLimit, "S", "K"), std::string(1023, 'y'));
    // One more comment byte makes the whole file unreadable, although the key stands near its
    // start: nothing is taken from a part of the file.
    const std::string beyond = dir.Write("beyond.ini", head + std::string(kFileReadLimit + 1 - head.size(), 'c'));
    testing::internal::CaptureStderr();
    EXPECT_EQ(ReadProfileString(beyond, "S", "K"), std::nullopt);
    // The default is an unusual -5, so it cannot be mistaken for the 0 that text without digits
    // gives.
    EXPECT_EQ(ReadProfileInt(beyond, "S", "K", -5), -5);
    const std::string err = testing::internal::GetCapturedStderr();
    // Two reads were made, so the message is searched for in the output and not compared with the
    // whole of it.
    EXPECT_NE(err.find(beyond + ": larger than 1 MiB, not read"), std::string::npos) << err;
}

TEST(Profile, ReadsIntegersLikeThePlatform) {
    TempDir dir;
    // Quotes are removed before the number is read, so "3" in quotes gives 3. In 0x10 the digits
    // end at the x, which leaves 0.
    const std::string path = dir.Write("int.ini",
                                       "[S]\n"
                                       "plain=42\nneg=-7\nplus=+5\nlead=  12\ntrail=12abc\nword=abc\n"
                                       "empty=\nquoted=\"3\"\nhex=0x10\nbig=99999999999\nsmall=-99999999999\n"
                                       "minus_one=-1\n");
    struct {
        const char* key;
        int expected;
    } const cases[] = {
        {"plain", 42},      {"neg", -7},     {"plus", 5},       {"lead", 12}, {"trail", 12},
        {"word", 0},        {"empty", 99},   {"quoted", 3},     {"hex", 0},   {"big", INT_MAX},
        {"small", INT_MIN}, {"missing", 99}, {"minus_one", -1},
    };
    // The default of 99 separates two cases: a missing or empty value gives 99, while a value
    // without a leading number, such as abc, gives 0.
    for (const auto& c : cases) EXPECT_EQ(ReadProfileInt(path, "S", c.key, 99), c.expected) << c.key;
    // A missing section and a missing file both end in the default, just as a missing key does.
    EXPECT_EQ(ReadProfileInt(path, "Other", "plain", -1), -1);
    EXPECT_EQ(ReadProfileInt(dir.path() + "/none.ini", "S", "plain", -1), -1);
}

}  // namespace
