// The page's engine functions (web/page_api.cpp) natively: a setup handed over value by value, as
// the page hands what the browser's JSON.parse made of a text, meets the same rules as the
// programs' own reader; the page shows the model's state (its result, whether it is stale, its
// report) and answers a batch line as the command line does.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "batch_cases.h"
#include "camera_cases.h"
#include "limit_cases.h"
#include "menus.h"
#include "motion_cases.h"
#include "retention_plan.h"
#include "retention_ways.h"
#include "setup_file.h"
#include "table_rules.h"

extern "C" {
const char* dn_facts();
const char* dn_state();
void dn_set_language(int index, const char* decimal, const char* listTwo, const char* listMany);
void dn_choose_standard(int standard);
void dn_choose_model(int modelType);
void dn_choose_channel_count(int count);
void dn_reset();
const char* dn_command(int row, int col, int command);
void dn_commit(int row, int col, const char* typed);
void dn_set_disks(const char* text);
void dn_set_capacity(const char* text);
void dn_set_array(int level, const char* sparesText);
const char* dn_calculate();
const char* dn_setup_text();
const char* dn_free_texts();
void dn_doc_begin(int tooLarge, int rootKind, int depth);
void dn_doc_refused(const char* text, int length, int line);
void dn_doc_value(int place, int entry, const char* key, int keyLength, int kind, double number, const char* text,
                  int textLength, int entries);
const char* dn_open(const char* name, int address);
const char* dn_readable_back(const char* name);
const char* dn_answer(const char* line, int length);
const char* dn_camera_estimate(int megapixels, int codec, int scene);
void dn_camera(int row, int megapixels, int codec, int scene);
const char* dn_plan(const char* daysText, const char* hoursText);
void dn_apply_way(const char* daysText, const char* hoursText, int knob);
int dn_set_limits(const char* baysText, const char* maxDiskText, const char* incomingText);
int dn_set_motion(int row, const char* percentText);
int dn_set_measured(const char* gigabytes, const char* hours);
void dn_set_free_texts(const char* site, const char* customer, const char* notes);
}

