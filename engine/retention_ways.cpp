#include "retention_ways.h"

// Soundness of the answers. Each knob's answer is the mildest value at which the forward result is
// at or past the target (target_search::AtOrBeyond, as the planner counts it).
// - Frame rate, quality, hours: every value of the knob's menu is tried, from the mildest down, and
//   the first that reaches is the answer. No search that assumes the result moves one way: it need
//   not along the frame rates, as an 8- or 16-channel HD recorder counts a 1080P channel at 62 %
//   exactly at 30 frames/s, so a PAL channel typed at 30 records more once lowered to 25.
// - Bitrate (NVR): bisected over 500..8192. Each channel's term is its frame rate over the base rate
//   times its bitrate, rounded to nearest and summed with roundings to nearest: never smaller for a
//   larger limit; and the result only falls as the daily total grows. So "at or past the target"
//   holds for every limit up to the answer and for none above it.
// - Capacity: the sizes sold today, smallest first; the result grows with the disk size (the
//   planner's note), so the first size that reaches is the answer.
// - Disks: the planner's answer.
// - Motion share: bisected over 100..1 %. A channel's term is its rate times hours × P / 100 with
//   positive factors, so it never grows as P falls, and the sum and the result move as for the
//   bitrate.
#include <array>
#include <cstddef>
#include <iterator>
#include <span>

#include "daily_total_walk.h"
#include "enum_table.h"
#include "recorder_limits.h"
#include "target_search.h"

