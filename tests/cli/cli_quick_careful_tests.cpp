// The quick way of a batch line against the careful way alone: every corpus line and a table of
// every key spelling with every form of value, over bases with and without settings of their own,
// must give the same requests, calculations and answers both ways; the table's values are also
// held to what each key and form must give, written here and not taken from the readers' tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "cli_core.h"
#include "quick_careful.h"

using namespace durnell_cli;

namespace {

// Opened on the first call and kept, so the many comparisons share one language and the reference
// stays good until the program ends.
const Language& English() {
    static const Language language = OpenLanguage(DURNELL_SOURCE_DIR "/tests/cli/corpus/eng_lang_calculator.ini");
    return language;
}

// What the command line would have set before a line is read over it. The name shows in failure
// messages which base was in use.
struct Base {
    const char* name;
    Request request;
};

// Bases as the command line's options make them: none, plain fields, settings for every channel
// and for one, a channel a line's smaller count drops, each half of a target alone, an array,
// spares alone, the recorder's limits, motion shares and a measurement at handover.
std::vector<Base> Bases() {
    // Each starts as an empty request, so a base holds just the fields set below and leaves the
    // rest to the line or the defaults.
    Request capacity, nvr, oneChannel, eightChannels, days, hours, array, ways, spares, limits, motion, measured;
    capacity.capacity = 777;
    nvr.modelType = ModelNvr;
    nvr.channelCount = 8;
    nvr.allChannels.bitrate = 1000;
    nvr.allChannels.recordHours = 5;
    oneChannel.disks = 3;
    // An entry pairs a channel's number, counted from 1, with its settings, so this one is for the
    // second channel.
    oneChannel.channels.emplace_back(2, ChannelSettings{});
    oneChannel.channels.back().second.quality = QualityLow;
    eightChannels.modelType = ModelNvr;
    eightChannels.channelCount = 8;
    // The settings are for the last channel: a line that asks for 4 channels leaves it out of
    // range, and both ways have to treat it alike.
    eightChannels.channels.emplace_back(8, ChannelSettings{});
    eightChannels.channels.back().second.bitrate = 700;
    // days, hours and ways are copies that carry the capacity of 777 along, so the order matters:
    // capacity must be filled before days and hours, and days before ways.
    days = capacity;
    days.targetDays = 30;
    hours = capacity;
    hours.targetHours = 5;
    array.arrayLevel = static_cast<int>(ArrayLevel::Raid6);
    array.spares = 1;
    ways = days;
    ways.ways = 1;
    spares.spares = 1;
    limits.bays = 4;
    limits.maxDiskTB = 8;
    motion.allChannels.motion = 50;
    measured.measuredGB = 662180;
    measured.measuredHours = 72000;
    return {{"no base", {}},
            {"spares alone", spares},
            {"4 bays, 8 TB at most", limits},
            {"every channel on motion at 50 %", motion},
            {"measured at handover", measured},
            {"capacity", capacity},
            {"NVR for every channel", nvr},
            {"channel 2", oneChannel},
            {"channel 8 of 8", eightChannels},
            {"target days", days},
            {"target hours alone", hours},
            {"RAID 6 with a spare", array},

            {"target days and its ways", ways}};
}

// Differ gives an empty text when both ways agree and otherwise says where they part, and it
// reports through its last argument whether the quick way took the line. Counting those lines
// guards the test itself: if the quick way turned everything down, the comparisons would still
// pass and prove little.
TEST(CliBatchQuickCareful, EveryCorpusLineReadsAlikeQuickAndCareful) {
    // Opened as binary so that the lines reach the readers byte for byte on any platform.
    std::ifstream requests(DURNELL_SOURCE_DIR "/tests/cli/corpus/batch_requests.jsonl", std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(requests, line);) lines.push_back(line);
    // A file that cannot be opened yields no lines, and the loops below would then pass without
    // checking anything.
    ASSERT_GT(lines.size(), 1900u);
    // Channel counts smaller, equal and larger than a base's.
    for (const char* count : {"4", "8", "16"})
        for (const char* channel : {"", R"(, "channel": [{"bitrate": 900}, {"record": 0}])"})
            lines.push_back(R"({"capacity": 500, "channels": )" + std::string(count) + channel + "}");
    for (const Base& b : Bases()) {
        int quick = 0;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            // Reset for each line, so the count never includes the result of the line before.
            bool taken = false;
            // The number shown is the line's number in the corpus file, and the six added lines
            // follow after the last of those.
            EXPECT_EQ(quick_careful::Differ(lines[i], b.request, English(), &taken), "")
                << b.name << ", line " << i + 1 << ": " << lines[i];
            quick += taken ? 1 : 0;
        }
        // The usual line does go the quick way; over a target every line is a plan, over an array
        // every line is in it, and limits, shares and measurements are the careful way's too.
        const Request& r = b.request;
        // These are the bases whose settings belong to the careful way, so not one line may be
        // taken by the quick one. targetDays and targetHours are optional, so the test is whether
        // they are set, not whether they are above zero.
        if (r.targetDays || r.targetHours || r.arrayLevel || r.spares || r.bays || r.maxDiskTB ||
            r.allChannels.motion || r.measuredGB)
            EXPECT_EQ(quick, 0) << b.name;
        else
            EXPECT_GT(quick, 1000) << b.name;
    }
}