namespace {

using nlohmann::json;

json State() { return json::parse(dn_state()); }
// A function's message, a JSON string.
std::string Message(const char* answer) { return json::parse(answer).get<std::string>(); }

// The language by index, written as the browser writes figures in English or in Russian.
void Language(int index) {
    if (index == 9)
        dn_set_language(index, ",", "%1 и %2", "%1, %2 и %3");
    else
        dn_set_language(index, ".", "%1 and %2", "%1, %2 and %3");
}

// The kinds of JsonValue::Kind, as page.js tells them (dn_facts gives it their numbers).
int KindOf(const json& v) {
    const json kinds = json::parse(dn_facts())["reading"]["kinds"];
    if (v.is_null()) return kinds["null"];
    if (v.is_boolean()) return kinds["boolean"];
    if (v.is_number()) return kinds["number"];
    if (v.is_string()) return kinds["string"];
    return v.is_array() ? kinds["array"] : kinds["object"];
}

int DepthOf(const json& v) {
    int deepest = 0;
    if (v.is_structured())
        for (const json& inner : v) deepest = std::max(deepest, 1 + DepthOf(inner));
    return deepest;
}

void Hand(int place, int entry, const std::string& key, const json& v) {
    const int kind = KindOf(v);
    const double number = v.is_number() ? v.get<double>() : v.is_boolean() ? (v.get<bool>() ? 1 : 0) : 0;
    const std::string text = v.is_number() ? v.dump() : v.is_string() ? v.get<std::string>() : "";
    dn_doc_value(place, entry, key.data(), static_cast<int>(key.size()), kind, number, text.data(),
                 static_cast<int>(text.size()), v.is_array() ? static_cast<int>(v.size()) : 0);
}

// A text handed over as page.js hands it (nlohmann standing in for the browser's JSON.parse).
void HandDocument(const std::string& text) {
    const json root = json::parse(text, nullptr, false);
    if (root.is_discarded()) {
        dn_doc_refused(text.data(), static_cast<int>(text.size()), 1);
        return;
    }
    dn_doc_begin(0, KindOf(root), DepthOf(root));
    if (!root.is_object()) return;
    for (const auto& [key, v] : root.items()) Hand(0, -1, key, v);
    if (!root.contains("channel") || !root["channel"].is_array()) return;
    int i = 0;
    for (const json& entry : root["channel"]) {
        Hand(1, i, "", entry);
        if (entry.is_object())
            for (const auto& [key, v] : entry.items()) {
                Hand(2, i, key, v);
                if (v.is_object())
                    for (const auto& [inner, value] : v.items()) Hand(3, i, inner, value);
            }
        ++i;
    }
}

std::string Answer(const std::string& line) {
    HandDocument(line);
    return dn_answer(line.data(), static_cast<int>(line.size()));
}

// What the window makes of the same text: its message, or the setup file it would save again.
std::string WindowReading(const std::string& text) {
    const durnell_setup::SetupRead read = durnell_setup::ParseSetup(text);
    ChannelConfig values;
    ChannelCameras cameras;
    durnell_setup::SetupError error = read.error;
    const std::vector<int> all = {0, 1, 2, 3, 4, 5, 6};
    if (!error) error = durnell_setup::CheckSetupForTable(read.setup, all, values, &cameras);
    if (error)
        return durnell_setup::SetupMessage(durnell_setup::SetupAction::Open, "site.durnell", error,
                                           durnell_setup::EnglishSetupText);
    const auto& r = read.setup.request;
    return durnell_setup::SetupText(values, r.disks.value_or(1), r.capacity ? r.capacity : std::nullopt,
                                    read.setup.site, read.setup.notes, read.setup.customer,
                                    {durnell_setup::ArrayOf(r), cameras});
}

class PageApi : public ::testing::Test {
protected:
    void SetUp() override {
        Language(0);
        dn_choose_standard(StandardNtsc);
        dn_choose_model(Model960H);
        dn_choose_channel_count(4);
        dn_set_disks("0");
        dn_set_array(0, "0");
        dn_set_limits("", "", "");
        dn_set_motion(0, "100");
        dn_set_measured("", "");
        dn_set_free_texts("", "", "");
    }
};

TEST_F(PageApi, HandedSetupsReadAsTheWindowReadsTheirText) {
    const char* texts[] = {
        R"({"format": "durnell-setup", "version": 1, "model": "TVI", "standard": "PAL", "channels": 8, "disks": 2,
            "capacity": 4000, "channel": [{"quality": "M"}, {"record": "off"}, {"resolution": "960H"}],
            "site": "Gate ü", "customer": "Hafen \"Nord\"", "notes": "x\ny"})",
        R"({"format": "durnell-setup", "version": 1, "model": 3, "channels": 16, "channel": [{"bitrate": 100}]})",
        R"({"format": "durnell-setup", "version": 1, "channels": 5})",
        R"({"format": "durnell-setup", "version": 1, "model": "NVR", "channel": [{"frameRate": 60}]})",
        R"({"format": "durnell-setup", "version": 1, "model": "HD-SDI", "channel": [{"resolution": "2CIF"}]})",
        R"({"format": "durnell-setup", "version": 3})",
        R"({"format": "other", "version": 1})",
        R"([1, 2])",
        R"({"format": "durnell-setup", "version": 1, "capacity": 500.5})",
        R"({"format": "durnell-setup", "version": 1, "capacity": 500.0, "disks": 3})",
        R"({"format": "durnell-setup", "version": 1, "channel": [{"quality": "XX"}]})",
        R"({"format": "durnell-setup", "version": 1, "channel": [{"hours": 0}, 7]})",
        R"({"format": "durnell-setup", "version": 1, "colour": "red"})",
        R"({"format": "durnell-setup", "version": 1, "site": 5})",
        R"({"format": "durnell-setup", "version": 1, "customer": ["A"]})",
        R"({"format": "durnell-setup", "version": 1, "disks": 99999999999})",
        R"({"format": "durnell-setup", "version": 2, "model": "NVR", "standard": "PAL", "channel": [{},
            {"bitrate": 100, "camera": {"mp": 8, "codec": "H264", "scene": "busy"}}]})",
        R"({"format": "durnell-setup", "version": 2, "model": "TVI", "channel": [{"camera": {"mp": 8, "codec": "h264",
            "scene": "busy"}}]})",
        R"({"format": "durnell-setup", "version": 2, "model": "NVR", "channel": [{"camera": {"mp": 7, "codec": "h264",
            "scene": "busy"}}]})",
        R"({"format": "durnell-setup", "version": 2, "model": "NVR", "channel": [{"camera": {"mp": 2, "codec": "h264",
            "scene": "busy", "lens": 4}}]})",
        R"({"format": "durnell-setup", "version": 2, "model": "NVR", "channel": [{"camera": "2,h264,busy"}]})",
        R"({"format": "durnell-setup", "version": 1, "channel": [[[[[[[[[[[[[[[[[[1]]]]]]]]]]]]]]]]]]})",
        // A NUL inside a text is a character of it: the model is no name, the site keeps the rest.
        R"({"format": "durnell-setup", "version": 1, "model": "NVR\u0000 more"})",
        R"({"format": "durnell-setup", "version": 1, "site": "before\u0000after", "capacity": 500})",
        R"({"format": "durnell-setup", "version": 1, "channel": [{"quality": "L\u0000junk"}]})",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        HandDocument(text);
        const std::string message = Message(dn_open("site.durnell", 0));
        const std::string window = WindowReading(text);
        EXPECT_EQ(window, message.empty() ? std::string(dn_setup_text()) : message);
    }
}

