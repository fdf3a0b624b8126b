// The answer to a batch line, as every door gives it: the shared cases through the programs' two
// readers, and what the answer makes of a line beyond its reading.
#include "batch_answer.h"

#include <gtest/gtest.h>

#include <string>

#include "batch_cases.h"
#include "model_language.h"

namespace {

using durnell_batch::AppendBatchAnswer;
using durnell_batch::BatchOptions;
using durnell_batch::LineReader;
using durnell_batch::ResultWords;

const ResultWords& English() {
    static const ResultWords words = [] {
        const durnell_model::LanguageLookup english = LanguageOfCode("eng");
        return durnell_batch::WordsOf([english](const char* key) { return english(key, false); });
    }();
    return words;
}

std::string AnswerOf(std::string_view line, const LineReader& reader, const durnell_setup::Request& base = {},
                     const BatchOptions& options = {}, const ResultWords& words = English()) {
    std::string out;
    AppendBatchAnswer(out, line, base, words, reader, false, options);
    return out;
}

constexpr LineReader kQuick{durnell_setup::RequestFromJson, durnell_setup::QuickCalculation};
constexpr LineReader kCareful{durnell_setup::CarefulRequestFromJson};

TEST(BatchAnswer, TheSharedCasesThroughEitherReader) {
    for (const BatchCase& c : kBatchCases) {
        EXPECT_EQ(AnswerOf(c.line, kQuick), c.answer) << c.name;
        EXPECT_EQ(AnswerOf(c.line, kCareful), c.answer) << c.name;
    }
}

// Every line gets one answer, so the answers pair with the lines: a blank one too, whatever blanks
// it holds, before any reader sees it.
TEST(BatchAnswer, ABlankLineIsAnsweredWithAnError) {
    const LineReader refusesAll{[](std::string_view, durnell_setup::JsonSource) -> durnell_setup::Request {
        throw durnell_setup::InputError("read");
    }};
    for (const char* line : {"", " ", "\t", "\r", " \t \r"})
        EXPECT_EQ(AnswerOf(line, refusesAll), R"({"error":"the line is empty"})") << '"' << line << '"';
    EXPECT_EQ(AnswerOf(" x", refusesAll), R"({"error":"read"})");
}

// The door's options lie under every line; a model it does not offer is refused in the window's words.
TEST(BatchAnswer, TheDoorsRequestAndItsModels) {
    durnell_setup::Request base;
    base.capacity = 500;
    base.modelType = ModelNvr;
    EXPECT_EQ(AnswerOf("{}", kQuick, base), AnswerOf(R"({"model": "NVR", "capacity": 500})", kQuick));
    const int nvrOnly[] = {ModelNvr};
    BatchOptions options;
    options.offeredModels = nvrOnly;
    for (const LineReader& reader : {kQuick, kCareful})
        EXPECT_EQ(AnswerOf(R"({"model": "TVI", "capacity": 500})", reader, {}, options),
                  R"({"error":"The model type \"TVI\" is not offered by this calculator."})");
}

// Without words the answer still computes, with a text of null.
TEST(BatchAnswer, WithoutWordsTheTextIsNull) {
    EXPECT_EQ(AnswerOf(R"({"capacity": 500})", kQuick, {}, {}, ResultWords{}),
              R"({"text":null,"days":9,"hours":3,"reason":null})");
}

}  // namespace
