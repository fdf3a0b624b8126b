// JSON in and out: one result or error object a line.
#include <algorithm>
#include <charconv>
#include <cstring>
#include <istream>
#include <ostream>
#include <string>

#include "ascii.h"
#include "cli_core.h"

namespace durnell_cli {

namespace {

// The longest valid start of a UTF-8 sequence at text[i]: its length when complete, else the
// number of bytes that could still begin one (0 for a byte no sequence starts with).
std::size_t Utf8Sequence(std::string_view text, std::size_t i, bool& complete) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;   // no overlong form
        if (lead == 0xED) high = 0x9F;  // no surrogate
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;  // nothing beyond U+10FFFF
    } else {
        complete = false;
        return 0;
    }
    std::size_t n = 1;
    for (; n < length && i + n < text.size(); ++n) {
        const unsigned char c = byte(i + n);
        if (n == 1 ? (c < low || c > high) : (c < 0x80 || c > 0xBF)) break;
    }
    complete = n == length;
    return n;
}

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

void AppendJsonString(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    std::size_t i = 0;
    while (i < text.size()) {
        // A run of plain ASCII goes in at once.
        std::size_t plain = i;
        while (plain < text.size()) {
            const unsigned char p = static_cast<unsigned char>(text[plain]);
            if (p < 0x20 || p >= 0x80 || p == '"' || p == '\\') break;
            ++plain;
        }
        out.append(text, i, plain - i);
        i = plain;
        if (i == text.size()) break;
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            bool complete = false;
            const std::size_t n = Utf8Sequence(text, i, complete);
            if (complete)
                out.append(text, i, n);
            else
                out += "\xEF\xBF\xBD";
            i += n == 0 ? 1 : n;  // a broken sequence is replaced once; the byte that broke it starts anew
            continue;
        }
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    const char escaped[] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 15]};
                    out.append(escaped, sizeof escaped);
                } else {
                    out += static_cast<char>(c);
                }
        }
        ++i;
    }
    out += '"';
}

void AppendResultJson(std::string& out, const Outcome& o) {
    AppendResultJson(out, o.time, o.text ? std::optional<std::string_view>(*o.text) : std::nullopt);
}

void AppendResultJson(std::string& out, const RecordingTime& time, std::optional<std::string_view> text) {
    const bool empty = !text || text->empty();
    std::string_view reason = empty ? EmptyReasonText(time.reason) : "";
    // A duration the language file has no words for.
    if (reason.empty() && text && text->empty()) reason = "the language file has no text for this duration";
    out += "{\"text\":";
    AppendLiteralOrNull(out, text);
    out += ",\"days\":";
    AppendNumberOrNull(out, time.hasDuration, time.days);
    out += ",\"hours\":";
    AppendNumberOrNull(out, time.hasDuration, time.hours);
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

void AppendBatchLine(std::string& out, std::string_view line, const Request& base, const Language& language) {
    try {
        // The usual line goes straight into the calculation; anything else the way below, which
        // gives the same calculation or says what is wrong.
        thread_local Calculation quick;
        thread_local std::string text;
        if (durnell_setup::QuickCalculation(line, base, quick)) {
            RecordingTime time;
            const bool worded = Calculate(quick, language, time, text);
            AppendResultJson(out, time, worded ? std::optional<std::string_view>(text) : std::nullopt);
            return;
        }
        Request request = RequestFromJson(line);
        if (base.channels.empty()) {  // the usual base: its fields under the line's, no copy of lists
            for (auto field : {&Request::modelType, &Request::videoStandard, &Request::channelCount, &Request::disks,
                               &Request::capacity, &Request::targetDays, &Request::targetHours})
                if (!(request.*field)) request.*field = base.*field;
            ChannelSettings all = base.allChannels;
            all.Overlay(request.allChannels);
            request.allChannels = all;
        } else {
            Request overlaid = base;
            overlaid.Overlay(request);
            request = std::move(overlaid);
        }
        if (HasTarget(request)) {
            out += PlanJson(Plan(request));
            return;
        }
        AppendResultJson(out, Calculate(Resolve(request), language));
    } catch (const InputError& e) {
        AppendErrorJson(out, e.message());
    } catch (const std::exception& e) {
        AppendErrorJson(out, std::string("the line could not be computed: ") + e.what());
    }
}

std::string BatchLine(std::string_view line, const Request& base, const Language& language) {
    std::string out;
    AppendBatchLine(out, line, base, language);
    return out;
}

namespace {

// Lines of a stream read in blocks; before a read that could wait for the writer, the caller's
// beforeWait runs (it hands out the answers given so far).
class LineReader {
public:
    LineReader(std::streambuf& in, std::size_t maxLength) : in_(in), maxLength_(maxLength), block_(kBlock, '\0') {}

    // The next line without its end, or false at the end of the input. A line longer than
    // maxLength is read to its end and reported as tooLong, its text dropped.
    template <class BeforeWait>
    bool Next(std::string_view& line, bool& tooLong, BeforeWait&& beforeWait) {
        tooLong = false;
        carry_.clear();
        bool any = false;
        for (;;) {
            if (pos_ == end_ && !Fill(beforeWait)) {
                line = carry_;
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
                line = carry_;
                return true;
            }
        }
    }

private:
    static constexpr std::size_t kBlock = 1 << 16;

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
              std::size_t maxLength) {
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
            AppendBatchLine(answers, line, base, language);
        answers += '\n';
        if (answers.size() >= kOutBlock) handOut(false);
    }
    handOut(true);
    return written;
}

}  // namespace durnell_cli
