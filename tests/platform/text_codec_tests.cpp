/*
 * Feeds raw bytes, language codes and file paths to the text codec and compares what comes back.
 * The steps tested chain together: a language file's path gives a code, the code gives a code
 * page, and that page decodes 8-bit text that is not valid UTF-8. Expected text is spelled as
 * escaped bytes, so it does not depend on the encoding of the source. ProcessWideCodePage changes
 * state shared by the whole process and has to put the default back before it ends.
 */
#include <gtest/gtest.h>

#include <string>

#include "text_codec.h"

namespace {

struct Utf8Case {
    const char* name;
    std::string bytes;
    bool valid;
};

// The refused sequences sit next to the limits: F4 8F BF BF is U+10FFFF, the last code point, and
// F4 90 80 80 would be U+110000. C0 AF would spell 0x2F, a slash, in two bytes where one is
// enough, and ED A0 80 would be the surrogate U+D800.
TEST(TextCodec, TellsValidUtf8) {
    const Utf8Case cases[] = {
        {"empty", "", true},
        {"ascii", "Calculate", true},
        {"hangul", "\xED\x95\x9C\xEA\xB5\xAD", true},
        {"four byte", "\xF0\x9F\x98\x80", true},
        {"highest code point", "\xF4\x8F\xBF\xBF", true},
        {"cp949 hangul", "\xC7\xD1\xB1\xB9", false},
        {"cp1252 e acute", "caf\xE9", false},
        {"lone continuation", "\x80", false},
        {"cut sequence at end", "a\xE6\x97", false},
        {"overlong slash", "\xC0\xAF", false},
        {"overlong three byte", "\xE0\x80\xAF", false},
        {"surrogate", "\xED\xA0\x80", false},
        {"above U+10FFFF", "\xF4\x90\x80\x80", false},
        {"lead byte F5", "\xF5\x80\x80\x80", false},
    };
    for (const Utf8Case& c : cases) EXPECT_EQ(IsValidUtf8(c.bytes), c.valid) << c.name;
}

// Upper and lower case give the same page, and an unknown or empty code gives CP1252 rather than
// null. EXPECT_STREQ compares the characters; EXPECT_EQ would compare the pointers.
TEST(TextCodec, CodePagesOfTheLanguages) {
    const std::pair<const char*, const char*> cases[] = {
        {"eng", "CP1252"}, {"prt", "CP1252"}, {"spn", "CP1252"}, {"kor", "CP949"},  {"jpn", "CP932"},
        {"pol", "CP1250"}, {"heb", "CP1255"}, {"chat", "CP950"}, {"chas", "CP936"}, {"rus", "CP1251"},
        {"tuk", "CP1254"}, {"KOR", "CP949"},  {"xyz", "CP1252"}, {"", "CP1252"},
    };
    for (const auto& [code, page] : cases) EXPECT_STREQ(CodePageForLanguage(code), page) << code;
}

// The code is what precedes "_lang_calculator.ini" in the last path component, in lower case, with
// either kind of slash as separator. A name without that ending, or with nothing before it, gives
// an empty code, which CodePageForLanguage turns into CP1252.
TEST(TextCodec, LanguageCodeOfPath) {
    EXPECT_EQ(LanguageCodeOfPath("/opt/durnell/language/kor_lang_calculator.ini"), "kor");
    EXPECT_EQ(LanguageCodeOfPath("C:\\durnell\\language\\CHAT_Lang_Calculator.INI"), "chat");
    EXPECT_EQ(LanguageCodeOfPath("eng_lang_calculator.ini"), "eng");
    EXPECT_EQ(LanguageCodeOfPath("/opt/durnell/language/Option.ini"), "");
    EXPECT_EQ(LanguageCodeOfPath("/opt/_lang_calculator.ini"), "");
    EXPECT_EQ(LanguageCodeOfPath(""), "");
}

// Each language's own 8-bit text decodes with the code page of its language.
TEST(TextCodec, DecodesEachCodePage) {
    // Bytes added here must not form valid UTF-8, or they would come back unchanged whatever the
    // page. In the second CP1255 row the held letter must come out before the replacement for
    // 0x81, not after it.
    struct {
        const char* codePage;
        std::string bytes;
        std::string utf8;
    } const cases[] = {
        {"CP949", "\xC7\xD1\xB1\xB9\xBE\xEE", "\xED\x95\x9C\xEA\xB5\xAD\xEC\x96\xB4"},  // Korean
        {"CP932", "\x93\xFA\x96\x7B", "\xE6\x97\xA5\xE6\x9C\xAC"},                      // Japanese
        {"CP950", "\xA4\xA4", "\xE4\xB8\xAD"},
        {"CP936", "\xD6\xD0", "\xE4\xB8\xAD"},
        {"CP1250", "\xB3", "\xC5\x82"},
        {"CP1251", "\xC4", "\xD0\x94"},
        {"CP1254", "\xFE", "\xC5\x9F"},
        {"CP1255", "\xF9", "\xD7\xA9"},  // held back by the converter until the end
        {"CP1255", "\xF9\x81\xF9", "\xD7\xA9\xEF\xBF\xBD\xD7\xA9"},
        {"CP1252", "caf\xE9 \x80", "caf\xC3\xA9 \xE2\x82\xAC"},
    };
    for (const auto& c : cases) EXPECT_EQ(ToDisplayUtf8(c.bytes, c.codePage), c.utf8) << c.codePage;
}

// Validity is decided before the code page counts: read as CP1252, these three bytes would become
// three separate characters.
TEST(TextCodec, ValidUtf8IsShownAsItIs) {
    const std::string hangul = "\xED\x95\x9C";
    EXPECT_EQ(ToDisplayUtf8(hangul, "CP949"), hangul);
    EXPECT_EQ(ToDisplayUtf8(hangul, "CP1252"), hangul);
}

// Only the lead byte is replaced when its follower cannot trail it; the follower is then decoded
// by itself. The A is written \x41 because a hex escape takes in every hex digit after it, so
// "\xC7A" would be a single escape.
TEST(TextCodec, BadBytesBecomeReplacementCharacters) {
    const std::string fffd = "\xEF\xBF\xBD";
    // 0x81 has no character in CP1252.
    EXPECT_EQ(ToDisplayUtf8("a\x81z", "CP1252"), "a" + fffd + "z");
    // A lead byte followed by a byte that cannot trail it, and a lead byte cut at the end.
    EXPECT_EQ(ToDisplayUtf8("\xC7\x41", "CP949"), fffd + "A");
    EXPECT_EQ(ToDisplayUtf8("A\xC7", "CP949"), "A" + fffd);
    // A code page iconv does not know falls back to CP1252.
    EXPECT_EQ(ToDisplayUtf8("caf\xE9", "NO-SUCH-CODEPAGE"), "caf\xC3\xA9");
    // Long runs of bad bytes end, one replacement each.
    std::string expected;
    for (int i = 0; i < 5000; ++i) expected += fffd;
    // Each bad byte grows to three, 5000 in and 15000 out, so the output cannot be assumed to fit
    // in the size of the input.
    EXPECT_EQ(ToDisplayUtf8(std::string(5000, '\x81'), "CP1252"), expected);
}

TEST(TextCodec, ProcessWideCodePage) {
    // Holds only if no earlier test in the process has left another code page set.
    EXPECT_STREQ(AnsiCodePage(), "CP1252");
    EXPECT_EQ(ToDisplayUtf8("caf\xE9"), "caf\xC3\xA9");  // invalid UTF-8 with the default

    SetAnsiCodePage(CodePageForLanguage("kor"));
    EXPECT_STREQ(AnsiCodePage(), "CP949");
    EXPECT_EQ(ToDisplayUtf8("\xC7\xD1"), "\xED\x95\x9C");

    std::string name = "CP1251";
    SetAnsiCodePage(name.c_str());
    name = "garbage";  // the code page was copied
    EXPECT_STREQ(AnsiCodePage(), "CP1251");

    // Null brings back the default, which also leaves CP1252 for the tests that run later.
    SetAnsiCodePage(nullptr);
    EXPECT_STREQ(AnsiCodePage(), "CP1252");
}

// The pair 3D D8 00 DE, low byte first, is D83D DE00: 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
// Half a pair, or half a unit at the end, costs one replacement character and the rest still
// decodes.
TEST(TextCodec, Utf16OfBothByteOrders) {
    const std::string fffd = "\xEF\xBF\xBD";
    struct Case {
        const char* name;
        std::string littleEndian;  // the big-endian form swaps every pair of bytes
        std::string utf8;
    };
    // The lengths are passed explicitly because a string built from a bare literal stops at its
    // first zero byte.
    const Case cases[] = {
        {"ASCII and a Hangul syllable", std::string("A\0\x5C\xD5", 4), "A\xED\x95\x9C"},
        {"a surrogate pair", std::string("\x3D\xD8\x00\xDE", 4), "\xF0\x9F\x98\x80"},
        {"an unpaired high surrogate",
         std::string("\x3D\xD8"
                     "A\0",
                     4),
         fffd + "A"},
        {"a lone low surrogate", std::string("\x00\xDE", 2), fffd},
        {"an odd last byte", std::string("A\0B", 3), "A" + fffd},
    };
    for (const Case& c : cases) {
        std::string bigEndian = c.littleEndian;
        // Testing i + 1 leaves an odd last byte in place, so it is a cut unit in both byte orders.
        for (std::size_t i = 0; i + 1 < bigEndian.size(); i += 2) std::swap(bigEndian[i], bigEndian[i + 1]);
        EXPECT_EQ(Utf16ToUtf8(c.littleEndian, false), c.utf8) << c.name;
        EXPECT_EQ(Utf16ToUtf8(bigEndian, true), c.utf8) << c.name;
    }
}

}  // namespace
