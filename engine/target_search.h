#pragma once
// The search both the planner and the ways run over the forward calculation: the first value of a
// range at which the result reaches the target (or goes beyond the longest time a result can show).
// It is exact wherever "at or beyond" only turns from false to true along the range; each caller
// states why that holds for its range.
#include <cstdint>

#include "recording_time.h"
#include "retention_plan.h"

namespace target_search {

// At the target, or beyond the longest time: past the target either way.
inline bool AtOrBeyond(const RecordingTime& time, const RetentionTarget& target) {
    return time.reason == EmptyReason::TooLong || ReachesTarget(time, target);
}

struct Hit {
    std::int64_t x = 0;  // 0: not even at hi
    RecordingTime time;
};

// The smallest x in 1..hi with AtOrBeyond, starting from an estimate: a few steps outward from it
// to bracket the answer, then halving.
template <class ForwardOf>
Hit FirstAtOrBeyond(ForwardOf forward, double estimate, std::int64_t hi, const RetentionTarget& target) {
    std::int64_t x = hi;
    if (estimate < static_cast<double>(hi)) x = estimate > 1 ? static_cast<std::int64_t>(estimate) : 1;  // NaN: hi
    Hit good;              // AtOrBeyond holds at good.x
    std::int64_t bad = 0;  // it does not at bad (0 stands below 1)
    const RecordingTime first = forward(x);
    if (AtOrBeyond(first, target)) {
        good = {x, first};
        for (std::int64_t step = 1; good.x > 1; step *= 2) {
            const std::int64_t c = good.x - 1 < step ? 1 : good.x - step;
            const RecordingTime t = forward(c);
            if (!AtOrBeyond(t, target)) {
                bad = c;
                break;
            }
            good = {c, t};
        }
    } else {
        bad = x;
        for (std::int64_t step = 1; bad < hi && good.x == 0; step *= 2) {
            const std::int64_t c = hi - bad < step ? hi : bad + step;
            const RecordingTime t = forward(c);
            if (AtOrBeyond(t, target))
                good = {c, t};
            else
                bad = c;
        }
        if (good.x == 0) return {};
    }
    while (good.x - bad > 1) {
        const std::int64_t mid = bad + (good.x - bad) / 2;
        const RecordingTime t = forward(mid);
        if (AtOrBeyond(t, target))
            good = {mid, t};
        else
            bad = mid;
    }
    return good;
}

}  // namespace target_search
