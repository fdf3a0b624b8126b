// --batch: one result or error object a line, as every door answers a batch line.
#include <algorithm>
#include <cstring>
#include <istream>
#include <ostream>
#include <string>

#include "cli_core.h"

namespace durnell_cli {

void AppendBatchLine(std::string& out, std::string_view line, const Request& base, const Language& language,
                     bool padded, const BatchOptions& options) {
    // The programs' JSON reader: the quick way for the usual line, else the careful way.
    static constexpr durnell_batch::LineReader kReader{RequestFromJson, durnell_setup::QuickCalculation};
    static constexpr durnell_batch::LineReader kCarefulReader{durnell_setup::CarefulRequestFromJson};
    durnell_batch::AppendBatchAnswer(out, line, base, language, options.quickReader ? kReader : kCarefulReader, padded,
                                     options);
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
        else
            AppendBatchLine(answers, line, base, language, true, options);
        answers += '\n';
        if (answers.size() >= kOutBlock) handOut(false);
    }
    handOut(true);
    return written;
}

}  // namespace durnell_cli