namespace {

using target_search::AtOrBeyond;

// A knob: the channel value it lowers (none for the disks), and its words, plain English and
// language key alike: %1 the value, %2 the recording time.
struct KnobWords {
    WayKnob knob;
    const char* name;
    ChannelConfig::Column ChannelConfig::*column;
    const char* change;  // the change made
    const char* changeKey;
    const char* shortOf;  // CannotReach: even the strongest value falls short
    const char* shortKey;
    const char* notFor;  // NotForModel
    const char* notForKey;
    const char* label;  // the knob as a person reads it
    const char* labelKey;
};

constexpr KnobWords kKnobs[] = {
    {WayKnob::Disks, "disks", nullptr, "use %1", "CALCUL_WAYS_CHANGE_DISKS", "even with %1 the disks hold %2",
     "CALCUL_WAYS_SHORT_DISKS", "", nullptr, "Disks", "CALCUL_WAYS_KNOB_DISKS"},
    {WayKnob::Capacity, "capacity", nullptr, "use disks of %1", "CALCUL_WAYS_CHANGE_CAPACITY",
     "even with disks of %1 the disks hold %2", "CALCUL_WAYS_SHORT_CAPACITY", "", nullptr, "Disk size",
     "CALCUL_WAYS_KNOB_CAPACITY"},
    {WayKnob::FrameRate, "frameRate", &ChannelConfig::frameRate, "record at most %1 frames/s",
     "CALCUL_WAYS_CHANGE_FRAME_RATE", "even at %1 frames/s the disks hold %2", "CALCUL_WAYS_SHORT_FRAME_RATE", "",
     nullptr, "Frame rate", "CALCUL_WAYS_KNOB_FRAME_RATE"},
    {WayKnob::Quality, "quality", &ChannelConfig::quality, "record at most quality %1", "CALCUL_WAYS_CHANGE_QUALITY",
     "even at quality %1 the disks hold %2", "CALCUL_WAYS_SHORT_QUALITY", "NVR channels have no quality setting",
     "CALCUL_WAYS_NO_QUALITY", "Quality", "CALCUL_WAYS_KNOB_QUALITY"},
    {WayKnob::Hours, "hours", &ChannelConfig::recordHours, "record at most %1 a day", "CALCUL_WAYS_CHANGE_HOURS",
     "even at %1 a day the disks hold %2", "CALCUL_WAYS_SHORT_HOURS", "", nullptr, "Hours a day",
     "CALCUL_WAYS_KNOB_HOURS"},
    {WayKnob::Bitrate, "bitrate", &ChannelConfig::bitrate, "limit the bitrate to %1 kbit/s",
     "CALCUL_WAYS_CHANGE_BITRATE", "even at %1 kbit/s the disks hold %2", "CALCUL_WAYS_SHORT_BITRATE",
     "only NVR channels have a bitrate", "CALCUL_WAYS_NO_BITRATE", "Bitrate", "CALCUL_WAYS_KNOB_BITRATE"},
    {WayKnob::Motion, "motion", nullptr, "record on motion at most %1 %", "CALCUL_WAYS_CHANGE_MOTION",
     "even at %1 % on motion the disks hold %2", "CALCUL_WAYS_SHORT_MOTION", "", nullptr, "Motion share",
     "CALCUL_WAYS_KNOB_MOTION"},
};
static_assert(std::size(kKnobs) == kWayKnobCount);

static_assert(enum_table::InOrder<&KnobWords::knob>(kKnobs), "one row per knob, in order");

const KnobWords& WordsOf(WayKnob knob) { return enum_table::RowOf(kKnobs, knob); }

// The words of an outcome that are the same for every knob.
struct OutcomeWords {
    const char* text;
    const char* key;
};
constexpr OutcomeWords kAlready = {"the setup already records %2", "CALCUL_WAYS_ALREADY"};
constexpr OutcomeWords kBeyond = {
    "this change records beyond about 68 years, the longest time the calculation can show, and the next milder one "
    "falls short",
    "CALCUL_WAYS_BEYOND"};
constexpr OutcomeWords kReserve = {"the disks hold no more than their reserve: only more or larger disks help",
                                   "CALCUL_WAYS_RESERVE"};
// A recording time without whole hours to show.
constexpr OutcomeWords kUnderAnHour = {"under one hour", "CALCUL_WAYS_TIME_UNDER_HOUR"};
constexpr OutcomeWords kBeyondTime = {"beyond about 68 years", "CALCUL_WAYS_TIME_BEYOND"};

// The strongest value of each menu knob, and its values from the mildest down.
std::span<const int> MenuValues(WayKnob knob, bool pal, std::array<int, 24>& scratch) {
    std::size_t n = 0;
    switch (knob) {
        case WayKnob::FrameRate: {
            const std::span<const int> rates = ChoosableFrameRates(pal ? StandardPal : StandardNtsc);
            for (auto it = rates.rbegin(); it != rates.rend(); ++it) scratch[n++] = *it;
            break;
        }
        case WayKnob::Quality:
            for (int q = QualityVeryHigh; q >= QualityVeryLow; --q) scratch[n++] = q;
            break;
        case WayKnob::Hours:
            for (int h = kMaxRecordHours; h >= 1; --h) scratch[n++] = h;
            break;
        default:
            break;
    }
    return std::span<const int>(scratch).first(n);
}

// The strongest value of a menu that still records: a frame rate of "off" records nothing.
int Strongest(WayKnob knob, std::span<const int> mildestFirst) {
    const std::size_t n = mildestFirst.size();
    return knob == WayKnob::FrameRate && n > 1 && mildestFirst[n - 1] == 0 ? mildestFirst[n - 2] : mildestFirst[n - 1];
}

// Every recording channel's share above value set to value.
void LowerShares(int value, int channelCount, const ChannelConfig& channels, MotionShares& motion) {
    for (int i = 0; i < channelCount && i < ChannelConfig::kMaxChannels; ++i)
        if (channels.record[i] != 0 && motion.percent[i] > value) motion.percent[i] = value;
}

// Every recording channel above value set to value, in the knob's column; the disks have none.
void LowerChannels(WayKnob knob, int value, int channelCount, ChannelConfig& channels) {
    const auto column = WordsOf(knob).column;
    if (!column) return;
    ChannelConfig::Column& values = channels.*column;
    for (int i = 0; i < channelCount && i < ChannelConfig::kMaxChannels; ++i)
        if (channels.record[i] != 0 && values[i] > value) values[i] = value;
}

// Asks the forward calculation about the setup with one knob changed, on a copy of its channels.
class Asker {
public:
    Asker(const RecordingSetup& setup, const RecorderDisks& disks) : setup_(setup), disks_(disks) {
        changedSetup_ = setup;
        changedSetup_.config = &changed_;
    }

