// Every language key the engine names is in every shipped language file, with the same figures to
// fill as the English text: a door that looks a reason up never shows an empty or half-filled text.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "camera_estimate.h"
#include "disk_array.h"
#include "retention_plan.h"
#include "retention_ways.h"

namespace {

const char* const kLanguages[] = {"eng", "kor", "jpn", "pol", "heb", "prt", "spn", "chat", "chas", "rus", "tuk"};

std::map<std::string, std::string> ReadTexts(const std::string& code) {
    std::ifstream in(std::string(DURNELL_SOURCE_DIR) + "/res/language/" + code + "_lang_calculator.ini");
    std::map<std::string, std::string> texts;
    for (std::string line; std::getline(in, line);) {
        const std::size_t eq = line.find('=');
        if (line.empty() || line[0] == ';' || line[0] == '[' || eq == std::string::npos) continue;
        texts[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return texts;
}

// The figures a text takes: %1 ... %9, %d, %s.
std::multiset<std::string> Figures(const std::string& text) {
    std::multiset<std::string> figures;
    for (std::size_t i = 0; i + 1 < text.size(); ++i)
        if (text[i] == '%' && std::string("123456789ds").find(text[i + 1]) != std::string::npos)
            figures.insert(text.substr(i, 2));
    return figures;
}

// The keys, walked through each reason enum up to its last value (whose successor has no key).
std::vector<std::string> EngineKeys() {
    std::vector<std::string> keys;
    for (int i = 1; const char* key = PlanReasonKey(static_cast<PlanReason>(i)); ++i) keys.emplace_back(key);
    for (int i = 1; const char* key = ArrayRuleKey(static_cast<ArrayRule>(i)); ++i) keys.emplace_back(key);
    for (const ArrayLevelInfo& level : kArrayLevels) keys.emplace_back(level.labelKey);
    for (const CameraCodecInfo& codec : kCameraCodecs) keys.emplace_back(codec.labelKey);
    for (const CameraSceneInfo& scene : kCameraScenes) keys.emplace_back(scene.labelKey);
    keys.emplace_back(CameraNoteKey());
    // Every text of the disk arrays, the engine's and those the doors show beside a result.
    for (const auto& [key, text] : ReadTexts("eng"))
        if (key.starts_with("CALCUL_ARRAY_")) keys.push_back(key);
    // Every text a way is worded with: every knob, outcome, value form and time form, asked through a
    // language that notes each key it is asked for.
    const TextLookup noting = [&](const char* key) {
        keys.emplace_back(key);
        return std::string();
    };
    RecordingTime some, none, beyond;
    some = {true, 3, 4};
    beyond.reason = EmptyReason::TooLong;
    for (std::size_t k = 0; k < kWayKnobCount; ++k) keys.emplace_back(WayKnobLabelKey(static_cast<WayKnob>(k)));
    for (std::size_t k = 0; k < kWayKnobCount; ++k)
        for (int o = 0; o <= static_cast<int>(WayOutcome::NoPlan); ++o)
            for (std::int64_t value : {0, 1, 5, 14000})
                for (const RecordingTime& time : {some, none, beyond}) {
                    Way way;
                    way.knob = static_cast<WayKnob>(k);
                    way.outcome = static_cast<WayOutcome>(o);
                    way.value = value;
                    way.time = time;
                    way.planReason = PlanReason::ArrayNotAllowed;
                    way.arrayCheck.rule = ArrayRule::OddDataDisks;
                    way.arrayCheck.level = ArrayLevel::Raid10;
                    WayText(way, noting);
                    WayChangeText(way, noting);
                }
    return keys;
}

TEST(LanguageKeys, EveryEngineKeyIsInEveryLanguageWithItsFigures) {
    const std::vector<std::string> keys = EngineKeys();
    ASSERT_GE(keys.size(), 50u);
    const std::map<std::string, std::string> english = ReadTexts("eng");
    for (const char* code : kLanguages) {
        const std::map<std::string, std::string> texts = ReadTexts(code);
        for (const std::string& key : keys) {
            const auto it = texts.find(key);
            if (it == texts.end() || it->second.empty()) {
                ADD_FAILURE() << code << ": " << key << " is missing";
                continue;
            }
            EXPECT_EQ(Figures(it->second), Figures(english.at(key))) << code << ": " << key;
        }
    }
}

}  // namespace