TEST_F(PageApi, AnAddressThatCannotBeOpenedStartsFromTheDefaults) {
    dn_choose_model(ModelNvr);
    HandDocument(R"({"format": "durnell-setup", "version": 1, "channels": 5})");
    EXPECT_EQ("The setup in the address cannot be opened. The value of \"channels\" is not valid.",
              Message(dn_open("", 1)));
    EXPECT_EQ(State()["model"], Model960H);
}

TEST_F(PageApi, CommandsFollowTheWindowsRules) {
    dn_choose_model(ModelTvi);
    EXPECT_EQ("", Message(dn_command(1, ColumnFrameRate, ID_NTSC_15)));
    EXPECT_EQ("", Message(dn_command(1, ColumnResolution, ID_RES_720P)));
    json rows = State()["rows"];
    EXPECT_EQ("30", rows[0]["cells"][3]["text"]);  // a new resolution: the base rate again
    EXPECT_EQ("720P", rows[0]["cells"][2]["text"]);
    // The header's rate is refused while the resolutions differ, and changes nothing.
    EXPECT_NE("", Message(dn_command(0, ColumnFrameRate, ID_NTSC_10)));
    EXPECT_EQ("30", State()["rows"][1]["cells"][3]["text"]);
    // Grayed rates and rates of the other standard are never set.
    dn_command(2, ColumnFrameRate, ID_NTSC_60);
    dn_command(2, ColumnFrameRate, ID_PAL_13);
    EXPECT_EQ("30", State()["rows"][1]["cells"][3]["text"]);
    // A switched-off channel reacts only in its first cell.
    dn_command(0, ColumnChannel, ID_RECORD_OFF);
    dn_command(3, ColumnQuality, ID_QUALITY_VL);
    rows = State()["rows"];
    EXPECT_EQ(ID_QUALITY_VH, rows[2]["cells"][1]["command"]);
    EXPECT_FALSE(rows[2]["cells"][1]["enabled"]);
    EXPECT_TRUE(rows[2]["cells"][0]["enabled"]);
}

// A value the engine takes but the cell's menu does not list opens as the window opens it: the cell
// shows it and names the item it stands before in the menu (0: at the end); a rate the menu shows
// grayed stands on that item.
TEST_F(PageApi, ValuesOffTheMenusStandInTheirCells) {
    struct Case {
        const char* name;
        const char* setup;
        int cell;  // in a row's cells: 2 resolution, 3 frame rate
        const char* text;
        int command;
        bool own;
        int before;
    };
    const Case cases[] = {
        {"12 frames/s on PAL", R"("model": "TVI", "standard": "PAL", "channel": [{"frameRate": 12}])", 3, "12", 0, true,
         ID_PAL_13},
        {"7 frames/s on NTSC", R"("model": "TVI", "channel": [{"frameRate": 7}])", 3, "7", 0, true, ID_NTSC_8},
        {"60 frames/s on NTSC: the grayed item", R"("model": "TVI", "channel": [{"frameRate": 60}])", 3, "60",
         ID_NTSC_60, false, 0},
        {"30 frames/s on PAL: beyond the choosable rates", R"("model": "CVI", "standard": "PAL",
            "channel": [{"frameRate": 30}])",
         3, "30", 0, true, ID_PAL_50},
        {"2CIF on HD-SDI", R"("model": "HD-SDI", "channel": [{"resolution": "2CIF"}])", 2, "2CIF", 0, true,
         ID_RES_720P},
        {"1080P on 960H: after every item", R"("model": "960H", "channel": [{"resolution": "1080P"}])", 2, "1080P", 0,
         true, 0},
        {"a rate the menu offers", R"("model": "TVI", "channel": [{"frameRate": 15}])", 3, "15", ID_NTSC_15, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HandDocument(std::string(R"({"format": "durnell-setup", "version": 1, )") + c.setup + "}");
        EXPECT_EQ("", Message(dn_open("site.durnell", 0)));
        const json cell = State()["rows"][0]["cells"][c.cell];
        EXPECT_EQ(c.text, cell["text"]);
        EXPECT_EQ(c.command, cell["command"]);
        EXPECT_EQ(c.own, cell.value("own", false));
        EXPECT_EQ(c.before, cell.value("before", 0));
    }
}

