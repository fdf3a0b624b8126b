// JSON in and out: one result or error object a line.
#include <algorithm>
#include <charconv>
#include <cstring>
#include <istream>
#include <ostream>
#include <string>

#include "ascii.h"
#include "cli_core.h"
#include "request_keys.h"
#include "setup_file.h"

namespace durnell_cli {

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

// A model type the installation does not offer is refused as the window refuses it.
void RefuseUnofferedModel(Request& request, const BatchOptions& options) {
    if (!options.offeredModels) return;
    if (const durnell_setup::SetupError error = durnell_setup::CheckOfferedModel(request, *options.offeredModels))
        throw InputError(durnell_setup::SetupProblemText(error, durnell_setup::EnglishSetupText));
}

bool Offered(int modelType, const BatchOptions& options) {
    return !options.offeredModels ||
           std::ranges::find(*options.offeredModels, modelType) != options.offeredModels->end();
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

void AppendBatchLine(std::string& out, std::string_view line, const Request& base, const Language& language,
                     bool padded, const BatchOptions& options) {
    try {
        // The usual line goes straight into the calculation; anything else the way below, which
        // gives the same calculation or says what is wrong.
        thread_local Calculation quick;
        thread_local std::string text;
        // A model the installation does not offer is worded by the way below.
        if (options.quickReader && durnell_setup::QuickCalculation(line, base, quick, padded) &&
            Offered(quick.config.modelType, options)) {
            RecordingTime time;
            const bool worded = Calculate(quick, language, time, text);
            if (options.figures)
                out += ResultJsonWithFigures({time, worded ? std::optional<std::string>(text) : std::nullopt, {}},
                                             FiguresOf(quick), quick);
            else
                AppendResultJson(out, time, worded ? std::optional<std::string_view>(text) : std::nullopt);
            return;
        }
        Request request = options.quickReader ? RequestFromJson(line) : durnell_setup::CarefulRequestFromJson(line);
        if (base.channels.empty()) {  // the usual base: its fields under the line's, no copy of lists
            for (const auto& row : durnell_setup::kRequestKeyRows)
                if (!(request.*row.slot)) request.*row.slot = base.*row.slot;
            ChannelSettings all = base.allChannels;
            all.Overlay(request.allChannels);
            request.allChannels = all;
        } else {
            Request overlaid = base;
            overlaid.Overlay(request);
            request = std::move(overlaid);
        }
        RefuseUnofferedModel(request, options);
        CheckWaysHaveTarget(request);
        if (HasTarget(request)) {
            out += PlanJson(Plan(request));
            return;
        }
        const Calculation calculation = Resolve(request);
        if (options.figures)
            out += ResultJsonWithFigures(Calculate(calculation, language), FiguresOf(calculation), calculation);
        else
            AppendResultJson(out, Calculate(calculation, language));
    } catch (const InputError& e) {
        AppendErrorJson(out, e.message());
    } catch (const std::exception& e) {
        AppendErrorJson(out, std::string("the line could not be computed: ") + e.what());
    }
}

std::string BatchLine(std::string_view line, const Request& base, const Language& language,
                      const BatchOptions& options) {
    std::string out;
    AppendBatchLine(out, line, base, language, false, options);
    return out;
}

namespace {

// Lines of a stream read in blocks; before a read that could wait for the writer, the caller's
// beforeWait runs (it hands out the answers given so far). Every line it gives is followed by
// kJsonPadding bytes that may be read, so the JSON parser reads it where it lies.
class LineReader {
public:
    LineReader(std::streambuf& in, std::size_t maxLength)
        : in_(in), maxLength_(maxLength), block_(kBlock + durnell_setup::kJsonPadding, '\0') {}

    // The next line without its end, or false at the end of the input. A line longer than
    // maxLength is read to its end and reported as tooLong, its text dropped.
    template <class BeforeWait>
    bool Next(std::string_view& line, bool& tooLong, BeforeWait&& beforeWait) {
        tooLong = false;
        carry_.clear();
        bool any = false;
        for (;;) {
            if (pos_ == end_ && !Fill(beforeWait)) {
                line = Carried();
                return any;
            }
            any = true;
            const char* start = block_.data() + pos_;
            const char* newline = static_cast<const char*>(std::memchr(start, '\n', end_ - pos_));
            const std::size_t n = newline ? static_cast<std::size_t>(newline - start) : end_ - pos_;
            pos_ += n + (newline ? 1 : 0);
            if (newline && carry_.empty() && !tooLong && n <= maxLength_) {
                line = std::string_view(start, n);  // the common case: no copy
                return true;
            }
            // Past the limit the rest of the line is read and dropped, never stored.
            const std::size_t room = maxLength_ - std::min(maxLength_, carry_.size());
            carry_.append(start, std::min(n, room));
            tooLong |= n > room;
            if (newline) {
                line = Carried();
                return true;
            }
        }
    }

private:
    static constexpr std::size_t kBlock = 1 << 16;

    // A line put together from blocks, with the room after it.
    std::string_view Carried() {
        const std::size_t n = carry_.size();
        carry_.append(durnell_setup::kJsonPadding, ' ');
        return std::string_view(carry_.data(), n);
    }

    template <class BeforeWait>
    bool Fill(BeforeWait& beforeWait) {
        std::streamsize ready = in_.in_avail();
        if (ready <= 0) {
            beforeWait();
            if (in_.sgetc() == std::char_traits<char>::eof()) return false;
            ready = std::max<std::streamsize>(in_.in_avail(), 1);
        }
        // No more than is there: a read of a whole block from a pipe would wait for it.
        const std::streamsize got = in_.sgetn(block_.data(), std::min<std::streamsize>(ready, kBlock));
        pos_ = 0;
        end_ = got > 0 ? static_cast<std::size_t>(got) : 0;
        return end_ > 0;
    }

    std::streambuf& in_;
    const std::size_t maxLength_;
    std::string block_, carry_;
    std::size_t pos_ = 0, end_ = 0;
};

}  // namespace

bool RunBatch(std::istream& in, std::ostream& out, const Request& base, const Language& language,
              const BatchOptions& options, std::size_t maxLength) {
    constexpr std::size_t kOutBlock = 1 << 16;
    std::string answers;
    answers.reserve(kOutBlock + 4096);
    bool written = true;
    const auto handOut = [&](bool flush) {
        if (written && !answers.empty())
            written = static_cast<bool>(out.write(answers.data(), static_cast<std::streamsize>(answers.size())));
        answers.clear();
        if (written && flush) written = static_cast<bool>(out.flush());
    };
    LineReader reader(*in.rdbuf(), maxLength);
    std::string_view line;
    bool tooLong = false;
    while (written && reader.Next(line, tooLong, [&] { handOut(true); })) {
        if (tooLong)
            AppendErrorJson(answers, "the line is longer than " + std::to_string(maxLength) + " bytes");
        else if (Trim(line, " \t\r").empty())
            continue;
        else
            AppendBatchLine(answers, line, base, language, true, options);
        answers += '\n';
        if (answers.size() >= kOutBlock) handOut(false);
    }
    handOut(true);
    return written;
}

}  // namespace durnell_cli
