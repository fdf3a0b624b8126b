/*
 * Judges the ways offered for reaching a retention target by calculating each one forward again.
 * ByHand makes a knob's change on a copy of the setup and gets the time from AtArray. Fault
 * compares that time with the outcome, value and time a Way carries, and returns the first
 * contradiction as text or an empty string. The random test draws a setup, lets Ask pick disks and
 * a target near its result, and puts the answers of WaysToTarget through Fault and ApplyWay. The
 * remaining tests pin hand-worked figures, reasons, translated wording and a time too long to
 * show.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "channel_config.h"
#include "disk_array.h"
#include "random_setups.h"
#include "recording_time.h"
#include "retention_plan.h"
#include "retention_ways.h"

namespace {

using namespace engine_test;

// Compares a copy taken before WaysToTarget with the configuration after it, so a write through
// the setup's config pointer is noticed. Only the fields named here count: a field added to
// ChannelConfig stays unwatched until it is listed.
bool Same(const ChannelConfig& a, const ChannelConfig& b) {
    return a.record == b.record && a.bitrate == b.bitrate && a.resolution == b.resolution &&
           a.frameRate == b.frameRate && a.recordHours == b.recordHours && a.quality == b.quality &&
           a.videoStandard == b.videoStandard && a.modelType == b.modelType && a.channelCount == b.channelCount &&
           a.isNvr == b.isNvr;
}

// A result without a duration still counts when its reason is TooLong, because the disks then
// record past the longest time that can be shown. Anything else is left to ReachesTarget.
bool AtOrPast(const RecordingTime& t, const RetentionTarget& target) {
    return ReachesTarget(t, target) || (!t.hasDuration && t.reason == EmptyReason::TooLong);
}

// The forward result of the setup with a knob's change made by hand: every recording channel above
// the value set to it (disks and capacity: the disks changed), through the test's own array table.
class ByHand {
public:
    ByHand(const RecordingSetup& s, const RecorderDisks& d) : setup_(s), disks_(d) {}

    // Disks and capacity are arguments of AtArray, so those knobs need no changed configuration;
    // the array and the other argument keep their present values. The channel knobs work on a
    // copy, so each call starts from the setup as it was.
    RecordingTime At(WayKnob knob, std::int64_t value) {
        if (knob == WayKnob::Disks) return AtArray(setup_, disks_.array, disks_.capacity, value);
        if (knob == WayKnob::Capacity) return AtArray(setup_, disks_.array, value, disks_.disks);
        ChannelConfig c = *setup_.config;
        // The clamp keeps the index from 0 to 15 whatever count the setup carries: a count of -1
        // visits no channel, 20 visits 16.
        for (int i = 0; i < std::min(std::max(setup_.channelCount, 0), 16); ++i) {
            if (c.record[i] == 0) continue;
            std::int32_t& v = knob == WayKnob::FrameRate ? c.frameRate[i]
                              : knob == WayKnob::Quality ? c.quality[i]
                              : knob == WayKnob::Hours   ? c.recordHours[i]
                                                         : c.bitrate[i];
            // A limit only lowers. With a value of 15, a channel at 30 frames/s goes to 15 and one
            // at 6 stays at 6.
            v = std::min<std::int32_t>(v, static_cast<std::int32_t>(value));
        }
        // The copied setup still points at the original configuration until config is turned to c,
        // and AtArray must run before c goes out of scope.
        RecordingSetup s = setup_;
        s.config = &c;
        return AtArray(s, disks_.array, disks_.capacity, disks_.disks);
    }

    // The knob's values milder than value: above it in the menu (fewer disks, smaller sizes).
    std::vector<std::int64_t> Milder(WayKnob knob, std::int64_t value) const {
        std::vector<std::int64_t> milder;
        switch (knob) {
            case WayKnob::Disks:
                // A result of zero from OneLess adds nothing. Only this one smaller count is
                // tried, which is enough as long as fewer disks never record longer.
                if (const std::int64_t less = OneLess(disks_.array, value)) milder.push_back(less);
                break;
            case WayKnob::Capacity:
                // Here the smaller values are the milder ones, so the comparison runs the other
                // way from the channel knobs. For 14000 the menu sizes under 14 TB are added.
                for (int tb : kPlanDiskSizesTb)
                    if (tb * kGigabytesPerTerabyte < value) milder.push_back(tb * kGigabytesPerTerabyte);
                break;
            case WayKnob::FrameRate:
                for (int f : ChoosableFrameRates(setup_.pal ? StandardPal : StandardNtsc))
                    if (f > value) milder.push_back(f);
                break;
            case WayKnob::Quality:
            case WayKnob::Hours:
                // Quality ends at 4 and hours at 24. An answer of 6 hours is tested against 7 to
                // 24, eighteen values.
                for (std::int64_t v = value + 1; v <= (knob == WayKnob::Quality ? 4 : 24); ++v) milder.push_back(v);
                break;
            case WayKnob::Bitrate:
                // The time falls as the bitrate rises, so the next limit up stands for all the
                // higher ones; at kMaxBitrate there is none.
                if (value < kMaxBitrate) milder.push_back(value + 1);
                break;
            case WayKnob::Motion:  // these setups record continuously: their motion way is not offered
                break;
        }
        return milder;
    }

    // Every value of the knob a way may try, the strongest included.
    std::vector<std::int64_t> All(WayKnob knob) const {
        switch (knob) {
            case WayKnob::Capacity:
                // No size reaches INT64_MAX, so Milder returns the whole menu.
                return Milder(knob, INT64_MAX);
            case WayKnob::FrameRate:
            case WayKnob::Quality:
            case WayKnob::Hours:
                // Starting from -1 makes Milder return the full list: quality from 0 to 4, hours
                // from 0 to 24.
                return Milder(knob, -1);
            default:
                return {kMinBitrate};  // the strongest limit: every milder one records less
        }
    }

    // The value a knob that cannot reach the target names: the one that records least.
    std::int64_t Strongest(WayKnob knob) const {
        // CannotReach has to name the far end of the knob's range: the largest disk, but the
        // lowest setting of a channel knob. Taking back() relies on the disk sizes being listed in
        // rising order.
        switch (knob) {
            case WayKnob::Capacity:
                return kPlanDiskSizesTb.back() * kGigabytesPerTerabyte;
            case WayKnob::FrameRate:
                return 2;  // the lowest rate of either menu that records
            case WayKnob::Quality:
                return QualityVeryLow;
            case WayKnob::Hours:
                return 1;
            default:
                return kMinBitrate;
        }
    }

private:
    // Both are references, so the setup and disks must outlive this object. Fault meets this by
    // building it from its own arguments for the length of one call.
    const RecordingSetup& setup_;
    const RecorderDisks& disks_;
};

// What is wrong with a way, judged by the forward calculation; empty when it holds.
std::string Fault(const RecordingSetup& s, const RecorderDisks& d, const RetentionTarget& target, const Way& way) {
    ByHand hand(s, d);
    const bool nvr = s.modelType == ModelNvr;
    // Quality belongs to the models other than NVR and bitrate to NVR alone. NotForModel needs
    // this to be false, NoPlan needs it to be true.
    const bool applies = !(way.knob == WayKnob::Quality && nvr) && !(way.knob == WayKnob::Bitrate && !nvr);
    const RecordingTime now = AtArray(s, d.array, d.capacity, d.disks);
    switch (way.outcome) {
        case WayOutcome::Reaches:
        case WayOutcome::BeyondLongest: {
            // The value is set by hand and must reach the target, with a time that reads the same
            // as the way's. hasDuration then separates the two outcomes: Reaches has a time to
            // show, BeyondLongest has none.
            const RecordingTime t = hand.At(way.knob, way.value);
            if (!AtOrPast(t, target)) return "the answer gives only " + Shown(t);
            if (Shown(t) != Shown(way.time)) return "the way's time differs from the forward result";
            if ((way.outcome == WayOutcome::Reaches) != t.hasDuration) return "reaches but has no time";
            if (AtOrPast(now, target)) return "the setup reaches it already";
            // This holds the answer to the smallest change: a single milder value that also
            // reaches the target makes it wrong.
            for (std::int64_t m : hand.Milder(way.knob, way.value))
                if (AtOrPast(hand.At(way.knob, m), target))
                    return "the milder " + std::to_string(m) + " reaches it too: " + Shown(hand.At(way.knob, m));
            return {};
        }
        case WayOutcome::AlreadyReached:
            // The way must carry the time of the unchanged setup, since nothing was altered to get
            // there.
            return AtOrPast(now, target) && Shown(now) == Shown(way.time) ? "" : "the setup falls short: " + Shown(now);
        case WayOutcome::NotOffered:
            // The null test comes first because a setup may carry no motion data; Continuous is
            // asked only when there is some.
            return way.knob == WayKnob::Motion && (!s.motion || s.motion->Continuous()) ? ""
                                                                                        : "a way in use not offered";
        case WayOutcome::NotForModel:
            return applies ? "the model has the setting" : "";
        case WayOutcome::WithinReserve:
        case WayOutcome::CannotReach: {
            // A refusal is wrong as soon as one value works, so the present setup is tried first
            // and then the knob's whole list.
            if (AtOrPast(now, target)) return "the setup reaches it already";
            // Spares count neither as held capacity nor towards the reserve: 5 disks with 1 spare
            // are taken as 4. Holding exactly the reserve is still within it.
            if (way.outcome == WayOutcome::WithinReserve &&
                HeldGB(d.array.level, d.disks - d.array.spares, d.capacity) >
                    ReservePerDisk(s.modelType, s.channelCount) * (d.disks - d.array.spares))
                return "the disks hold more than their reserve";
            for (std::int64_t v : hand.All(way.knob))
                if (AtOrPast(hand.At(way.knob, v), target))
                    return std::to_string(v) + " reaches it: " + Shown(hand.At(way.knob, v));
            // The wording says "even at" this value and gives its time, so both must belong to the
            // strongest setting. WithinReserve is left out because its text names neither.
            if (way.outcome == WayOutcome::CannotReach && way.value != hand.Strongest(way.knob))
                return "the value tried is not the strongest";
            if (way.outcome == WayOutcome::CannotReach && Shown(hand.At(way.knob, way.value)) != Shown(way.time))
                return "the figures are not those of the value tried";
            return {};
        }
        case WayOutcome::NoPlan: {
            if (!applies) return "a knob the model lacks is answered";
            // A reason lying in the setup or the target comes before all others. While
            // PlanSetupReason finds one, the way must give exactly that; range, planner and array
            // are looked at only when it finds none.
            const PlanReason setupReason = PlanSetupReason(s, target);
            if (setupReason != PlanReason::None) return way.planReason == setupReason ? "" : "not the setup's reason";
            if (way.planReason == PlanReason::OutOfRange)
                return d.disks < 1 || d.disks > kMaxPlanDisks || d.capacity < 1 || d.capacity > kMaxPlanCapacity
                           ? ""
                           : "the disks are in range";
            // The disk knob has no reasons of its own here: the planner, asked again with the same
            // array and capacity, must give the same one.
            if (way.knob == WayKnob::Disks)
                return way.planReason == PlanDiskCount(s, d.array, d.capacity, target).reason
                           ? ""
                           : "not the planner's reason";
            // Allows takes data disks, so the spares come off first. RAID 10 with 5 disks and no
            // spares has 5 data disks, an odd number, and is refused.
            if (way.planReason == PlanReason::ArrayNotAllowed)
                return Allows(d.array.level, d.disks - d.array.spares, d.array.spares) ? "the array is allowed" : "";
            return "an unexpected reason";
        }
    }
    // Every case above returns, so only an outcome without a case gets here.
    return "unknown outcome";
}

// Disks and targets around the setup's own result, so that ways are needed and found.
struct Question {
    RecorderDisks disks;
    RetentionTarget target;
};
Question Ask(RandomSetups& random, const RecordingSetup& s) {
    Question q;
    // The draws follow a fixed order from one generator, so adding or moving one changes the
    // setups that come after it.
    q.disks.array = random.Chance(0.7) ? DiskArray{} : random.Array();
    // An occasional count of 0 exercises the range check that answers NoPlan.
    q.disks.disks = random.Chance(0.02) ? 0 : random.Between(1, 12);
    q.disks.capacity = random.Chance(0.7)
                           ? kPlanDiskSizesTb[random.Between(0, kPlanDiskSizesTb.size() - 1)] * kGigabytesPerTerabyte
                           : random.Capacity(s);
    // This result only sets the size of the target. It judges nothing; Fault calculates afresh
    // through AtArray.
    const RecordingTime now = ComputeArrayRecordingTime(s, q.disks.array, q.disks.capacity, q.disks.disks);
    // A result of 8 days 14 hours becomes 206 hours. A setup without a duration is given 720, so
    // that it still gets a target.
    const std::int64_t hours = now.hasDuration ? std::int64_t{now.days} * 24 + now.hours : 24 * 30;
    // The percentage puts the target between half and twenty times the present time: 206 hours
    // give 103 to 4120. Targets below the present time lead to AlreadyReached, the larger ones
    // make a change necessary. Multiplying before dividing keeps the hundredths from being lost.
    q.target = random.Chance(0.05) ? random.Target() : RetentionTarget{0, hours * random.Between(50, 2000) / 100};
    return q;
}

// The promise of the ways, over random setups, disks and targets: each answer reaches the target by
// the forward calculation, every milder value does not, every reason holds, and asking changes nothing.
TEST(RetentionWays, AnswersAreExactAgainstTheForwardCalculation) {
    // The fixed seed repeats the same setups on each run, so the setup number in a failure message
    // can be found again.
    RandomSetups random(2025);
    std::map<std::pair<WayKnob, WayOutcome>, int> seen;
    int faults = 0;
    std::string first;
    for (int i = 0; i < 20000; ++i) {
        const Recorder setup = random.Next();
        const RecordingSetup& s = setup.setup;
        const Question q = Ask(random, s);
        // The copy has to be taken before the call, as the setup handed over refers to this same
        // configuration.
        const ChannelConfig before = setup.config;
        const std::array<Way, kWayKnobCount> ways = WaysToTarget(s, q.disks, q.target);
        // faults++ runs only when the left side is true, so every fault is counted while only the
        // first is described. The inner loop ends with the same pattern.
        if (!Same(before, setup.config) && faults++ == 0) first = "the setup was changed";
        for (const Way& way : ways) {
            ++seen[{way.knob, way.outcome}];
            std::string fault = Fault(s, q.disks, q.target, way);
            // Apply makes the change the way was found with: the setup it leaves records the way's time.
            if (fault.empty() && WayApplies(way)) {
                // ApplyWay writes to copies, so one way's change cannot leak into the setup the
                // next way is judged against.
                ChannelConfig applied = setup.config;
                RecorderDisks disks = q.disks;
                ApplyWay(way, s.channelCount, applied, disks);
                RecordingSetup changed = s;
                changed.config = &applied;
                if (Shown(AtArray(changed, disks.array, disks.capacity, disks.disks)) != Shown(way.time))
                    fault = "the applied change records otherwise";
            }
            if (!fault.empty() && faults++ == 0)
                first = "setup " + std::to_string(i) + ", " + Described(s, q.disks.array, q.target) + ", " +
                        std::to_string(q.disks.disks) + " × " + std::to_string(q.disks.capacity) + " GB, " +
                        WayKnobName(way.knob) + " " + std::to_string(way.value) + ": " + WayText(way) + ": " + fault;
        }
    }
    EXPECT_EQ(faults, 0) << first;
    // Every knob is answered somewhere (the motion share's in motion_tests.cpp: these setups record
    // continuously), and each kind of "no" is met.
    for (std::size_t k = 0; k < kWayKnobCount; ++k)
        if (static_cast<WayKnob>(k) != WayKnob::Motion) {
            // The extra parentheses keep the comma inside the braces from splitting the macro's
            // arguments. A pair that was never met is created with a count of 0 and fails the
            // check.
            EXPECT_GT((seen[{static_cast<WayKnob>(k), WayOutcome::Reaches}]), 0)
                << WayKnobName(static_cast<WayKnob>(k));
        }
    // Disks is not in this list: where more disks do not help, as with RAID 1 below, the outcome
    // is NoPlan.
    for (WayKnob k : {WayKnob::Capacity, WayKnob::FrameRate, WayKnob::Quality, WayKnob::Hours, WayKnob::Bitrate})
        EXPECT_GT((seen[{k, WayOutcome::CannotReach}]), 0) << WayKnobName(k);
    for (WayOutcome o : {WayOutcome::BeyondLongest, WayOutcome::AlreadyReached, WayOutcome::NotForModel,
                         WayOutcome::WithinReserve, WayOutcome::NoPlan}) {
        int n = 0;
        // These outcomes may come from different knobs, so the counts are added up over all of
        // them. A change to the draws in Ask can starve one of them and fail here.
        for (const auto& [key, count] : seen)
            if (key.second == o) n += count;
        EXPECT_GT(n, 0) << static_cast<int>(o);
    }
}

// A 16-channel TVI recorder at its defaults (1080P at 30 frames/s, counted at 62 %) with 2 × 4 TB,
// 8 days 14 hours, and a 30-day target. Worked out by hand from the arithmetic: 15 frames/s records
// 10 days 16 hours (no 62 % below 30), 6 gives 26 days 17 hours, 5 gives 32 days 1 hour; 7 hours a
// day 29 days 13 hours, 6 hours 34 days 11 hours; very low quality (6.0 Mbit/s) 11 days 11 hours.
TEST(RetentionWays, SixteenChannelTviWithTwoFourTerabyteDisksAndThirtyDays) {
    const Recorder setup(ModelTvi, 16, StandardNtsc);
    const RecorderDisks disks{2, 4000, {}};
    const std::array<Way, kWayKnobCount> ways = WaysToTarget(setup.setup, disks, {30, 0});
    // Rows are matched to ways by index, so they must stand in the order of WayKnob, and a new
    // knob needs its row at the same place. The first two rows both come to 28,000 GB, yet seven
    // disks of 4 TB record 8 hours less than two of 14 TB, because each disk keeps a reserve.
    const struct {
        WayOutcome outcome;
        std::int64_t value;
        const char* time;
        const char* change;
        const char* text;
    } expected[] = {
        {WayOutcome::Reaches, 7, "30d 4h", "use 7 disks", ""},
        {WayOutcome::Reaches, 14000, "30d 12h", "use disks of 14 TB", ""},
        {WayOutcome::Reaches, 5, "32d 1h", "record at most 5 frames/s", ""},
        {WayOutcome::CannotReach, QualityVeryLow, "11d 11h", "", "even at quality VL the disks hold 11 days 11 hours"},
        {WayOutcome::Reaches, 6, "34d 11h", "record at most 6 hours a day", ""},
        {WayOutcome::NotForModel, 0, "empty ()", "", "only NVR channels have a bitrate"},
        {WayOutcome::NotOffered, 0, "empty ()", "", ""},
    };
    for (std::size_t i = 0; i < ways.size(); ++i) {
        // The comparisons below do not name the knob themselves; the trace adds it to their
        // failure messages.
        SCOPED_TRACE(WayKnobName(ways[i].knob));
        EXPECT_EQ(ways[i].outcome, expected[i].outcome);
        EXPECT_EQ(ways[i].value, expected[i].value);
        EXPECT_EQ(Shown(ways[i].time), expected[i].time);
        EXPECT_EQ(WayChangeText(ways[i]), expected[i].change);
        EXPECT_EQ(WayText(ways[i]), expected[i].text);
    }
}

void AllOff(ChannelConfig& c) { c.record.fill(0); }
// Fills the change column for cases that keep the recorder's defaults, so the loop can call the
// pointer without a null test.
void Nothing(ChannelConfig&) {}

// Knobs that cannot reach the target or need not, with the reason each gives.
TEST(RetentionWays, UnreachableAndAlreadySatisfied) {
    const struct {
        const char* name;
        int model, channels;
        void (*change)(ChannelConfig&);
        RecorderDisks disks;
        RetentionTarget target;
        WayKnob knob;
        WayOutcome outcome;
        const char* text;
    } cases[] = {
        {"already kept",
         ModelNvr,
         4,
         Nothing,
         {4, 4000, {}},
         {1, 0},
         WayKnob::FrameRate,
         WayOutcome::AlreadyReached,
         "the setup already records 86 days 14 hours"},
        {"quality on NVR",
         ModelNvr,
         4,
         Nothing,
         {1, 1000, {}},
         {30, 0},
         WayKnob::Quality,
         WayOutcome::NotForModel,
         "NVR channels have no quality setting"},
        {"even the lowest frame rate",
         ModelTvi,
         16,
         Nothing,
         {1, 2000, {}},
         {200, 0},
         WayKnob::FrameRate,
         WayOutcome::CannotReach,
         "even at 2 frames/s the disks hold 19 days 16 hours"},
        {"even one hour a day",
         ModelTvi,
         16,
         Nothing,
         {1, 2000, {}},
         {365, 0},
         WayKnob::Hours,
         WayOutcome::CannotReach,
         "even at 1 hour a day the disks hold 50 days 19 hours"},
        {"even the lowest bitrate",
         ModelNvr,
         16,
         Nothing,
         {1, 1000, {}},
         {100, 0},
         WayKnob::Bitrate,
         WayOutcome::CannotReach,
         "even at 500 kbit/s the disks hold 10 days 9 hours"},
        {"even the largest disks",
         ModelNvr,
         16,
         Nothing,
         {1, 1000, {}},
         {400, 0},
         WayKnob::Capacity,
         WayOutcome::CannotReach,
         "even with disks of 24 TB the disks hold 32 days 12 hours"},
        {"disks within their reserve",
         ModelTvi,
         16,
         Nothing,
         {2, 60, {}},
         {1, 0},
         WayKnob::FrameRate,
         WayOutcome::WithinReserve,
         "the disks hold no more than their reserve: only more or larger disks help"},
        {"an odd RAID 10",
         ModelTvi,
         16,
         Nothing,
         {5, 4000, {ArrayLevel::Raid10, 0}},
         {30, 0},
         WayKnob::Hours,
         WayOutcome::NoPlan,
         "RAID 10 needs an even number of data disks"},
        {"RAID 1 never grows",
         ModelTvi,
         16,
         Nothing,
         {2, 4000, {ArrayLevel::Raid1, 0}},
         {30, 0},
         WayKnob::Disks,
         WayOutcome::NoPlan,
         "RAID 1 holds one disk however many disks mirror it: more disks never record longer"},
        {"nothing records",
         ModelTvi,
         4,
         AllOff,
         {1, 1000, {}},
         {30, 0},
         WayKnob::Disks,
         WayOutcome::NoPlan,
         "no channel records"},
        {"no disks given",
         ModelTvi,
         4,
         Nothing,
         {0, 1000, {}},
         {30, 0},
         WayKnob::Quality,
         WayOutcome::NoPlan,
         "the capacity or disk count is not from 1 to 2147483647"},
        {"beyond 68 years",
         ModelTvi,
         4,
         Nothing,
         {1, 1000, {}},
         {30000, 0},
         WayKnob::Hours,
         WayOutcome::NoPlan,
         "the target lies beyond the longest recording time the calculation can show (about 68 years)"},
    };
    for (const auto& c : cases) {
        Recorder setup(c.model, c.channels, StandardNtsc);
        // The change goes into setup.config, which setup.setup reads, so it has to come before
        // FindWay.
        c.change(setup.config);
        const Way way = FindWay(c.knob, setup.setup, c.disks, c.target);
        EXPECT_EQ(way.outcome, c.outcome) << c.name;
        EXPECT_EQ(WayText(way), c.text) << c.name;
        // Each case in the table ends in a refusal or in "already reached", so each must have a
        // key for its reason.
        EXPECT_NE(WayReasonKey(way), nullptr) << c.name;
        // The expected texts are also held against the forward calculation, so a wrong row cannot
        // pass just because the code agrees with it.
        EXPECT_EQ(Fault(setup.setup, c.disks, c.target, way), "") << c.name;
    }
}

// A door words a way in its language: the texts of the language, the value and the time as the
// language shows them, the blanks around the time text dropped.
TEST(RetentionWays, WordedThroughALanguage) {
    const std::map<std::string, std::string> texts = {
        {"CALCUL_WAYS_SHORT_QUALITY", "Même en qualité %1 : %2."},
        {"CALCUL_WAYS_CHANGE_CAPACITY", "Disques de %1"},
        {"CALCUL_WAYS_CHANGE_FRAME_RATE", "%1 im/s au plus"},
        {"CALCUL_COMMON_DATA_VL", "très basse"},
        {"CALCUL_COMMON_DATA_DAYS", "%d jours "},
        {"CALCUL_COMMON_DATA_HOURS", "%d heures"},
        {"CALCUL_COMMON_DATA_HOUR", "%d heure"},
        {"CALCUL_WAYS_CHANGE_HOURS", "Au plus %1 par jour"},
        {"CALCUL_PLAN_SIZE_TB", "%d To"},
        {"CALCUL_WAYS_TIME_UNDER_HOUR", "moins d'une heure"},
    };
    // A key without a text comes back as "?" and its name, so a wrong key shows up readably in the
    // failed comparison.
    const TextLookup french = [&](const char* key) {
        const auto it = texts.find(key);
        return it == texts.end() ? std::string("?") + key : it->second;
    };
    // Builds a way directly, without a search, to test the wording alone. The hours are left
    // unset, so days = 0 stands for a time under one hour.
    auto way = [](WayKnob knob, WayOutcome outcome, std::int64_t value, int days = 0) {
        Way w;
        w.knob = knob;
        w.outcome = outcome;
        w.value = value;
        w.time.hasDuration = true;
        w.time.days = days;
        return w;
    };
    // The value becomes "très basse" and the time "11 jours ", whose trailing blank must go before
    // the full stop. Hours of zero are not mentioned.
    EXPECT_EQ(WayText(way(WayKnob::Quality, WayOutcome::CannotReach, QualityVeryLow, 11), french),
              "Même en qualité très basse : 11 jours.");
    EXPECT_EQ(WayText(way(WayKnob::Quality, WayOutcome::CannotReach, QualityVeryLow), french),
              "Même en qualité très basse : moins d'une heure.");
    // The capacity is kept in GB and shown in TB: 14000 / 1000 = 14, worded "14 To" and put in
    // place of %1.
    EXPECT_EQ(WayChangeText(way(WayKnob::Capacity, WayOutcome::Reaches, 14000), french), "Disques de 14 To");
    EXPECT_EQ(WayChangeText(way(WayKnob::FrameRate, WayOutcome::Reaches, 5), french), "5 im/s au plus");
    // A way that reaches the target has a change to offer but no reason to explain, so WayText
    // stays empty.
    EXPECT_EQ(WayText(way(WayKnob::FrameRate, WayOutcome::Reaches, 5), french), "");
    // A value of 1 must take the singular text, "1 heure", and not the plural one.
    EXPECT_EQ(WayChangeText(way(WayKnob::Hours, WayOutcome::Reaches, 1), french), "Au plus 1 heure par jour");
}

}  // namespace

namespace {

// Disks that reach the target but record beyond the longest time a result can show: the disks' way
// still offers them (BeyondLongest, with Apply), as the planner names them.
TEST(RetentionWays, DisksBeyondTheLongestTimeAreStillAWay) {
    Recorder setup(ModelTvi, 4, StandardNtsc);
    // One channel at the lowest settings records so little that each added disk lengthens the time
    // by many years.
    for (int i = 0; i < 4; ++i) {
        setup.config.record[i] = i == 0 ? 1 : 0;
        setup.config.frameRate[i] = 2;
        setup.config.recordHours[i] = 1;
        setup.config.quality[i] = QualityVeryLow;
    }
    // 20000 days are about 55 years, still below the limit of about 68, so the target itself is
    // not refused.
    const RetentionTarget target{20000, 0};
    // The rest makes sense only if the planner finds this jump, so the test stops here when it
    // does not.
    ASSERT_EQ(PlanDiskCount(setup.setup, 1000, target).reason, PlanReason::JumpsBeyond);
    const Way way = FindWay(WayKnob::Disks, setup.setup, RecorderDisks{1, 1000}, target);
    EXPECT_EQ(way.outcome, WayOutcome::BeyondLongest);
    // Two disks fall short of the target and three already pass the longest time, so no count
    // gives a time that can be shown.
    EXPECT_EQ(way.value, 3);
    EXPECT_TRUE(WayApplies(way));
    EXPECT_EQ(WayChangeText(way), "use 3 disks");
}

}  // namespace