// A value as JSON writes it, and what it must give (nullopt: refused).
struct Form {
    // Holds the text as it stands in the line, so a string includes its quotes and a number has
    // none. That lets the tables tell 1 from "1".
    std::string json;
    std::optional<int> value;
};
using Forms = std::vector<Form>;

// Names in any letter case: each string as written, in small and in capital letters and in
// alternating case.
Forms InEveryCase(const Forms& forms) {
    // A variant keeps the value of the form it came from, so a refused name must be refused in
    // each letter case too.
    Forms all;
    for (const Form& f : forms) {
        all.push_back(f);
        // Numbers, true, false and null are JSON's own words and have no letter cases to try, so
        // they go in once as written.
        if (f.json.empty() || f.json.front() != '"') continue;
        std::string lower = f.json, upper = f.json, mixed = f.json;
        for (std::size_t i = 0; i < f.json.size(); ++i) {
            // toupper and tolower are undefined for a negative char, hence the unsigned value.
            const unsigned char c = static_cast<unsigned char>(f.json[i]);
            lower[i] = static_cast<char>(std::tolower(c));
            upper[i] = static_cast<char>(std::toupper(c));
            // The opening quote is at index 0, so the first letter is at 1 and becomes a capital:
            // "VH" turns into "Vh".
            mixed[i] = static_cast<char>(i % 2 ? std::toupper(c) : std::tolower(c));
        }
        // A variant equal to the written form is skipped, so for "VL" the capitals add nothing,
        // while "vl" and "Vl" are added. A string of digits adds no variant at all.
        for (const std::string& variant : {lower, upper, mixed})
            if (variant != f.json) all.push_back({variant, f.value});
    }
    return all;
}

// An empty optional, which is also what the careful way's result is when a line is refused, so the
// two can be compared directly.
const std::optional<int> kRefused;
const std::string kGoogol300 = "1" + std::string(300, '0');

// Edges of every clamp and of 32 bits, numbers as strings, fractions that are whole, JSON that is
// not (a leading zero), and the names of each field.
const Forms& RecordForms() {
    // Spaces around a word are ignored, and 1.0 and 1e0 count as the whole number 1. A bare 01 is
    // refused because JSON allows no leading zero. The table is static because the tests keep
    // references to it.
    static const Forms forms = InEveryCase({{R"("on")", 1},
                                            {R"("off")", 0},
                                            {R"("yes")", 1},
                                            {R"("no")", 0},
                                            {R"("true")", 1},
                                            {R"("false")", 0},
                                            {R"(" on ")", 1},
                                            {R"("onn")", kRefused},
                                            {R"("")", kRefused},
                                            {"true", 1},
                                            {"false", 0},
                                            {"1", 1},
                                            {"0", 0},
                                            {R"("1")", 1},
                                            {R"("0")", 0},
                                            {"1.0", 1},
                                            {"1e0", 1},
                                            {"2", kRefused},
                                            {"-1", kRefused},
                                            {"01", kRefused},
                                            {"null", kRefused}});
    return forms;
}

