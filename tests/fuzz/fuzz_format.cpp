// The day and hour texts filled with counts: translators' format texts of any shape never fault,
// stay bounded and, when they are plain printf formats, read as printf reads them. The counts
// come from fuzzed setups too.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "bitrate_table.h"
#include "fuzz_check.h"
#include "recording_time.h"

namespace {

const char* const kKeys[] = {"CALCUL_COMMON_DATA_DAY", "CALCUL_COMMON_DATA_DAYS", "CALCUL_COMMON_DATA_HOUR",
                             "CALCUL_COMMON_DATA_HOURS"};

// Comparing against the range directly works for negative char values too: a byte above 0x7F is
// simply not a digit, whereas std::isdigit is undefined for a negative argument.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The type letter of the one conversion when the text holds "%%" and exactly one conversion
// [-+ 0]*width?(.precision)?[diu] with width and precision up to 32, nothing else printf would
// read, and no zero byte; 0 otherwise.
char PlainFormat(std::string_view f) {
    // Doubles as the result and as the mark that a conversion was already met, which is how a
    // second one is refused below.
    char type = 0;
    for (std::size_t i = 0; i < f.size(); ++i) {
        if (f[i] == '\0') return 0;
        if (f[i] != '%') continue;
        // The pair is consumed together, so "%%d" is literal text and no conversion. A lone '%' at
        // the very end is not caught here; it falls through and is refused because no type letter
        // follows.
        if (i + 1 < f.size() && f[i + 1] == '%') {
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        while (j < f.size() && std::string_view("-+ 0").find(f[j]) != std::string_view::npos) ++j;
        // Reads at most three digits and refuses when it got three, which also keeps value far
        // from overflow. No digits at all counts as 0 and passes, so "%d" and "%.d" are both
        // plain. Leading zeros of a width were already taken as flags: "%032d" arrives here as 32,
        // while the precision in "%.032d" has three digits and is refused.
        auto number = [&] {
            int value = 0, digits = 0;
            for (; j < f.size() && IsDigit(f[j]) && digits < 3; ++j, ++digits) value = value * 10 + (f[j] - '0');
            return digits < 3 && value <= 32;
        };
        if (!number()) return 0;
        if (j < f.size() && f[j] == '.') {
            ++j;
            if (!number()) return 0;
        }
        // Refusing a second conversion matters because the comparison passes snprintf exactly one
        // argument; "%d %d" would read a second one that is not there.
        if (j >= f.size() || (f[j] != 'd' && f[j] != 'i' && f[j] != 'u') || type != 0) return 0;
        type = f[j];
        // Leaves i on the type letter, and the loop's own step then moves past it.
        i = j;
    }
    // Still 0 when the text held only literals and "%%", so such texts are not compared with
    // printf.
    return type;
}

// Checks one text with one count in three steps that ask more as the text gets simpler: a size
// bound for any text, an unchanged result when there is no '%', and equality with snprintf when
// PlainFormat accepts it.
void CheckFormatCount(const std::string& format, int n) {
    const std::string out = FormatCount(format, n);
    // A plain format stays well inside this: "%.32d" with -1 gives a sign and 32 digits, 33 bytes
    // from a text of 5. Texts that PlainFormat refuses, such as one with a width of 999, must keep
    // to the same bound.
    FUZZ_CHECK(out.size() <= format.size() + 40);
    if (format.find('%') == std::string::npos) FUZZ_CHECK(out == format);
    // PlainFormat refuses zero bytes, so c_str() below hands snprintf the whole text and not just
    // a part of it.
    if (const char type = PlainFormat(format)) {
        // Large enough for the texts used here: at most 1100 bytes, with one conversion that
        // writes no more than 33.
        char expected[2048];
        // The argument's type has to match the conversion, so 'u' gets an unsigned value; with a
        // 32-bit int, -1 then prints as 4294967295.
        const int length = type == 'u'
                               ? std::snprintf(expected, sizeof expected, format.c_str(), static_cast<unsigned>(n))
                               : std::snprintf(expected, sizeof expected, format.c_str(), n);
        if (length >= 0 && static_cast<std::size_t>(length) < sizeof expected &&
            out != std::string(expected, static_cast<std::size_t>(length))) {
            std::fprintf(stderr, "format [%s] n=%d: got [%s], printf gives [%s]\n", format.c_str(), n, out.c_str(),
                         expected);
            std::abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    const bool fromSetup = in.ConsumeBool();
    // Parallel to kKeys: texts[k] is the answer for kKeys[k], so the two arrays must keep the same
    // length and order.
    std::string texts[4];
    for (std::string& t : texts) t = in.ConsumeRandomLengthString(1100);
    const int n = in.ConsumeIntegral<int>();
    for (const std::string& t : texts) CheckFormatCount(t, n);

    RecordingTime time;
    if (fromSetup) {
        ChannelConfig config;
        RecordingSetup setup;
        setup.modelType = in.ConsumeIntegralInRange(-1, 7);
        // The array is built before an entry is picked, so the arbitrary count uses up input even
        // when 4, 8 or 16 is chosen. Resolutions below are drawn in the same way.
        const int counts[] = {4, 8, 16, in.ConsumeIntegral<int>()};
        setup.channelCount = counts[in.ConsumeIntegralInRange(0, 3)];
        setup.pal = in.ConsumeBool();
        // The setup keeps a pointer, so the values written to config in the loop below are the
        // ones it refers to. The config and both tables have to stay alive until
        // ComputeRecordingTime returns.
        setup.config = &config;
        // Fills every slot, not just the first channelCount, because the count may be any integer
        // and is drawn independently of these values.
        for (int i = 0; i < ChannelConfig::kMaxChannels; ++i) {
            config.record[i] = in.ConsumeIntegralInRange(0, 1);
            config.quality[i] = in.ConsumeIntegralInRange(-1, 5);
            const int resolutions[] = {1, 2, 3, 4, 10, 24, in.ConsumeIntegral<int>()};
            config.resolution[i] = resolutions[in.ConsumeIntegralInRange(0, 6)];
            config.frameRate[i] = in.ConsumeBool() ? in.ConsumeIntegralInRange(0, 60) : in.ConsumeIntegral<int>();
            config.recordHours[i] = in.ConsumeBool() ? in.ConsumeIntegralInRange(1, 24) : in.ConsumeIntegral<int>();
            config.bitrate[i] = in.ConsumeBool() ? in.ConsumeIntegralInRange(500, 8192) : in.ConsumeIntegral<int>();
        }
        BitrateTable hd, sd;
        FillBitrateTables(hd, sd, setup.channelCount, setup.modelType);
        setup.hd = &hd;
        setup.sd = &sd;
        const std::int64_t capacity = in.ConsumeIntegral<std::int64_t>();
        const std::int64_t disks = in.ConsumeIntegral<std::int64_t>();
        time = ComputeRecordingTime(setup, capacity, disks);
        if (time.hasDuration) {
            FUZZ_CHECK(time.days >= 0 && time.days <= 24855);
            // Whole days are carried into days, so 24 hours or more must not remain here.
            FUZZ_CHECK(time.hours >= 0 && time.hours <= 23);
        } else {
            FUZZ_CHECK(time.reason != EmptyReason::None);
        }
    } else {
        // Sets the counts directly, so the formatter also meets negative and huge values that the
        // range checks above rule out for a computed time.
        time.hasDuration = in.ConsumeBool();
        time.days = in.ConsumeIntegral<int>();
        time.hours = in.ConsumeIntegral<int>();
    }

    // The key is matched by its characters and not by its address, and the text is returned as a
    // copy. An unknown key aborts, so a key missing from kKeys shows up as a failure.
    const std::string result = FormatRecordingTime(time, [&](const char* key) {
        for (int k = 0; k < 4; ++k)
            if (std::string_view(key) == kKeys[k]) return texts[k];
        std::abort();  // a key the result never uses
        return std::string();
    });
    if (!time.hasDuration) FUZZ_CHECK(result.empty());
    // Twice the 40 bytes that CheckFormatCount allows one text, on top of all four texts together:
    // four texts of 10 bytes allow 120.
    std::size_t bound = 80;
    for (const std::string& t : texts) bound += t.size();
    FUZZ_CHECK(result.size() <= bound);
    return 0;
}
