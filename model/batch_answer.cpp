#include "batch_answer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <memory>
#include <utility>

#include "ascii.h"
#include "bitrate_table.h"
#include "camera_estimate.h"
#include "disk_array.h"
#include "json_text.h"
#include "request_keys.h"
#include "setup_file.h"
#include "text_codec.h"

namespace durnell_batch {

using durnell_setup::AppendJsonString;
using durnell_setup::ChannelSettings;
using durnell_setup::JsonWriter;
using durnell_setup::Resolve;

// --- the words ---

std::string ResultWords::Text(const char* key) const {
    const std::string_view k = key;
    if (k == "CALCUL_COMMON_DATA_DAY") return day;
    if (k == "CALCUL_COMMON_DATA_DAYS") return days;
    if (k == "CALCUL_COMMON_DATA_HOUR") return hour;
    if (k == "CALCUL_COMMON_DATA_HOURS") return hours;
    return {};
}

void SetWords(ResultWords& words, std::string day, std::string days, std::string hour, std::string hours,
              ResultWords::ToUtf8 toUtf8) {
    words.found = true;
    words.day = std::move(day);
    words.days = std::move(days);
    words.hour = std::move(hour);
    words.hours = std::move(hours);
    words.dayFormat = CountFormat(words.day);
    words.daysFormat = CountFormat(words.days);
    words.hourFormat = CountFormat(words.hour);
    words.hoursFormat = CountFormat(words.hours);
    // Filling a count swaps ASCII for ASCII, so the worded result is UTF-8 exactly when its texts are.
    const bool utf8 =
        IsValidUtf8(words.day) && IsValidUtf8(words.days) && IsValidUtf8(words.hour) && IsValidUtf8(words.hours);
    words.toUtf8 = utf8 ? nullptr : toUtf8;
}

ResultWords WordsOf(const TextLookup& text) {
    ResultWords words;
    SetWords(words, text("CALCUL_COMMON_DATA_DAY"), text("CALCUL_COMMON_DATA_DAYS"), text("CALCUL_COMMON_DATA_HOUR"),
             text("CALCUL_COMMON_DATA_HOURS"), nullptr);
    return words;
}

// --- the result ---

namespace {

// The tables of a model and channel count, filled the first time they are needed: they depend
// on nothing else, and a batch asks for the same few again and again. The flat copies are what
// the lines are priced with.
struct FilledTables {
    BitrateTable hd, sd;
    FilledTables(int channelCount, int modelType) { FillBitrateTables(hd, sd, channelCount, modelType); }
};
struct Tables : FilledTables {  // the base is filled before the flat copies are made
    FlatBitrateTable flatHd{hd}, flatSd{sd};
    Tables(int channelCount, int modelType) : FilledTables(channelCount, modelType) {}
};
const Tables& TablesFor(int channelCount, int modelType) {
    // The usual models and counts by index, without a search; anything else in the map.
    static std::unique_ptr<Tables> usual[ModelTypeCount][kChannelCounts.size()];
    static std::map<std::pair<int, int>, std::unique_ptr<Tables>> other;
    const int count = ChannelCountIndex(channelCount);
    std::unique_ptr<Tables>& tables = modelType >= 0 && modelType < ModelTypeCount && count >= 0
                                          ? usual[modelType][count]
                                          : other[{channelCount, modelType}];
    if (!tables) tables = std::make_unique<Tables>(channelCount, modelType);
    return *tables;
}

}  // namespace

bool Calculate(const Calculation& calc, const ResultWords& words, RecordingTime& time, std::string& text) {
    const ChannelConfig& c = calc.config;
    const Tables& tables = TablesFor(c.channelCount, c.modelType);
    time = RecordingTimeOnDisks(MakeRecordingSetup(c, &tables.hd, &tables.sd, &calc.motion), tables.flatHd,
                                tables.flatSd, calc.Disks());
    text.clear();
    if (!words.found) return false;
    // As ShownRecordingTime words it, from the texts parsed once.
    if (time.hasDuration) {
        if (time.days >= 2)
            words.daysFormat.AppendTo(text, time.days);
        else if (time.days == 1)
            words.dayFormat.AppendTo(text, time.days);
        if (time.hours >= 2)
            words.hoursFormat.AppendTo(text, time.hours);
        else if (time.hours == 1)
            words.hourFormat.AppendTo(text, time.hours);
    }
    if (words.toUtf8) text = words.toUtf8(text);
    TrimResultEnd(text);
    return true;
}

Outcome Calculate(const Calculation& calc, const ResultWords& words) {
    Outcome outcome;
    std::string text;
    if (Calculate(calc, words, outcome.time, text)) outcome.text = std::move(text);
    if (outcome.time.reason == EmptyReason::ArrayNotAllowed)
        outcome.arrayRule = ArrayRuleText(CheckArray(calc.array, calc.disks));
    if (outcome.time.reason == EmptyReason::BeyondBays)
        outcome.arrayRule = BayRuleText(CheckBays(calc.limits, calc.disks));
    return outcome;
}

void CheckRecorderTakes(const Calculation& calc) {
    // The bays first: disks that do not fit the recorder are refused before any array is made.
    if (const BayCheck bays = CheckBays(calc.limits, calc.disks); !bays.fits)
        throw InputError(BayRuleText(bays), "bays");
    if (calc.measured)
        if (const HandoverCheck check = HandoverOf(calc); check.problem != HandoverProblem::None)
            throw InputError(HandoverProblemText(check.problem));
}

IncomingCheck IncomingOf(const Calculation& calc) { return CheckIncoming(FiguresOf(calc), calc.limits); }

HandoverCheck HandoverOf(const Calculation& calc) {
    const Tables& tables = TablesFor(calc.config.channelCount, calc.config.modelType);
    return CheckAtHandover(MakeRecordingSetup(calc.config, &tables.hd, &tables.sd, &calc.motion), calc.Disks(),
                           calc.measured.value_or(MeasuredWrites{}));
}

// --- the answer's JSON ---

namespace {

void AppendLiteralOrNull(std::string& out, const std::optional<std::string_view>& text) {
    if (text)
        AppendJsonString(out, *text);
    else
        out += "null";
}

void AppendNumberOrNull(std::string& out, bool present, int n) {
    if (!present) {
        out += "null";
        return;
    }
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
    out.append(digits, end);
}

}  // namespace

void AppendResultJson(std::string& out, const Outcome& o) {
    AppendResultJson(out, o.time, o.text ? std::optional<std::string_view>(*o.text) : std::nullopt, o.arrayRule);
}

void AppendResultJson(std::string& out, const RecordingTime& time, std::optional<std::string_view> text,
                      std::string_view ownReason) {
    const bool empty = !text || text->empty();
    std::string_view reason = !empty ? "" : !ownReason.empty() ? ownReason : EmptyReasonText(time.reason);
    // A duration the language file has no words for.
    if (reason.empty() && text && text->empty()) reason = "the language file has no text for this duration";
    out += "{\"text\":";
    AppendLiteralOrNull(out, text);
    out += ",\"days\":";
    AppendNumberOrNull(out, time.Shown(), time.days);
    out += ",\"hours\":";
    AppendNumberOrNull(out, time.Shown(), time.hours);
    out += ",\"reason\":";
    AppendLiteralOrNull(out, reason.empty() ? std::nullopt : std::optional<std::string_view>(reason));
    out += '}';
}

void AppendErrorJson(std::string& out, std::string_view message) {
    out += "{\"error\":";
    AppendJsonString(out, message);
    out += '}';
}

std::string ResultJson(const Outcome& o) {
    std::string out;
    AppendResultJson(out, o);
    return out;
}

std::string ErrorJson(std::string_view message) {
    std::string out;
    AppendErrorJson(out, message);
    return out;
}

// --- the figures ---

double RoundedFigure(double figure) { return std::round(figure * 1000.0) / 1000.0; }

RecorderFigures FiguresOf(const Calculation& calc) {
    const ChannelConfig& c = calc.config;
    const Tables& tables = TablesFor(c.channelCount, c.modelType);
    return ComputeArrayFigures(MakeRecordingSetup(c, &tables.hd, &tables.sd, &calc.motion), calc.array, calc.capacity,
                               calc.disks);
}

namespace {

// A figure, or null where it cannot be given (an unpriced channel's, or the total beside one).
void FigureOrNull(JsonWriter& j, bool known, double value) {
    if (known)
        j.Number(RoundedFigure(value));
    else
        j.Null();
}

// What the disks make in their array; null sizes where the level does not allow them.
void WriteArray(JsonWriter& j, const Calculation& calc) {
    const ArrayCheck check = CheckArray(calc.array, calc.disks);
    const std::int64_t arrayGB = check.Allowed() ? ArrayCapacity(calc.array.level, check.dataDisks, calc.capacity) : 0;
    j.Open('{').Key("level").Str(ArrayLevelOf(calc.array.level).name).Key("spares").Int(calc.array.spares);
    j.Key("dataDisks").Int(check.dataDisks).Key("arrayGB");
    if (check.Allowed())
        j.Int(arrayGB);
    else
        j.Null();
    j.Key("arrayTiB");
    FigureOrNull(j, check.Allowed(), TebibytesFromGigabytes(arrayGB));
    j.Close('}');
}

// The limits given, only those.
void WriteLimits(JsonWriter& j, const RecorderLimits& limits) {
    j.Open('{');
    if (limits.bays > 0) j.Key("bays").Int(limits.bays);
    if (limits.maxDiskTB > 0) j.Key("maxDiskTB").Int(limits.maxDiskTB);
    if (limits.maxIncomingMbps > 0) j.Key("maxIncomingMbps").Int(limits.maxIncomingMbps);
    j.Close('}');
}

bool AnyLimit(const RecorderLimits& limits) { return limits != RecorderLimits{}; }

// A recording time's days and hours, null when it shows none.
void WriteTime(JsonWriter& j, const RecordingTime& time) {
    j.Key("days");
    if (time.Shown())
        j.Int(time.days).Key("hours").Int(time.hours);
    else
        j.Null().Key("hours").Null();
}

}  // namespace

void AppendRecorderAdditions(std::string& out, const Calculation& calc) {
    if (!AnyLimit(calc.limits) && !calc.measured) return;
    out.back() = ',';  // the object's closing brace
    JsonWriter j(out);
    if (AnyLimit(calc.limits)) {
        j.Key("limits");
        WriteLimits(j, calc.limits);
    }
    const IncomingCheck incoming = calc.limits.maxIncomingMbps > 0 ? IncomingOf(calc) : IncomingCheck{};
    if (incoming.over) {
        j.Key("incoming").Open('{').Key("mbps").Number(RoundedFigure(incoming.mbps));
        j.Key("limitMbps").Int(incoming.limitMbps).Key("over").Bool(true).Close('}');
    }
    if (calc.measured) {
        const HandoverCheck check = HandoverOf(calc);
        j.Key("measured").Open('{').Key("gbPerDay").Number(RoundedFigure(check.gbPerDay));
        WriteTime(j, check.time);
        j.Key("ratio");
        FigureOrNull(j, check.hasRatio, check.ratio);
        j.Close('}');
    }
    j.Close('}');
}

std::string ResultJsonWithFigures(const Outcome& outcome, const RecorderFigures& figures, const Calculation& calc) {
    // The result's own keys first, exactly as ResultJson writes them, then the figures' members.
    std::string out = ResultJson(outcome);
    out.back() = ',';  // its closing brace
    JsonWriter j(out);
    j.Key("dailyGB");
    FigureOrNull(j, figures.priced, figures.dailyGB);
    j.Key("mbps");
    FigureOrNull(j, figures.priced, figures.mbps);
    j.Key("usableGB").Int(figures.usableGB);
    if (!calc.array.IsPlain()) {
        j.Key("array");
        WriteArray(j, calc);
    }
    j.Key("channels").Open('[');
    for (int i = 0; i < figures.channelCount; ++i) {
        const ChannelFigure& c = figures.channels[i];
        j.Open('{').Key("channel").Int(i + 1).Key("gbPerDay");
        FigureOrNull(j, c.priced, c.gbPerDay);
        j.Key("mbps");
        FigureOrNull(j, c.priced, c.mbps);
        if (!c.priced) j.Key("reason").Str(kUnpricedChannelText);
        if (const std::optional<CameraModel>& camera = calc.cameras[static_cast<std::size_t>(i)]) {
            const CameraEstimate estimate = EstimateCameraBitrate(*camera, calc.config.videoStandard);
            j.Key("camera").Open('{').Key("mp").Int(camera->megapixels);
            j.Key("codec").Str(CameraCodecOf(camera->codec).name).Key("scene").Str(CameraSceneOf(camera->scene).name);
            j.Key("kbps").Int(estimate.kbps);
            if (estimate.overLimit)
                j.Key("neededKbps").Int(estimate.unclamped).Key("note").Str(CameraNoteText(estimate));
            j.Close('}');
        }
        j.Close('}');
    }
    j.Close(']').Close('}');
    AppendRecorderAdditions(out, calc);
    return out;
}

// --- planning ---

namespace {

// A way's value as files spell it: a quality by its name, the rest as numbers.
void WriteWayValue(JsonWriter& j, const Way& way) {
    if (!WayApplies(way) && way.outcome != WayOutcome::CannotReach) {
        j.Null();
        return;
    }
    if (way.knob == WayKnob::Quality)
        if (const char* name = QualityName(static_cast<int>(way.value))) {
            j.Str(name);
            return;
        }
    j.Int(way.value);
}

void WriteWays(JsonWriter& j, const std::array<Way, kWayKnobCount>& ways) {
    j.Open('[');
    for (const Way& way : ways) {
        if (!WayOffered(way)) continue;
        const std::string reason = WayText(way);
        j.Open('{').Key("change").Str(WayKnobName(way.knob)).Key("value");
        WriteWayValue(j, way);
        WriteTime(j, way.time);
        j.Key("reason");
        if (reason.empty())
            j.Null();
        else
            j.Str(reason);
        j.Close('}');
    }
    j.Close(']');
}

}  // namespace

bool HasTarget(const Request& r) { return r.targetDays.has_value() || r.targetHours.has_value(); }

void CheckWaysHaveTarget(const Request& r) {
    if (r.ways.value_or(0) != 0 && !HasTarget(r))
        throw InputError("the ways to a target need a target (target days or target hours)", "ways");
}

PlanOutcome Plan(const Request& r) {
    PlanOutcome outcome;
    outcome.targetDays = r.targetDays.value_or(0);
    outcome.targetHours = r.targetHours.value_or(0);
    const RetentionTarget target{outcome.targetDays, outcome.targetHours};
    if (target.TotalHours() < 1) throw InputError("the target must be at least one hour");

    // The capacity is the one field the planner may leave out; the rest resolves as for a result.
    Request withCapacity = r;
    if (!withCapacity.capacity) withCapacity.capacity = 1;
    const Calculation calc = Resolve(withCapacity);
    const ChannelConfig& c = calc.config;
    const Tables& tables = TablesFor(c.channelCount, c.modelType);
    const RecordingSetup setup = MakeRecordingSetup(c, &tables.hd, &tables.sd, &calc.motion);
    outcome.array = calc.array;
    outcome.limits = calc.limits;

    // The ways start from the setup's own disks: one disk when none is given, and its capacity.
    if (r.ways.value_or(0) != 0 && !r.capacity)
        throw InputError(
            "the ways to a target start from the setup's own disks and their capacity, and no capacity "
            "is given",
            "ways");
    if (r.ways.value_or(0) != 0)
        outcome.ways = WaysToTarget(
            setup, RecorderDisks{r.disks.value_or(1), r.capacity.value_or(0), calc.array, calc.limits}, target);
    outcome.reason = PlanSetupReason(setup, target);
    if (outcome.reason != PlanReason::None) return outcome;
    // A capacity keeps its disk size and plans the count, also when a count was given with it.
    if (r.capacity) {
        outcome.plans.push_back(PlanDiskCount(setup, calc.array, calc.limits, *r.capacity, target));
    } else if (r.disks) {
        outcome.plans.push_back(PlanDiskCapacity(setup, calc.array, calc.limits, *r.disks, target));
    } else {
        outcome.table = true;
        outcome.plans = PlanTable(setup, calc.array, calc.limits, target);
    }
    // A single answer without a plan is the plan's reason; a table keeps a reason in each row.
    if (!outcome.table && !outcome.plans.front().Found()) {
        outcome.reason = outcome.plans.front().reason;
        outcome.arrayCheck = outcome.plans.front().arrayCheck;
        outcome.neededDisks = outcome.plans.front().disks;
        outcome.plans.clear();
    }
    return outcome;
}

std::string PlanJson(const PlanOutcome& o) {
    std::string out;
    JsonWriter j(out);
    j.Open('{').Key("targetDays").Int(o.targetDays).Key("targetHours").Int(o.targetHours);
    const bool inArray = !o.array.IsPlain();
    if (inArray)
        j.Key("array")
            .Open('{')
            .Key("level")
            .Str(ArrayLevelOf(o.array.level).name)
            .Key("spares")
            .Int(o.array.spares)
            .Close('}');
    if (AnyLimit(o.limits)) {
        j.Key("limits");
        WriteLimits(j, o.limits);
    }
    j.Key("plans").Open('[');
    for (const RetentionPlan& p : o.plans) {
        j.Open('{').Key("capacity").Int(p.capacity);
        if (p.Found()) {
            j.Key("disks").Int(p.disks).Key("days").Int(p.time.days).Key("hours").Int(p.time.hours);
            // What the planned disks make in their array.
            if (inArray) {
                const std::int64_t data = p.disks - o.array.spares;
                const std::int64_t arrayGB = ArrayCapacity(o.array.level, data, p.capacity);
                j.Key("dataDisks").Int(data).Key("arrayGB").Int(arrayGB);
                j.Key("arrayTiB").Number(RoundedFigure(TebibytesFromGigabytes(arrayGB)));
            }
        } else {
            j.Key("disks").Null().Key("days").Null().Key("hours").Null().Key("reason").Str(
                PlanReasonWords(p, o.limits));
        }
        j.Close('}');
    }
    j.Close(']').Key("reason");
    RetentionPlan whole;
    whole.reason = o.reason;
    whole.arrayCheck = o.arrayCheck;
    whole.disks = o.neededDisks;
    // A table keeps a reason in each row, and says so when the bays are why none fits.
    const std::string noSize = o.table ? NoSizeFitsText(o.plans, o.limits) : std::string();
    if (o.reason != PlanReason::None)
        j.Str(PlanReasonWords(whole, o.limits));
    else if (!noSize.empty())
        j.Str(noSize);
    else
        j.Null();
    if (o.ways) {
        j.Key("ways");
        WriteWays(j, *o.ways);
    }
    j.Close('}');
    return out;
}

// --- one line ---

namespace {

// A model type the door does not offer is refused as the window refuses it.
void RefuseUnofferedModel(Request& request, const BatchOptions& options) {
    if (!options.offeredModels) return;
    if (const durnell_setup::SetupError error = durnell_setup::CheckOfferedModel(request, *options.offeredModels))
        throw InputError(durnell_setup::SetupProblemText(error, durnell_setup::EnglishSetupText));
}

bool Offered(int modelType, const BatchOptions& options) {
    return !options.offeredModels || std::find(options.offeredModels->begin(), options.offeredModels->end(),
                                               modelType) != options.offeredModels->end();
}

// The line's request over the door's: its fields replace the base's.
Request OverBase(Request request, const Request& base) {
    if (!base.channels.empty()) {
        Request overlaid = base;
        overlaid.Overlay(request);
        return overlaid;
    }
    // The usual base: its fields under the line's, no copy of lists.
    for (const auto& row : durnell_setup::kRequestKeyRows)
        if (!(request.*row.slot)) request.*row.slot = base.*row.slot;
    ChannelSettings all = base.allChannels;
    all.Overlay(request.allChannels);
    request.allChannels = all;
    return request;
}

}  // namespace

void AppendBatchAnswer(std::string& out, std::string_view line, const Request& base, const ResultWords& words,
                       const LineReader& reader, bool padded, const BatchOptions& options) {
    try {
        if (Trim(line, " \t\r").empty()) {
            AppendErrorJson(out, kBlankLineText);
            return;
        }
        // The usual line goes straight into the calculation; anything else the careful way, which
        // gives the same calculation or says what is wrong.
        thread_local Calculation quick;
        thread_local std::string text;
        // A model the door does not offer is worded by the careful way.
        if (options.quickReader && reader.quick && reader.quick(line, base, quick, padded) &&
            Offered(quick.config.modelType, options)) {
            RecordingTime time;
            const bool worded = Calculate(quick, words, time, text);
            if (options.figures)
                out += ResultJsonWithFigures({time, worded ? std::optional<std::string>(text) : std::nullopt, {}},
                                             FiguresOf(quick), quick);
            else
                AppendResultJson(out, time, worded ? std::optional<std::string_view>(text) : std::nullopt);
            return;
        }
        Request request = OverBase(reader.careful(line, JsonSource::BatchLine), base);
        RefuseUnofferedModel(request, options);
        CheckWaysHaveTarget(request);
        if (HasTarget(request)) {
            out += PlanJson(Plan(request));
            return;
        }
        const Calculation calculation = Resolve(request);
        CheckRecorderTakes(calculation);
        if (options.figures) {
            out += ResultJsonWithFigures(Calculate(calculation, words), FiguresOf(calculation), calculation);
        } else {
            AppendResultJson(out, Calculate(calculation, words));
            AppendRecorderAdditions(out, calculation);
        }
    } catch (const InputError& e) {
        AppendErrorJson(out, e.message());
    } catch (const std::exception& e) {
        AppendErrorJson(out, std::string("the line could not be computed: ") + e.what());
    }
}

}  // namespace durnell_batch