const Forms& QualityForms() {
    // The names stand for 0 to 4, from VL to VH, and the number may come as a string or as 4.0.
    // Unlike record, quality does not take true for 1, and a near miss such as "V" is refused
    // rather than completed.
    static const Forms forms = InEveryCase({{R"("VL")", 0},
                                            {R"("L")", 1},
                                            {R"("M")", 2},
                                            {R"("H")", 3},
                                            {R"("VH")", 4},
                                            {R"(" vh ")", 4},
                                            {R"("V")", kRefused},
                                            {R"("VHX")", kRefused},
                                            {"0", 0},
                                            {"4", 4},
                                            {R"("4")", 4},
                                            {"4.0", 4},
                                            {"5", kRefused},
                                            {"-1", kRefused},
                                            {"true", kRefused},
                                            {"2.5", kRefused}});
    return forms;
}

const Forms& ResolutionForms() {
    // The numbers have gaps: 1 to 4, then 10 and 24, so 5 and 25 are refused although they lie
    // close to valid ones. The prefix HD is taken before 720P and 1080P, but the rest of the name
    // must then match to the last letter. 2.4e1 is 24.
    static const Forms forms = InEveryCase({{R"("CIF")", ResCif},
                                            {R"("2CIF")", Res2Cif},
                                            {R"("D1")", ResD1},
                                            {R"("960H")", Res960H},
                                            {R"("720P")", Res720P},
                                            {R"("1080P")", Res1080P},
                                            {R"("HD720P")", Res720P},
                                            {R"("HD1080P")", Res1080P},
                                            {R"("HD1080")", kRefused},
                                            {R"("HD1080PX")", kRefused},
                                            {R"("HD1080Q")", kRefused},
                                            {"1", ResCif},
                                            {"2", Res2Cif},
                                            {"3", ResD1},
                                            {"4", Res960H},
                                            {"10", Res720P},
                                            {"24", Res1080P},
                                            {R"("24")", Res1080P},
                                            {"2.4e1", Res1080P},
                                            {"0", kRefused},
                                            {"5", kRefused},
                                            {"25", kRefused}});
    return forms;
}

const Forms& FrameRateForms() {
    // Nothing is clamped here: whole numbers up to 2147483647 are kept as they are, and the next
    // one is refused. "007" is a string and reads as 7, while a bare 015 is not valid JSON.
    static const Forms forms = InEveryCase({{R"("off")", 0},
                                            {R"(" off ")", 0},
                                            {R"("of")", kRefused},
                                            {"0", 0},
                                            {"1", 1},
                                            {"30", 30},
                                            {"120", 120},
                                            {R"("15")", 15},
                                            {R"("007")", 7},
                                            {"1.5e1", 15},
                                            {"15.5", kRefused},
                                            {"015", kRefused},
                                            {"9999999", 9999999},
                                            {"10000000", 10000000},
                                            {"2147483647", 2147483647},
                                            {"2147483648", kRefused},
                                            {"1e300", kRefused},
                                            {"-1", kRefused},
                                            {R"("x")", kRefused}});
    return forms;
}

const Forms& HoursForms() {
    // Hours are bent into range more than they are refused: 0 and everything above 24 become 24,
    // even numbers far beyond 32 bits. A string is read up to its first character that is no
    // digit, so "12abc" gives 12, and "off" gives 24 as 0 does. Negative numbers, fractions and
    // null are still refused.
    static const Forms forms = InEveryCase(
        {{"0", 24},        {"1", 1},         {"23", 23},         {"24", 24},           {"25", 24},
         {"-1", kRefused}, {R"("0")", 24},   {R"("24")", 24},    {R"("30")", 24},      {R"("12abc")", 12},
         {R"("")", 24},    {R"("off")", 24}, {"2147483647", 24}, {"2147483648", 24},   {"99999999999999999999", 24},
         {"1e300", 24},    {"1.2e1", 12},    {"12.5", kRefused}, {"-1e300", kRefused}, {"null", kRefused}});
    return forms;
}