TEST_F(PageApi, TypedNumbersAndWarningsAsInTheWindow) {
    dn_choose_model(ModelNvr);
    dn_commit(0, ColumnHours, "0");
    dn_commit(2, ColumnHours, "07");
    dn_commit(1, ColumnBitrate, "100");
    dn_commit(3, ColumnBitrate, "0500");
    const json rows = State()["rows"];
    EXPECT_EQ("24", rows[0]["cells"][3]["text"]);
    EXPECT_EQ("07", rows[1]["cells"][3]["text"]);
    EXPECT_EQ("500", rows[0]["cells"][1]["text"]);
    EXPECT_EQ("0500", rows[2]["cells"][1]["text"]);
    EXPECT_EQ("Please enter the capacity of one hard disk (GB).", Message(dn_calculate()));
    dn_set_capacity("1000");
    EXPECT_EQ("ERROR : Please Insert HDD COUNT", Message(dn_calculate()));
    dn_set_disks("1");
    EXPECT_EQ("", Message(dn_calculate()));
    // A change of standard empties capacity and result, as the window's does.
    dn_choose_standard(StandardPal);
    const json state = State();
    EXPECT_EQ("0", state["capacity"]);
    EXPECT_EQ("0", state["result"]);
    EXPECT_EQ("1", state["disks"]);
}

// The result belongs to the inputs it was calculated for: after any edit it is kept, greyed, with
// the window's status, until Calculate; a change of language words it anew.
TEST_F(PageApi, AResultOfOtherInputsIsStaleUntilCalculate) {
    dn_set_disks("1");
    dn_set_capacity("500");
    ASSERT_EQ("", Message(dn_calculate()));
    EXPECT_FALSE(State()["stale"]);
    EXPECT_EQ("", State()["status"]);
    const std::vector<std::pair<const char*, std::function<void()>>> edits = {
        {"a cell", [] { dn_command(1, ColumnQuality, ID_QUALITY_L); }},
        {"a typed number", [] { dn_commit(0, ColumnHours, "12"); }},
        {"the disks", [] { dn_set_disks("2"); }},
        {"the array", [] { dn_set_array(1, "0"); }},
        {"Apply Change", [] { dn_apply_way("30", "0", static_cast<int>(WayKnob::Disks)); }},
    };
    for (const auto& [name, edit] : edits) {
        SCOPED_TRACE(name);
        SetUp();
        dn_set_disks("1");
        dn_set_capacity("500");
        dn_calculate();
        edit();
        const json state = State();
        // Apply Change calculates for the setup it makes; every other edit leaves the result stale.
        if (std::string(name) == "Apply Change") {
            EXPECT_FALSE(state["stale"]);
            EXPECT_EQ(state["result"], state["report"]["result"]["text"]);
            continue;
        }
        EXPECT_TRUE(state["stale"]);
        EXPECT_EQ("9 days 3 hours", state["result"]);
        EXPECT_EQ("The inputs have changed: press Calculate for their recording time.", state["status"]);
        // The report is of the setup as it is now, never of the stale result.
        EXPECT_NE("9 days 3 hours", state["report"]["result"]["text"]);
        EXPECT_EQ("", Message(dn_calculate()));
        EXPECT_FALSE(State()["stale"]);
        EXPECT_EQ(State()["result"], State()["report"]["result"]["text"]);
    }
    SetUp();
    dn_set_disks("1");
    dn_set_capacity("500");
    dn_calculate();
    Language(1);
    EXPECT_EQ("9일 3시간", State()["result"]) << "a new language words the result anew";
}

