// The file reader's limits over any content and any limit near its size: a file is read whole
// exactly when it fits, the same through a descriptor that tells no size, and the text decoded
// from it keeps its promises.
#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <string_view>

#include "file_read.h"
#include "fuzz_check.h"
#include "fuzz_file.h"
#include "text_codec.h"
#include "text_file.h"

namespace {

// Standard error goes nowhere while a refusal would report on it at every run.
class QuietStderr {
public:
    QuietStderr() : saved_(dup(2)) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 2);
        close(null);
    }
    ~QuietStderr() {
        dup2(saved_, 2);
        close(saved_);
    }

private:
    int saved_;
};

// A pipe holds this much without a reader.
constexpr std::size_t kPipeRoom = 60000;

FileRead ThroughPipe(std::string_view content, std::size_t limit) {
    int fds[2];
    if (pipe(fds) != 0) abort();
    for (std::size_t done = 0; done < content.size();) {
        const ssize_t n = write(fds[1], content.data() + done, content.size() - done);
        if (n <= 0) abort();
        done += static_cast<std::size_t>(n);
    }
    close(fds[1]);
    FileRead r = ReadOpenFile(fds[0], limit);
    close(fds[0]);
    return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const FuzzFile file(".txt");
    if (size < 1) return 0;
    const std::string content(reinterpret_cast<const char*>(data + 1), size - 1);
    // The limit falls two below to two above the content's size.
    const std::size_t shift = data[0] % 5;
    const std::size_t limit = content.size() + shift < 2 ? 0 : content.size() + shift - 2;
    const bool fits = content.size() <= limit;
    file.Write(data + 1, content.size());

    FileRead read, piped;
    {
        const QuietStderr quiet;
        read = ReadFileBytes(file.path(), limit);
        if (content.size() <= kPipeRoom) piped = ThroughPipe(content, limit);
    }
    FUZZ_CHECK(read.ok() == fits);
    FUZZ_CHECK(read.ok() ? read.bytes == content : read.bytes.empty() && read.reason.starts_with("larger than"));
    if (content.size() <= kPipeRoom) {
        FUZZ_CHECK(piped.ok() == fits);
        FUZZ_CHECK(!piped.ok() || piped.bytes == content);
    }

    const TextFile text = DecodeTextFile(content);
    // Without a UTF-8 mark, a file called UTF-8 is valid UTF-8 through and through.
    if (text.utf8 && !content.starts_with("\xEF\xBB\xBF")) FUZZ_CHECK(IsValidUtf8(text.text));
    // The lines and their ends give back the whole text, and no line holds a line end.
    std::size_t covered = 0;
    LineCursor lines(text.text);
    for (std::string_view line; lines.Next(line);) {
        FUZZ_CHECK(line.find_first_of("\r\n") == std::string_view::npos);
        FUZZ_CHECK(line.data() == text.text.data() + covered);
        covered += line.size();
        if (covered < text.text.size()) covered += text.text.compare(covered, 2, "\r\n") == 0 ? 2 : 1;
    }
    FUZZ_CHECK(covered == text.text.size());
    return 0;
}