const Forms& BitrateForms() {
    // 0 asks for the highest bitrate, while 1 to 499 are raised to the lowest. So 4e2, which is
    // 400, gives kMinBitrate, and 8193 is brought down to kMaxBitrate. Large numbers are clamped
    // even beyond 32 bits, but negative ones are refused.
    static const Forms forms = InEveryCase({{"0", kMaxBitrate},
                                            {"1", kMinBitrate},
                                            {"499", kMinBitrate},
                                            {"500", 500},
                                            {"501", 501},
                                            {"8191", 8191},
                                            {"8192", 8192},
                                            {"8193", kMaxBitrate},
                                            {"-1", kRefused},
                                            {R"("0")", kMaxBitrate},
                                            {R"("100")", kMinBitrate},
                                            {R"("9999")", kMaxBitrate},
                                            {R"("0500")", 500},
                                            {"3000000000", kMaxBitrate},
                                            {"1e300", kMaxBitrate},
                                            {"4e2", kMinBitrate},
                                            {"true", kRefused}});
    return forms;
}

const Forms& ModelForms() {
    // The refused names differ from valid ones by a single letter changed, added or left off, so a
    // reader that compares just a part of the name is caught. The numbers run from 0 to 6.
    static const Forms forms = InEveryCase({{R"("960H")", Model960H},
                                            {R"("HD-SDI")", ModelHdSdi},
                                            {R"("HD-SDI UNIV")", ModelHdSdiUniv},
                                            {R"("NVR")", ModelNvr},
                                            {R"("TVI")", ModelTvi},
                                            {R"("CVI")", ModelCvi},
                                            {R"("AHD_720P")", ModelAhd720P},
                                            {R"("HD-SDI UNIX")", kRefused},  // alike in its first eight bytes
                                            {R"("HD-SDI UNI")", kRefused},
                                            {R"("HD-SDI UNIVX")", kRefused},
                                            {R"("AHD_720Q")", kRefused},
                                            {R"("NVRS")", kRefused},
                                            {"0", Model960H},
                                            {"6", ModelAhd720P},
                                            {R"("6")", ModelAhd720P},
                                            {"7", kRefused},
                                            {"-1", kRefused}});
    return forms;
}

const Forms& StandardForms() {
    // Two values, by name or by number, with the first numbers outside them on either side
    // refused.
    static const Forms forms = InEveryCase({{R"("NTSC")", StandardNtsc},
                                            {R"("PAL")", StandardPal},
                                            {R"("SECAM")", kRefused},
                                            {"0", StandardNtsc},
                                            {"1", StandardPal},
                                            {R"("1")", StandardPal},
                                            {"1.0", StandardPal},
                                            {"2", kRefused},
                                            {"-1", kRefused}});
    return forms;
}

const Forms& ChannelsForms() {
    // Only 4, 8 and 16 are valid, and other counts are refused, not rounded to the nearest. There
    // are no names in this table, so it needs no variants of letter case.
    static const Forms forms = {{"4", 4},         {"8", 8},         {"16", 16},       {R"("8")", 8},
                                {"1.6e1", 16},    {"0", kRefused},  {"3", kRefused},  {"5", kRefused},
                                {"12", kRefused}, {"17", kRefused}, {"32", kRefused}, {R"("sixteen")", kRefused}};
    return forms;
}

const Forms& CountForms() {  // disks, capacity
    // A count starts at 1, so 0 is refused here although a target accepts it. The largest value is
    // the largest signed 32-bit number.
    static const Forms forms = {
        {"1", 1},         {"2147483647", 2147483647}, {R"("3")", 3},     {"2e0", 2},          {"0", kRefused},
        {"-1", kRefused}, {"2147483648", kRefused},   {"1.5", kRefused}, {R"("x")", kRefused}};
    return forms;
}

const Forms& TargetForms() {
    // Zero is a valid value for one half of a target. That a target of no time is refused as a
    // whole is checked in the planning tests, not here.
    static const Forms forms = {{"0", 0},         {"30", 30},       {"2147483647", 2147483647},
                                {R"("30")", 30},  {"-1", kRefused}, {"2147483648", kRefused},
                                {"1.5", kRefused}};
    return forms;
}

// What a line gives, the careful way alone (nullopt: refused).
std::optional<Calculation> CarefulCalculation(const std::string& line) {
    // Both steps can refuse, the reading of the text and the resolving of the request, and both
    // count the same. Any exception other than InputError goes through and fails the test.
    try {
        return Resolve(durnell_setup::CarefulRequestFromJson(line));
    } catch (const InputError&) {
        return std::nullopt;
    }
}

