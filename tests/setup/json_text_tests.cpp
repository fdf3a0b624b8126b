// The one JSON number writer: the answers' figures as nlohmann has always written them, from the
// shortest digits that read back, found the standard library's way and the portable way alike.
#include "json_text.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>
#include <random>
#include <string>

namespace {

std::string Written(double value) {
    std::string out;
    durnell_setup::AppendJsonNumber(out, value);
    return out;
}

TEST(JsonNumber, EachLayoutAsTheAnswersWriteIt) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0.0, "0.0"},
        {-0.0, "-0.0"},
        {14.0, "14.0"},
        {3.638, "3.638"},
        {0.125, "0.125"},
        {0.0001, "0.0001"},
        {0.00001, "1e-05"},
        {1e15, "1e+15"},
        {123456789012345.0, "123456789012345.0"},
        {1.5e20, "1.5e+20"},
        {-2.25, "-2.25"},
        {1e100, "1e+100"},
        {912.328, "912.328"},
        {0.1 + 0.2, "0.30000000000000004"},
    };
    for (const auto& c : cases) EXPECT_EQ(Written(c.value), c.text) << c.value;
}

// Every figure an answer writes is a count of thousandths: each one as nlohmann writes it.
TEST(JsonNumber, ThousandthsAsNlohmannWritesThem) {
    std::mt19937_64 random(7);
    for (int i = 0; i < 300000; ++i) {
        const long long k = i < 100000 ? i : static_cast<long long>(random() % 10000000000000ULL);
        const double value = static_cast<double>(k) / 1000.0;
        ASSERT_EQ(Written(value), nlohmann::json(value).dump()) << k;
    }
}

// The portable search gives the standard library's shortest digits.
TEST(JsonNumber, ThePortableDigitsAreTheShortest) {
    std::mt19937_64 random(11);
    for (int i = 0; i < 100000; ++i) {
        const double value = i % 2
                                 ? std::ldexp(static_cast<double>(random() >> 11), static_cast<int>(random() % 80) - 60)
                                 : static_cast<double>(random() % 100000000000ULL) / 1000.0;
        std::string digits;
        int exponent = 0;
        durnell_setup::ShortestDigits(value, digits, exponent);
        char text[40];
        const auto written = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific);
        std::string expected;
        const std::string all(text, written.ptr);
        for (const char c : all.substr(0, all.find('e')))
            if (c != '.') expected += c;
        ASSERT_EQ(digits, expected) << all;
        ASSERT_EQ(exponent, std::stoi(all.substr(all.find('e') + 1))) << all;
    }
}

}  // namespace
