#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "file_read.h"

// A text file as the program keeps it: 8-bit text, with the encoding decided once for the whole
// file. Files may be UTF-8 with or without a byte-order mark, UTF-16LE or UTF-16BE with their
// mark as Windows tools write them, or 8-bit text in a Windows code page.
struct TextFile {
    std::string text;       // the UTF-8 mark dropped, UTF-16 turned into UTF-8
    bool utf8 = false;      // a byte-order mark said so, or the whole file is valid UTF-8
    FileIdentity identity;  // of the file as it was read
};

// The file read through ReadFileBytes (bounded, never blocking); nullopt when it is missing or
// unreadable.
std::optional<TextFile> ReadTextFile(const std::string& path);

// The same for bytes already read.
TextFile DecodeTextFile(std::string bytes);

// The lines of a text one by one, without an index of them; lines end at LF, CR or CR LF.
class LineCursor {
public:
    explicit LineCursor(std::string_view text) : text_(text) {}
    // The next line; false at the end of the text.
    bool Next(std::string_view& line);

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};
