/*
 * Decodes a file's bytes into 8-bit text and walks through text line by line. A byte-order mark
 * settles the encoding; without one the bytes are kept and merely tested for UTF-8.
 */
#include "text_file.h"

#include <utility>

#include "text_codec.h"

TextFile DecodeTextFile(std::string bytes) {
    TextFile file;
    const std::string_view view(bytes);
    if (view.starts_with("\xFF\xFE")) {
        file.text = Utf16ToUtf8(view.substr(2), false);
        file.utf8 = true;
    } else if (view.starts_with("\xFE\xFF")) {
        file.text = Utf16ToUtf8(view.substr(2), true);
        file.utf8 = true;
    } else if (view.starts_with("\xEF\xBB\xBF")) {
        bytes.erase(0, 3);
        file.text = std::move(bytes);
        file.utf8 = true;
    } else {
        // Tested before the move, because view refers to the storage of bytes.
        file.utf8 = IsValidUtf8(view);
        file.text = std::move(bytes);
    }
    return file;
}

std::optional<TextFile> ReadTextFile(const std::string& path) {
    FileRead read = ReadFileBytes(path);
    if (!read.ok()) return std::nullopt;
    TextFile file = DecodeTextFile(std::move(read.bytes));
    file.identity = read.identity;
    return file;
}

bool LineCursor::Next(std::string_view& line) {
    if (pos_ >= text_.size()) return false;
    std::size_t end = text_.find_first_of("\r\n", pos_);
    if (end == std::string_view::npos) end = text_.size();
    // The line points into the text, which must outlive it. A final line end adds no empty line,
    // while "a\n\nb" gives "a", "" and "b".
    line = text_.substr(pos_, end - pos_);
    if (end + 1 < text_.size() && text_[end] == '\r' && text_[end + 1] == '\n') ++end;
    pos_ = end + 1;
    return true;
}