using Column = ChannelConfig::Column ChannelConfig::*;

// Every spelling of a channel key in a channel's entry, with every form of its value: the second
// entry of a line gets the value in the column its key names, the first entry keeps its own.
TEST(CliBatchQuickCareful, EveryChannelKeySpellingAndValueFormReadsAlikeQuickAndCareful) {
    // Each row ties a spelling to the member that its value must end up in. Several rows share a
    // column, because frameRate and frame-rate, or recordHours and hours, name the same setting.
    const struct {
        const char* key;
        Column column;
        const Forms& forms;
    } keys[] = {
        {"record", &ChannelConfig::record, RecordForms()},
        {"quality", &ChannelConfig::quality, QualityForms()},
        {"resolution", &ChannelConfig::resolution, ResolutionForms()},
        {"frameRate", &ChannelConfig::frameRate, FrameRateForms()},
        {"frame-rate", &ChannelConfig::frameRate, FrameRateForms()},
        {"recordHours", &ChannelConfig::recordHours, HoursForms()},
        {"hours", &ChannelConfig::recordHours, HoursForms()},
        {"bitrate", &ChannelConfig::bitrate, BitrateForms()},
        // Keys of an entry are found in any letter case.
        {"RECORD", &ChannelConfig::record, RecordForms()},
        {"FrameRate", &ChannelConfig::frameRate, FrameRateForms()},
        {"Frame-Rate", &ChannelConfig::frameRate, FrameRateForms()},
        {"recordhours", &ChannelConfig::recordHours, HoursForms()},
        {"HOURS", &ChannelConfig::recordHours, HoursForms()},
        {"BitRate", &ChannelConfig::bitrate, BitrateForms()},
    };
    const std::vector<Base> bases = Bases();
    int lines = 0;
    for (const auto& k : keys)
        for (const Form& f : k.forms) {
            // The bitrate is tried on an NVR and the other keys on a TVI recorder.
            const bool nvr = k.column == &ChannelConfig::bitrate;
            // For hours and the form 25 the line has capacity 1000 and two channel entries, the
            // first with quality L and the second with hours 25.
            const std::string line = std::string(R"({"model":")") + (nvr ? "NVR" : "TVI") +
                                     R"(","capacity":1000,"channel":[{"quality":"L"},{")" + k.key + "\":" + f.json +
                                     "}]}";
            SCOPED_TRACE(line);
            ++lines;
            const std::optional<Calculation> careful = CarefulCalculation(line);
            // Has to stop the test on a mismatch, because both values are read just below.
            ASSERT_EQ(careful.has_value(), f.value.has_value());
            if (careful) {
                // Index 1 is the second channel. The first must still have its own quality, which
                // shows that the value did not spill into the entry before.
                EXPECT_EQ((careful->config.*k.column)[1], *f.value);
                EXPECT_EQ(careful->config.quality[0], QualityLow);
            }
            // Refused lines are compared too, so both ways must also agree on what they turn down,
            // over each base.
            for (const Base& b : bases) EXPECT_EQ(quick_careful::Differ(line, b.request, English()), "") << b.name;
        }
    // Guards against tables that have shrunk or come back empty, with which the loops would pass
    // almost unchecked.
    EXPECT_GT(lines, 300);
}

// Every key of a request with every form of its value.
TEST(CliBatchQuickCareful, EveryRequestKeyAndValueFormReadsAlikeQuickAndCareful) {
    using Get = std::function<int(const Request&, const Calculation&)>;
    // The getters take both the request and its calculation, because targets and ways are read
    // from the request and the rest from the resolved result. An unset target or way gives -1,
    // which no table expects, so a key that was silently ignored shows up as a failure.
    const struct {
        const char* key;
        Get get;
        const Forms& forms;
    } keys[] = {
        {"model", [](const Request&, const Calculation& c) { return c.config.modelType; }, ModelForms()},
        {"standard", [](const Request&, const Calculation& c) { return c.config.videoStandard; }, StandardForms()},
        {"channels", [](const Request&, const Calculation& c) { return c.config.channelCount; }, ChannelsForms()},
        {"disks", [](const Request&, const Calculation& c) { return static_cast<int>(c.disks); }, CountForms()},
        {"capacity", [](const Request&, const Calculation& c) { return static_cast<int>(c.capacity); }, CountForms()},
        {"targetDays", [](const Request& r, const Calculation&) { return r.targetDays.value_or(-1); }, TargetForms()},
        {"targetHours", [](const Request& r, const Calculation&) { return r.targetHours.value_or(-1); }, TargetForms()},
        {"ways", [](const Request& r, const Calculation&) { return r.ways.value_or(-1); }, RecordForms()},
    };
    const std::vector<Base> bases = Bases();
    for (const auto& k : keys)
        for (const Form& f : k.forms) {
            const std::string key = k.key;
            // The capacity is added so that the line can be resolved, except when it is the key
            // under test and would be given twice.
            const std::string line =
                "{\"" + key + "\":" + f.json + (key == "capacity" ? "" : R"(,"capacity":1000)") + "}";
            SCOPED_TRACE(line);
            // Stays empty when reading or resolving throws, which is how a refused form is
            // expected, so the catch has nothing to do.
            std::optional<int> careful;
            try {
                const Request request = durnell_setup::CarefulRequestFromJson(line);
                careful = k.get(request, Resolve(request));
            } catch (const InputError&) {
            }
            EXPECT_EQ(careful, f.value);
            for (const Base& b : bases) EXPECT_EQ(quick_careful::Differ(line, b.request, English()), "") << b.name;
            // A request's keys are found as written only.
            std::string upper = key;
            for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            // Here the capacity is added for every key, since CAPACITY in capitals is a different
            // key and does not clash with it.
            const std::string other = "{\"" + upper + "\":" + f.json + R"(,"capacity":1000})";
            // Refused even with a value that is valid under the proper key, so an unknown key is
            // an error and not skipped. Entries of a channel differ: their keys are found in any
            // letter case.
            EXPECT_FALSE(CarefulCalculation(other).has_value()) << other;
            EXPECT_EQ(quick_careful::Differ(other, {}, English()), "") << other;
        }
}

// A field given twice in one entry, under one spelling or two: the value of the key a map holds
// last (keys in byte order, the later of equal keys), whichever comes first in the text.
TEST(CliBatchQuickCareful, AFieldGivenTwiceInAnEntryReadsAlikeQuickAndCareful) {
    // The pairs put two spellings in both orders, and repeat one spelling, so that neither the
    // order in the text nor the order of the keys alone explains the results.
    const struct {
        const char* first;
        const char* second;
        Column column;
    } pairs[] = {
        {"frameRate", "frame-rate", &ChannelConfig::frameRate}, {"frame-rate", "frameRate", &ChannelConfig::frameRate},
        {"frameRate", "frameRate", &ChannelConfig::frameRate},  {"FrameRate", "frameRate", &ChannelConfig::frameRate},
        {"recordHours", "hours", &ChannelConfig::recordHours},  {"hours", "recordHours", &ChannelConfig::recordHours},
        {"hours", "hours", &ChannelConfig::recordHours},        {"quality", "quality", &ChannelConfig::quality},
    };
    const std::vector<Base> bases = Bases();
    for (const auto& p : pairs) {
        const std::string first = p.first, second = p.second;
        // The values 2 and 3 are valid for all three columns, so one line pattern serves for frame
        // rate, hours and quality.
        const std::string line = R"({"capacity":500,"channel":[{")" + first + R"(":2,")" + second + R"(":3}]})";
        SCOPED_TRACE(line);
        const std::optional<Calculation> careful = CarefulCalculation(line);
        ASSERT_TRUE(careful.has_value());
        // The first key gives 2 and the second 3, and the greater key in byte order wins. The
        // hyphen sorts before R, so frameRate beats frame-rate and gives 2 when it stands first
        // and 3 when it stands second. Equal keys are not greater, so the later one wins with 3,
        // and FrameRate loses to frameRate because capitals sort first.
        EXPECT_EQ((careful->config.*p.column)[0], first > second ? 2 : 3);
        for (const Base& b : bases) EXPECT_EQ(quick_careful::Differ(line, b.request, English()), "") << b.name;
    }
}

}  // namespace
