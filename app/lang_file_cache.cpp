#include "lang_file_cache.h"

#include <utility>

#include "profile.h"
#include "text_codec.h"

namespace {

// The program asks a few dozen keys; a caller asking endless new ones only costs re-reading.
constexpr std::size_t kMaxRemembered = 4096;

}  // namespace

void LangFileCache::Refresh(const std::string& path) {
    FileIdentity now;
    if (!CurrentFileIdentity(path, now)) {
        // Nothing readable there (missing, a folder, a device): nothing to keep.
        known_ = false;
        file_.reset();
        found_.clear();
        return;
    }
    const char* codePage = CodePageOfLanguageFile(path);
    if (known_ && path == path_ && now == identity_ && codePage == codePage_) return;
    path_ = path;
    codePage_ = codePage;
    found_.clear();
    FileRead read = ReadFileBytes(path);
    // A file refused once is not read (nor reported) again until it changes.
    identity_ = read.ok() ? read.identity : now;
    known_ = true;
    if (read.ok())
        file_ = DecodeTextFile(std::move(read.bytes));
    else
        file_.reset();
}

std::optional<std::string> LangFileCache::Find(const std::string& path, const std::string& section,
                                               const std::string& key) {
    Refresh(path);
    if (!file_) return std::nullopt;
    std::string memoKey = section;
    memoKey += '\0';
    memoKey += key;
    if (const auto it = found_.find(memoKey); it != found_.end()) return it->second;
    std::optional<std::string> value = FindProfileValue(file_->text, file_->utf8, section, key);
    if (value && !file_->utf8) value = DecodeCodePage(*value, codePage_);
    if (found_.size() >= kMaxRemembered) found_.clear();
    found_.emplace(std::move(memoKey), value);
    return value;
}