// The report's words are the desktop report's: units, dashes, TB and TiB from the language file and
// figures written as the language's locale writes them.
TEST_F(PageApi, TheReportIsWordedAsTheDesktopReport) {
    Language(9);  // Russian: "ГБ", "Мбит/с", a decimal comma
    dn_choose_model(ModelTvi);
    dn_choose_channel_count(16);
    dn_set_disks("8");
    dn_set_capacity("8000");
    dn_set_array(static_cast<int>(ArrayLevel::Raid6), "1");
    const json report = State()["report"];
    const json totals = report["totals"];
    EXPECT_EQ("912,33 ГБ", totals[0][1]);
    EXPECT_EQ("86,50 Мбит/с", totals[1][1]);
    EXPECT_EQ("39524 ГБ (35,95 ТиБ)", totals[2][1]);
    EXPECT_EQ("40 ТБ (36,38 ТиБ)", report["recorder"][5][1]);
    EXPECT_EQ("8 × 8000 ГБ", report["recorder"][3][1]);
    EXPECT_EQ("43 дн. 7 ч.", report["result"]["text"]);
    // A channel without a bitrate has no figures: the report says so, and the totals are a dash.
    Language(0);
    dn_choose_model(ModelHdSdi);
    dn_command(2, ColumnResolution, ID_RES_720P);
    HandDocument(R"({"format": "durnell-setup", "version": 1, "model": "HD-SDI", "capacity": 500,
                     "channel": [{}, {"resolution": "2CIF"}, {}, {"resolution": "2CIF"}]})");
    ASSERT_EQ("", Message(dn_open("a.durnell", 0)));
    const json unpriced = State()["report"];
    EXPECT_EQ("no bitrate", unpriced["rows"][1]["figures"]);
    EXPECT_EQ("\u2014", unpriced["totals"][0][1]);
    EXPECT_EQ("\u2014", unpriced["total"][1]);
    EXPECT_EQ("", unpriced["result"]["text"]);
    EXPECT_EQ("Channels whose quality and resolution have no bitrate for this model: 2 and 4",
              unpriced["result"]["reason"]);
}

TEST_F(PageApi, EveryLanguageHasItsOwnNameAndTheBatchAnswersInIt) {
    const json languages = json::parse(dn_facts())["languages"];
    ASSERT_EQ(11u, languages.size());
    for (const json& l : languages) EXPECT_NE("", l["name"]) << l["code"];
    Language(1);
    EXPECT_EQ(R"({"text":"9일 3시간","days":9,"hours":3,"reason":null})",
              Answer(R"({"model": "960H", "channels": 4, "disks": 1, "capacity": 500})"));
}

// The page answers a batch line with the one function the command line answers it with: targets,
// ways, errors, blank lines, texts with a NUL inside.
TEST_F(PageApi, BatchLinesAnswerAsEveryDoorAnswersThem) {
    for (const BatchCase& c : kBatchCases) EXPECT_EQ(c.answer, Answer(c.line)) << c.name;
}

// A setup no door could open again (notes that grow past 1 MiB when written) is not offered.
TEST_F(PageApi, ASetupThatCannotBeReadBackIsNotSaved) {
    HandDocument(R"({"format": "durnell-setup", "version": 1, "notes": "short"})");
    ASSERT_EQ("", Message(dn_open("short.durnell", 0)));
    HandDocument(dn_setup_text());
    EXPECT_EQ("", Message(dn_readable_back("short.durnell")));
    const std::string notes(600000, '\n');  // each written as "\n": twice its size
    HandDocument(json{{"format", "durnell-setup"}, {"version", 1}, {"notes", notes}}.dump());
    ASSERT_EQ("", Message(dn_open("long.durnell", 0)));
    EXPECT_EQ(notes, json::parse(dn_free_texts())["notes"]);
    HandDocument(dn_setup_text());
    EXPECT_EQ("The setup \"long.durnell\" cannot be saved. The file is larger than 1 MiB.",
              Message(dn_readable_back("long.durnell")));
}

}  // namespace

