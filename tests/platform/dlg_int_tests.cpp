/*
 * Checks two ways of turning text into an integer over tables of inputs. ParseDlgItemInt accepts
 * the text as a whole, blanks around it allowed, or gives 0 and clears a flag; ReadLeadingInt
 * takes the number at the front and ignores what follows.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "dlg_int.h"

namespace {

TEST(DlgInt, ReadsWholeSignedNumbersOnly) {
    struct {
        const char* text;
        std::int32_t value;
        bool translated;
    } const cases[] = {
        {"0", 0, true},
        {"500", 500, true},
        {"  42\t", 42, true},
        {"-17", -17, true},
        {"+8", 8, true},
        {"007", 7, true},
        {"2147483647", INT32_MAX, true},
        {"-2147483648", INT32_MIN, true},
        {"2147483648", 0, false},
        {"-2147483649", 0, false},
        {"99999999999999999999999", 0, false},
        {"", 0, false},
        {"   ", 0, false},
        {"-", 0, false},
        {"12abc", 0, false},
        {"1 2", 0, false},
        {"--1", 0, false},
        {"- 1", 0, false},
        {"0x10", 0, false},
        {"1e3", 0, false},
    };
    for (const auto& c : cases) {
        // The flag starts as the opposite of the expected answer, so a parser that leaves it
        // untouched fails the case: for "12abc" it starts true and must come back false.
        bool translated = !c.translated;
        EXPECT_EQ(ParseDlgItemInt(c.text, &translated), c.value) << '"' << c.text << '"';
        EXPECT_EQ(translated, c.translated) << '"' << c.text << '"';
    }
    EXPECT_EQ(ParseDlgItemInt("123"), 123);  // the flag is optional
}

// Overflow differs from the parser above: "2147483648" is refused there with 0, but stops at
// INT_MAX here.
TEST(DlgInt, LeadingIntegerSaturates) {
    struct {
        const char* text;
        int value;
    } const cases[] = {
        {"4096", 4096},
        {"  \t-25xyz", -25},
        {"+3 4", 3},
        {"12.9", 12},
        {"abc", 0},
        {"", 0},
        {"-", 0},
        {"+-1", 0},
        {"2147483647", INT_MAX},
        {"2147483648", INT_MAX},
        {"-2147483648", INT_MIN},
        {"-2147483649", INT_MIN},
        {"123456789012345678901234567890", INT_MAX},
        {"-123456789012345678901234567890", INT_MIN},
    };
    for (const auto& c : cases) EXPECT_EQ(ReadLeadingInt(c.text), c.value) << '"' << c.text << '"';
}

}  // namespace
