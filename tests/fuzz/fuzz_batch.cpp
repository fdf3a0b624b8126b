// One line of `durnell-cli --batch`: whatever the line holds, the answer is one line of JSON,
// either a result, a plan for a target or an error object; and the quick way reads it as the
// careful way alone does (the same requests, calculation and answers).
#include <nlohmann/json.hpp>

#include <cstdio>
#include <string>
#include <string_view>

#include "cli_core.h"
#include "fuzz_check.h"
#include "quick_careful.h"

using namespace durnell_cli;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Language english = OpenLanguage(DURNELL_SOURCE_DIR "/res/language/eng_lang_calculator.ini");
    static const Language none;
    FUZZ_CHECK(english.found);
    if (size < 1) return 0;

    // The options of the command line lie under every line.
    Request base;
    if (data[0] & 1) {
        base.capacity = 2147483647;
        base.disks = 2147483647;
    }
    if (data[0] & 2) base.modelType = ModelNvr;
    if (data[0] & 4) base.allChannels.frameRate = 1;
    const Language& language = data[0] & 8 ? english : none;
    if (data[0] & 16) base.targetHours = 5;
    if (data[0] & 32) base.targetDays = 30;
    if (data[0] & 64) {
        base.channels.emplace_back(2, ChannelSettings{});
        base.channels.back().second.quality = QualityLow;
    }
    const std::string_view line(reinterpret_cast<const char*>(data + 1), size - 1);

    const std::string differ = quick_careful::Differ(line, base, language);
    if (!differ.empty()) std::fprintf(stderr, "the quick and the careful way differ: %s\n", differ.c_str());
    FUZZ_CHECK(differ.empty());

    const std::string answer = BatchLine(line, base, language);
    FUZZ_CHECK(answer.find('\n') == std::string::npos);
    const nlohmann::json j = nlohmann::json::parse(answer);  // throws, and so fails, on bad JSON
    FUZZ_CHECK(j.is_object());
    if (j.contains("error")) {
        FUZZ_CHECK(j.size() == 1 && j["error"].is_string());
    } else if (j.contains("plans")) {
        // A line with a target: plans, each found one a whole disk count and a shown duration.
        FUZZ_CHECK(j.size() == 4 && j["targetDays"].is_number() && j["targetHours"].is_number());
        FUZZ_CHECK(j["plans"].is_array() && (j["reason"].is_null() || j["plans"].empty()));
        for (const nlohmann::json& plan : j["plans"]) {
            FUZZ_CHECK(plan["capacity"].get<std::int64_t>() >= 1);
            if (plan["disks"].is_number())
                FUZZ_CHECK(plan["disks"].get<std::int64_t>() >= 1 && plan["hours"].get<int>() >= 0 &&
                           plan["hours"].get<int>() < 24 && !plan.contains("reason"));
            else
                FUZZ_CHECK(plan["reason"].is_string());
        }
    } else {
        FUZZ_CHECK(j.size() == 4 && j.contains("text") && j.contains("days") && j.contains("hours"));
        FUZZ_CHECK(language.found == j["text"].is_string());
        if (j["days"].is_number())
            FUZZ_CHECK(j["days"].get<int>() >= 0 && j["hours"].get<int>() >= 0 && j["hours"].get<int>() < 24);
    }
    return 0;
}