namespace {

// The cases every door shares: the page's dialog figures, the table's bitrate and the result.
TEST_F(PageApi, CamerasGiveTheCasesBitrateAndResult) {
    for (const CameraCase& c : kCameraCases) {
        SCOPED_TRACE(c.name);
        dn_choose_standard(c.standard);
        dn_choose_model(ModelNvr);
        const int codec = static_cast<int>(*CameraCodecFromName(c.codec));
        const int scene = static_cast<int>(*CameraSceneFromName(c.scene));
        const json figures = json::parse(dn_camera_estimate(c.megapixels, codec, scene));
        EXPECT_EQ(figures["kbps"], c.kbps);
        EXPECT_EQ(figures["estimate"], "Estimated bitrate: " + std::to_string(c.kbps) + " kbit/s");
        EXPECT_EQ(figures["note"].get<std::string>().empty(), *c.note == 0);
        dn_camera(0, c.megapixels, codec, scene);
        const json state = State();
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(state["rows"][i]["cells"][1]["text"], std::to_string(c.kbps));
            EXPECT_NE(state["camera"]["tips"][i], nullptr);
            EXPECT_EQ(state["camera"]["start"][i + 1]["megapixels"], c.megapixels);
            EXPECT_EQ(state["report"]["rows"][i]["cells"][1], std::to_string(c.kbps) + "*");
        }
        dn_set_disks("1");
        dn_set_capacity(std::to_string(kCameraCaseCapacity).c_str());
        EXPECT_EQ(Message(dn_calculate()), "");
        EXPECT_EQ(State()["result"], c.result);
        EXPECT_NE(std::string(dn_setup_text()).find("\"version\": 2,"), std::string::npos);
    }
}

// As in the window: a typed bitrate drops the camera, a new standard re-estimates it, a model
// without a bitrate column takes none.
TEST_F(PageApi, TypedBitratesAndStandardsMeetTheCamera) {
    dn_choose_model(ModelNvr);
    dn_camera(2, 4, static_cast<int>(CameraCodec::H265), static_cast<int>(CameraScene::Normal));
    EXPECT_EQ(State()["rows"][1]["cells"][1]["text"], "4247");
    EXPECT_TRUE(State()["camera"]["tips"][0].is_null());
    dn_choose_standard(StandardPal);
    EXPECT_EQ(State()["rows"][1]["cells"][1]["text"], "3539");
    dn_commit(2, ColumnBitrate, "3000");
    EXPECT_TRUE(State()["camera"]["tips"][1].is_null());
    EXPECT_EQ(std::string(dn_setup_text()).find("camera"), std::string::npos);
    dn_choose_model(ModelTvi);
    dn_camera(0, 4, 0, 0);
    EXPECT_EQ(std::string(dn_setup_text()).find("camera"), std::string::npos);
    EXPECT_EQ(std::string(dn_camera_estimate(7, 0, 0)), "{}");
}

}  // namespace

