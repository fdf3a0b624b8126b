/*
 * Gives fuzz targets a real path to read from, with the current input as the file's whole content
 * after each Write.
 */
#pragma once
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

// One file per fuzzing process, made once and rewritten with every input; removed at exit.
class FuzzFile {
public:
    explicit FuzzFile(const char* suffix) {
        const char* tmp = getenv("TMPDIR");
        std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/durnell-fuzz-XXXXXX";
        pattern += suffix;
        // mkstemps replaces the X's in place and needs the suffix length to find them before it.
        const int fd = mkstemps(pattern.data(), static_cast<int>(std::string(suffix).size()));
        if (fd < 0) {
            perror("mkstemps");
            abort();
        }
        close(fd);
        path_ = pattern;
    }
    ~FuzzFile() { unlink(path_.c_str()); }

    void Write(const std::uint8_t* data, std::size_t size) const {
        // O_TRUNC drops the previous input, whose tail would otherwise remain behind a shorter
        // one.
        const int fd = open(path_.c_str(), O_WRONLY | O_TRUNC);
        if (fd < 0) abort();
        for (std::size_t done = 0; done < size;) {
            // write may take fewer bytes than asked.
            const ssize_t n = write(fd, data + done, size - done);
            if (n <= 0) abort();
            done += static_cast<std::size_t>(n);
        }
        close(fd);
    }

    const std::string& path() const { return path_; }

private:
    std::string path_;
};