    // Every recording channel's share above value set to value.
    RecordingTime WithShare(int value) {
        changed_ = *setup_.config;
        changedMotion_ = setup_.motion ? *setup_.motion : MotionShares{};
        LowerShares(value, daily_total_walk::Channels(setup_), changed_, changedMotion_);
        RecordingSetup s = changedSetup_;
        s.motion = &changedMotion_;
        return RecordingTimeOnDisks(s, disks_);
    }

    RecordingTime As(std::int64_t capacity, std::int64_t disks) const {
        return RecordingTimeOnDisks(setup_, RecorderDisks{disks, capacity, disks_.array, disks_.limits});
    }

    // Every recording channel above value set to value.
    RecordingTime With(WayKnob knob, int value) {
        changed_ = *setup_.config;
        LowerChannels(knob, value, daily_total_walk::Channels(setup_), changed_);
        return RecordingTimeOnDisks(changedSetup_, disks_);
    }

private:
    const RecordingSetup& setup_;
    const RecorderDisks& disks_;
    ChannelConfig changed_;
    MotionShares changedMotion_;
    RecordingSetup changedSetup_;
};

Way Valued(Way way, WayOutcome outcome, std::int64_t value, const RecordingTime& time) {
    way.outcome = outcome;
    way.value = value;
    way.time = time;
    return way;
}

// The mildest value at or past the target: within the longest time, or beyond it.
Way Answer(const Way& way, std::int64_t value, const RecordingTime& time) {
    return Valued(way, time.hasDuration ? WayOutcome::Reaches : WayOutcome::BeyondLongest, value, time);
}

// Even the strongest value falls short.
Way Short(const Way& way, std::int64_t value, const RecordingTime& time) {
    return Valued(way, WayOutcome::CannotReach, value, time);
}

Way ByDisks(Way way, const Asker& ask, const RecordingSetup& setup, const RecorderDisks& disks,
            const RetentionTarget& target) {
    const RetentionPlan plan = PlanDiskCount(setup, disks.array, disks.limits, disks.capacity, target);
    if (plan.Found() || (plan.reason == PlanReason::JumpsBeyond)) return Answer(way, plan.disks, plan.time);
    // Never more disks than the bays: as many as they hold fall short.
    if (plan.reason == PlanReason::BeyondBays) {
        const std::int64_t most = MostDisksInBays(disks.array, disks.limits);
        return Short(way, most, ask.As(disks.capacity, most));
    }
    way.outcome = WayOutcome::NoPlan;
    way.planReason = plan.reason;
    way.arrayCheck = plan.arrayCheck;
    way.value = plan.disks;
    way.time = plan.time;
    return way;
}

Way ByCapacity(Way way, const Asker& ask, const RecorderDisks& disks, const RetentionTarget& target) {
    RecordingTime time;
    std::int64_t capacity = 0;
    for (int tb : kPlanDiskSizesTb) {
        if (disks.limits.maxDiskTB > 0 && tb > disks.limits.maxDiskTB) break;  // never a larger disk
        capacity = tb * kGigabytesPerTerabyte;
        time = ask.As(capacity, disks.disks);
        if (AtOrBeyond(time, target)) return Answer(way, capacity, time);
    }
    return Short(way, capacity, time);
}

Way ByMenu(Way way, Asker& ask, bool pal, const RetentionTarget& target) {
    std::array<int, 24> scratch{};
    const std::span<const int> values = MenuValues(way.knob, pal, scratch);
    for (int v : values) {
        const RecordingTime time = ask.With(way.knob, v);
        if (AtOrBeyond(time, target)) return Answer(way, v, time);
    }
    const int strongest = Strongest(way.knob, values);
    return Short(way, strongest, ask.With(way.knob, strongest));
}

Way ByBitrate(Way way, Asker& ask, const RetentionTarget& target) {
    // Step x is the limit kMaxBitrate + 1 - x: the steps run from the mildest limit to the strongest.
    auto limit = [](std::int64_t x) { return static_cast<int>(kMaxBitrate + 1 - x); };
    const target_search::Hit hit = target_search::FirstAtOrBeyond(
        [&](std::int64_t x) { return ask.With(WayKnob::Bitrate, limit(x)); }, 1, kMaxBitrate - kMinBitrate + 1, target);
    if (hit.x != 0) return Answer(way, limit(hit.x), hit.time);
    return Short(way, kMinBitrate, ask.With(WayKnob::Bitrate, kMinBitrate));
}

Way ByShare(Way way, Asker& ask, const RetentionTarget& target) {
    // Step x is the share kMaxMotionShare + 1 - x: from the mildest share to the strongest.
    auto share = [](std::int64_t x) { return static_cast<int>(kMaxMotionShare + 1 - x); };
    const target_search::Hit hit = target_search::FirstAtOrBeyond(
        [&](std::int64_t x) { return ask.WithShare(share(x)); }, 1, kMaxMotionShare - kMinMotionShare + 1, target);
    if (hit.x != 0) return Answer(way, share(hit.x), hit.time);
    return Short(way, kMinMotionShare, ask.WithShare(kMinMotionShare));
}

bool InPlanRange(std::int64_t x, std::int64_t most) { return x >= 1 && x <= most; }

// "1 hour", "12 days".
std::string Count(std::int64_t n, const char* unit) { return std::to_string(n) + " " + unit + (n == 1 ? "" : "s"); }

std::string Trimmed(std::string text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The value as the knob shows it, in plain English or a language's words: a language's text counts
// the disks itself, and hours are in the language's own hour words.
std::string ValueWords(const Way& way, const TextLookup* language) {
    switch (way.knob) {
        case WayKnob::Disks:
            return language ? std::to_string(way.value) : Count(way.value, "disk");
        case WayKnob::Hours:
            if (!language) return Count(way.value, "hour");
            return Trimmed(
                FormatCount((*language)(way.value == 1 ? "CALCUL_COMMON_DATA_HOUR" : "CALCUL_COMMON_DATA_HOURS"),
                            static_cast<int>(way.value)));
        case WayKnob::Capacity:
            if (way.value % kGigabytesPerTerabyte == 0) {
                const int tb = static_cast<int>(way.value / kGigabytesPerTerabyte);
                return language ? FormatCount((*language)("CALCUL_PLAN_SIZE_TB"), tb) : std::to_string(tb) + " TB";
            }
            return std::to_string(way.value) + " GB";
        case WayKnob::FrameRate:
            if (way.value == 0) return language ? (*language)("CALCUL_PUBLIC_OFF") : "off";
            break;
        case WayKnob::Quality: {
            const char* key = QualityKey(static_cast<int>(way.value));
            if (!key) break;
            return language ? (*language)(key) : QualityName(static_cast<int>(way.value));
        }
        default:
            break;
    }
    return std::to_string(way.value);
}

// "12 days 3 hours" in plain English.
std::string EnglishTime(const RecordingTime& time) {
    if (time.days > 0 && time.hours > 0) return Count(time.days, "day") + " " + Count(time.hours, "hour");
    return time.days > 0 ? Count(time.days, "day") : Count(time.hours, "hour");
}

// The recording time in words: the result's own text, or why it has no whole hours.
std::string TimeWords(const RecordingTime& time, const TextLookup* language) {
    if (time.hasDuration && (time.days > 0 || time.hours > 0))
        return language ? Trimmed(FormatRecordingTime(time, *language)) : EnglishTime(time);
    const OutcomeWords& w = !time.hasDuration && time.reason == EmptyReason::TooLong ? kBeyondTime : kUnderAnHour;
    return language ? (*language)(w.key) : w.text;
}

// The reason's words (text or key) for a way other than NoPlan; nullptr for Reaches.
const OutcomeWords* ReasonWords(const Way& way, OutcomeWords& knobWords) {
    const KnobWords& k = WordsOf(way.knob);
    switch (way.outcome) {
        case WayOutcome::Reaches:
        case WayOutcome::NoPlan:
        case WayOutcome::NotOffered:
            return nullptr;
        case WayOutcome::BeyondLongest:
            return &kBeyond;
        case WayOutcome::AlreadyReached:
            return &kAlready;
        case WayOutcome::WithinReserve:
            return &kReserve;
        case WayOutcome::NotForModel:
            knobWords = {k.notFor, k.notForKey};
            return &knobWords;
        case WayOutcome::CannotReach:
            knobWords = {k.shortOf, k.shortKey};
            return &knobWords;
    }
    return nullptr;
}

std::string ReasonText(const Way& way, const TextLookup* language) {
    if (way.outcome == WayOutcome::NoPlan) {
        if (way.planReason == PlanReason::ArrayNotAllowed && !way.arrayCheck.Allowed())
            return language ? ArrayRuleText(way.arrayCheck, *language) : ArrayRuleText(way.arrayCheck);
        if (way.planReason == PlanReason::BeyondBays || way.planReason == PlanReason::ArrayBeyondBays) {
            // The limits' reasons with their figures, as the plan words them.
            RetentionPlan plan;
            plan.reason = way.planReason;
            plan.disks = way.value;
            plan.arrayCheck = way.arrayCheck;
            const RecorderLimits limits{static_cast<int>(way.bays), 0, 0};
            return language ? PlanReasonWords(plan, limits, *language) : PlanReasonWords(plan, limits);
        }
        if (!language) return PlanReasonText(way.planReason);
        const char* key = PlanReasonKey(way.planReason);
        return key ? (*language)(key) : std::string();
    }
    OutcomeWords knobWords{};
    const OutcomeWords* w = ReasonWords(way, knobWords);
    if (!w || !w->key) return {};
    return FillArgs(language ? (*language)(w->key) : w->text,
                    {ValueWords(way, language), TimeWords(way.time, language)});
}

std::string ChangeText(const Way& way, const TextLookup* language) {
    if (!WayApplies(way)) return {};
    const KnobWords& k = WordsOf(way.knob);
    return FillArgs(language ? (*language)(k.changeKey) : k.change, {ValueWords(way, language)});
}

}  // namespace

const char* WayKnobName(WayKnob knob) { return WordsOf(knob).name; }
const char* WayKnobLabel(WayKnob knob) { return WordsOf(knob).label; }
const char* WayKnobLabelKey(WayKnob knob) { return WordsOf(knob).labelKey; }

bool WayApplies(const Way& way) {
    return way.outcome == WayOutcome::Reaches || way.outcome == WayOutcome::BeyondLongest;
}

bool WayOffered(const Way& way) { return way.outcome != WayOutcome::NotOffered; }

void ApplyWay(const Way& way, int channelCount, ChannelConfig& channels, RecorderDisks& disks) {
    if (!WayApplies(way)) return;
    if (way.knob == WayKnob::Disks)
        disks.disks = way.value;
    else if (way.knob == WayKnob::Capacity)
        disks.capacity = way.value;
    else
        LowerChannels(way.knob, static_cast<int>(way.value), channelCount, channels);
}

void ApplyWay(const Way& way, int channelCount, ChannelConfig& channels, RecorderDisks& disks, MotionShares& motion) {
    if (way.knob == WayKnob::Motion) {
        if (WayApplies(way)) LowerShares(static_cast<int>(way.value), channelCount, channels, motion);
        return;
    }
    ApplyWay(way, channelCount, channels, disks);
}

Way FindWay(WayKnob knob, const RecordingSetup& setup, const RecorderDisks& disks, const RetentionTarget& target) {
    Way way;
    way.knob = knob;
    const bool nvr = setup.modelType == ModelNvr;
    if ((knob == WayKnob::Quality && nvr) || (knob == WayKnob::Bitrate && !nvr)) {
        way.outcome = WayOutcome::NotForModel;
        return way;
    }
    // Shown only where motion recording is in use: every other setup's ways stay the original's.
    if (knob == WayKnob::Motion && (!setup.motion || setup.motion->Continuous())) {
        way.outcome = WayOutcome::NotOffered;
        return way;
    }
    way.planReason = PlanSetupReason(setup, target);
    if (way.planReason != PlanReason::None) return way;
    // The disks keep the capacity, the capacity keeps the disks, every other knob keeps both.
    const bool disksInRange = knob == WayKnob::Disks || InPlanRange(disks.disks, kMaxPlanDisks);
    const bool capacityInRange = knob == WayKnob::Capacity || InPlanRange(disks.capacity, kMaxPlanCapacity);
    if (!disksInRange || !capacityInRange) {
        way.planReason = PlanReason::OutOfRange;
        return way;
    }
    Asker ask(setup, disks);
    const RecordingTime now = ask.As(disks.capacity, disks.disks);
    if (AtOrBeyond(now, target)) {
        way.outcome = WayOutcome::AlreadyReached;
        way.time = now;
        return way;
    }
    way.bays = disks.limits.bays;
    if (knob == WayKnob::Disks) return ByDisks(way, ask, setup, disks, target);
    if (now.reason == EmptyReason::BeyondBays) {
        way.planReason = PlanReason::BeyondBays;
        way.value = disks.disks;
        return way;
    }
    if (now.reason == EmptyReason::ArrayNotAllowed) {
        way.planReason = PlanReason::ArrayNotAllowed;
        way.arrayCheck = CheckArray(disks.array, disks.disks);
        return way;
    }
    if (knob == WayKnob::Capacity) return ByCapacity(way, ask, disks, target);
    if (LayOutArray(setup, disks.array, disks.capacity, disks.disks).usableGB == 0) {
        way.outcome = WayOutcome::WithinReserve;
        way.time = now;
        return way;
    }
    if (knob == WayKnob::Bitrate) return ByBitrate(way, ask, target);
    if (knob == WayKnob::Motion) return ByShare(way, ask, target);
    return ByMenu(way, ask, setup.pal, target);
}

std::array<Way, kWayKnobCount> WaysToTarget(const RecordingSetup& setup, const RecorderDisks& disks,
                                            const RetentionTarget& target) {
    std::array<Way, kWayKnobCount> ways;
    for (std::size_t i = 0; i < ways.size(); ++i) ways[i] = FindWay(static_cast<WayKnob>(i), setup, disks, target);
    return ways;
}

std::string WayText(const Way& way) { return ReasonText(way, nullptr); }
std::string WayText(const Way& way, const TextLookup& language) { return ReasonText(way, &language); }

const char* WayReasonKey(const Way& way) {
    if (way.outcome == WayOutcome::NoPlan)
        return way.planReason == PlanReason::ArrayNotAllowed && !way.arrayCheck.Allowed()
                   ? ArrayRuleKey(way.arrayCheck.rule)
                   : PlanReasonKey(way.planReason);
    OutcomeWords knobWords{};
    const OutcomeWords* w = ReasonWords(way, knobWords);
    return w ? w->key : nullptr;
}

std::string WayChangeText(const Way& way) { return ChangeText(way, nullptr); }
std::string WayChangeText(const Way& way, const TextLookup& language) { return ChangeText(way, &language); }
const char* WayChangeKey(WayKnob knob) { return WordsOf(knob).changeKey; }