namespace {

// The plan's extra hours are 0 to 23, as the plan dialog's field takes them: 24 is 23, never the next
// day. 960H with 16 channels on four 4 TB disks records 74 days 23 hours exactly, so the 4 TB row
// needs 4 disks for 74 days 23 hours and 5 for 75 days.
TEST_F(PageApi, ThePlansExtraHoursStopAt23) {
    dn_choose_channel_count(16);
    const auto disksOf4Tb = [](const char* days, const char* hours) {
        const json rows = json::parse(dn_plan(days, hours))["rows"];
        const auto at = std::find(std::begin(kPlanDiskSizesTb), std::end(kPlanDiskSizesTb), 4);
        return rows[static_cast<std::size_t>(at - std::begin(kPlanDiskSizesTb))]["disks"].get<int>();
    };
    EXPECT_EQ(disksOf4Tb("74", "23"), 4);
    EXPECT_EQ(disksOf4Tb("74", "24"), 4);
    EXPECT_EQ(disksOf4Tb("75", "0"), 5);
}

// The recorder's limits typed into the page: Calculate refuses disks beyond the bays with the rule,
// warns over the incoming bandwidth, the plan keeps within both, and the report lists them.
TEST_F(PageApi, LimitsGiveTheCasesResultStatusPlanAndReport) {
    for (const LimitCase& c : kLimitCases) {
        SCOPED_TRACE(c.name);
        dn_choose_standard(c.standard);
        dn_choose_model(c.model);
        dn_choose_channel_count(c.channels);
        if (c.bitrate) dn_commit(0, ColumnBitrate, std::to_string(c.bitrate).c_str());
        dn_set_array(static_cast<int>(c.level), std::to_string(c.spares).c_str());
        const auto typed = [](int value) { return value ? std::to_string(value) : std::string(); };
        ASSERT_EQ(1,
                  dn_set_limits(typed(c.bays).c_str(), typed(c.maxDiskTB).c_str(), typed(c.maxIncomingMbps).c_str()));
        dn_set_disks(std::to_string(c.disks).c_str());
        dn_set_capacity(std::to_string(c.capacity).c_str());
        dn_calculate();
        const json state = State();
        EXPECT_EQ(c.result, state["result"]);
        EXPECT_EQ(c.status, state["status"]);
        EXPECT_EQ(c.maxIncomingMbps ? c.status : "", state["report"]["incoming"]);
        const json plan = json::parse(dn_plan(std::to_string(c.targetDays).c_str(), "0"));
        const json rows = plan["rows"];
        EXPECT_EQ(c.listedSizes, static_cast<int>(rows.size()));
        const auto fit = std::find_if(rows.begin(), rows.end(), [](const json& r) { return r["found"].get<bool>(); });
        if (c.firstFitTB == 0) {
            EXPECT_EQ(rows.end(), fit);
        } else {
            ASSERT_NE(rows.end(), fit);
            EXPECT_EQ(std::to_string(c.firstFitTB) + " TB", (*fit)["label"]);
            EXPECT_EQ(c.firstFitDisks, (*fit)["disks"]);
        }
        // The report's recorder lists the limits given, worded as the desktop report words them.
        std::vector<std::string> facts;
        for (const json& fact : state["report"]["recorder"])
            facts.push_back(fact[0].get<std::string>() + ": " + fact[1].get<std::string>());
        const auto listed = [&](const std::string& fact) { return std::count(facts.begin(), facts.end(), fact) == 1; };
        EXPECT_EQ(c.bays != 0, listed("Drive bays: " + std::to_string(c.bays)));
        EXPECT_EQ(c.maxDiskTB != 0, listed("Largest disk: " + std::to_string(c.maxDiskTB) + " TB"));
        EXPECT_EQ(c.maxIncomingMbps != 0,
                  listed("Incoming bandwidth: " + std::to_string(c.maxIncomingMbps) + " Mbit/s"));
        dn_set_limits("", "", "");
        dn_set_array(0, "0");
    }
}

TEST_F(PageApi, LimitsBeyondTheFieldsAreRefusedAndTheIncomingOneIsAnNvrs) {
    for (const auto& [bays, disk, incoming] : {std::array<const char*, 3>{"65", "", ""}, {"", "101", ""}}) {
        EXPECT_EQ(0, dn_set_limits(bays, disk, incoming));
        EXPECT_EQ(0, State()["limits"]["bays"]);
        EXPECT_EQ(0, State()["limits"]["maxDiskTB"]);
    }
    dn_choose_model(ModelTvi);
    dn_set_limits("", "", "128");
    EXPECT_FALSE(State()["limits"]["incoming"]);
    EXPECT_EQ(0, State()["limits"]["maxIncomingMbps"]);
    dn_choose_model(ModelNvr);
    dn_set_limits("", "", "128");
    EXPECT_TRUE(State()["limits"]["incoming"]);
    EXPECT_EQ(128, State()["limits"]["maxIncomingMbps"]);
}

// The mix of shares over 16 channels, typed per channel; the report's hours say the share.
TEST_F(PageApi, MotionSharesGiveTheMixsTimeAndShowInTheReport) {
    dn_choose_model(ModelNvr);
    dn_choose_channel_count(16);
    for (int i = 0; i < 16; ++i) {
        const auto at = static_cast<std::size_t>(i);
        dn_commit(i + 1, ColumnHours, std::to_string(kMotionMixHours[at]).c_str());
        ASSERT_EQ(1, dn_set_motion(i + 1, std::to_string(kMotionMixShares[at]).c_str()));
    }
    dn_set_disks(std::to_string(kMotionMixDisks).c_str());
    dn_set_capacity(std::to_string(kMotionMixCapacity).c_str());
    dn_calculate();
    json state = State();
    EXPECT_EQ(std::to_string(kMotionMixDays) + " days " + std::to_string(kMotionMixHoursLeft) + " hours",
              state["result"]);
    EXPECT_EQ(90, state["rows"][1]["motion"]);
    EXPECT_EQ("24", state["rows"][1]["cells"].back()["text"]);  // the hours alone: the share has its field
    EXPECT_EQ("24 · 90 %", state["report"]["rows"][1]["cells"].back());
    EXPECT_EQ("24", state["report"]["rows"][0]["cells"].back());
    // Shares outside 1..100 change nothing; row 0 sets every channel.
    for (const char* bad : {"0", "101", ""}) EXPECT_EQ(0, dn_set_motion(3, bad)) << bad;
    EXPECT_EQ(80, State()["rows"][2]["motion"]);
    EXPECT_EQ(1, dn_set_motion(0, "50"));
    state = State();
    EXPECT_EQ(50, state["motionShared"]);
    for (const json& row : state["rows"]) EXPECT_EQ(50, row["motion"]);
}

// The check at handover on the mix: the measured rate and the time it keeps, the calculation's, and
// the sentence beyond 10 %; the report's section; nothing measured or no hours in words.
TEST_F(PageApi, TheHandoverCasesAsThePageShowsThem) {
    dn_choose_model(ModelNvr);
    dn_choose_channel_count(16);
    for (int i = 0; i < 16; ++i) {
        const auto at = static_cast<std::size_t>(i);
        dn_commit(i + 1, ColumnHours, std::to_string(kMotionMixHours[at]).c_str());
        dn_set_motion(i + 1, std::to_string(kMotionMixShares[at]).c_str());
    }
    dn_set_disks(std::to_string(kMotionMixDisks).c_str());
    dn_set_capacity(std::to_string(kMotionMixCapacity).c_str());
    dn_calculate();
    for (const HandoverCase& c : kHandoverCases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(1, dn_set_measured(c.typedGB, c.typedHours));
        const json state = State();
        EXPECT_EQ(c.typedGB, state["measured"]["gb"]);
        const json lines = state["measured"]["lines"];
        // The window's words (the model's HandoverWords), line by line.
        ASSERT_EQ(4u, lines.size());
        char rate[32];
        std::snprintf(rate, sizeof rate, "%.2f", c.gbPerDay);
        EXPECT_EQ("Measured: " + std::string(rate) + " GB a day, the disks keep " + std::to_string(c.days) + " days " +
                      std::to_string(c.hoursLeft) + " hours",
                  lines[0]);
        EXPECT_EQ("Calculated: 275.91 GB a day, the disks keep 42 days 18 hours", lines[1]);
        EXPECT_EQ(*c.status ? c.status : "The recorder writes as calculated (within 10 %).", lines.back());
        const json report = state["report"]["measured"];
        EXPECT_EQ("Measured at handover", report["title"]);
        EXPECT_EQ(lines, report["lines"]);
    }
    const std::pair<const char*, const char*> problems[] = {
        {"0", "Enter the gigabytes the recorder has written since recording started (more than 0)."},
        {"500", "Enter the hours since recording started (more than 0)."}};
    for (const auto& [gb, problem] : problems) {
        ASSERT_EQ(1, dn_set_measured(gb, std::string(gb) == "0" ? "24" : "0"));
        EXPECT_EQ(json::array({problem}), State()["measured"]["lines"]);
    }
    for (const auto& [gb, hours] : {std::pair{"abc", "24"}, {"12", "-1"}, {"1.2345", "5"}})
        EXPECT_EQ(0, dn_set_measured(gb, hours)) << gb << " " << hours;
    dn_set_measured("", "");
    EXPECT_TRUE(State()["report"]["measured"].is_null());
}

// Site, customer and notes typed on the page go into the setup's file.
TEST_F(PageApi, FreeTextsTypedGoIntoTheFile) {
    dn_set_free_texts("Gate ü", "Hafen", "a\nb");
    const json texts = json::parse(dn_free_texts());
    EXPECT_EQ("Gate ü", texts["site"]);
    EXPECT_EQ("a\nb", texts["notes"]);
    EXPECT_NE(std::string::npos, std::string(dn_setup_text()).find("Hafen"));
}

}  // namespace
