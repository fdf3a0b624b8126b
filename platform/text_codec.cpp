/*
 * Converts 8-bit and UTF-16 bytes to UTF-8 for display. ToDisplayUtf8 passes valid UTF-8 through
 * and sends everything else to DecodeCodePage, which tries the given code page, then the default
 * one, and finally keeps just the ASCII bytes. A language file's code page follows from its name:
 * the path gives a language code and the code a row of kLanguageFacts. The only lasting state is
 * the ANSI code page and the set of names its pointer refers to.
 */
#include "text_codec.h"

#include "ascii.h"
#include "language_facts.h"

#include <iconv.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <mutex>
#include <set>

namespace {

// Of a text in no language of the table: English's.
constexpr const char* kDefaultCodePage = kLanguageFacts[0].codePage;
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// Expects a code point up to U+10FFFF that is no surrogate; Utf16ToUtf8 filters those out before
// calling. U+20AC takes the three-byte branch and becomes E2 82 AC.
void AppendUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Code page names are interned so that AnsiCodePage() can hand out stable pointers.
std::mutex codePageMutex;
// Atomic, so a reader on another thread sees either the old pointer or the new one; both stay
// valid because interned names are never removed.
std::atomic<const char*> ansiCodePage{kDefaultCodePage};

const char* Intern(std::string_view name) {
    static std::set<std::string, std::less<>> names;
    std::lock_guard<std::mutex> lock(codePageMutex);
    // Set nodes do not move when others are added, so the pointer outlives later insertions; a
    // name already present gives the same pointer again.
    return names.emplace(name).first->c_str();
}

// Decodes with iconv; false when iconv does not know the code page.
bool DecodeWith(std::string_view bytes, const char* codePage, std::string& out) {
    iconv_t cd = iconv_open("UTF-8", codePage);
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    out.clear();
    out.reserve(bytes.size() * 2);
    char buffer[4096];
    // Some converters (CP1255) hold a character back until they know it takes no accent:
    // flushing writes it out.
    const auto flush = [&] {
        char* outPtr = buffer;
        std::size_t outLeft = sizeof buffer;
        // A null input makes iconv write what it holds back and return to its initial state.
        iconv(cd, nullptr, nullptr, &outPtr, &outLeft);
        out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
    };
    // iconv's signature wants a non-const pointer, but it does not write to the input.
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    while (inLeft > 0) {
        char* outPtr = buffer;
        std::size_t outLeft = sizeof buffer;
        const std::size_t rc = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        // Saved at once, since the append below may allocate and change errno.
        const int error = errno;
        out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
        // E2BIG only means that the buffer is full: its content is already appended and the next
        // round goes on with the remaining input.
        if (rc != static_cast<std::size_t>(-1) || error == E2BIG) continue;
        // A character held back belongs before the bad byte, so it must come out ahead of the
        // replacement mark.
        flush();
        out += kReplacement;
        if (error != EILSEQ) {
            inLeft = 0;  // an incomplete sequence at the end, or an unexpected failure
            break;
        }
        // Skip one byte so that every round makes progress.
        ++in;
        --inLeft;
    }
    flush();
    iconv_close(cd);
    return true;
}

}  // namespace

// The index i must lie inside the text. For E2 82 at the end of the text the result is 2 and
// incomplete; for E0 80 it is 1, because after E0 the second byte must be at least A0.
std::size_t Utf8SequenceAt(std::string_view text, std::size_t i, bool& complete) {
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
        // Only the second byte has the narrowed range; later ones are plain continuation bytes.
        if (n == 1 ? (c < low || c > high) : (c < 0x80 || c > 0xBF)) break;
    }
    complete = n == length;
    return n;
}

bool IsValidUtf8(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        // ASCII is stepped over here because Utf8SequenceAt accepts no lead byte below 0x80 and
        // would report it as invalid.
        if (static_cast<unsigned char>(bytes[i]) < 0x80) {
            ++i;
            continue;
        }
        bool complete = false;
        const std::size_t n = Utf8SequenceAt(bytes, i, complete);
        if (!complete) return false;
        i += n;
    }
    return true;
}

const char* CodePageForLanguage(std::string_view languageCode) {
    const int index = LanguageIndexOfCodeName(languageCode);
    return index < 0 ? kDefaultCodePage : kLanguageFacts[index].codePage;
}

std::string LanguageCodeOfPath(std::string_view path) {
    constexpr std::string_view kSuffix = "_lang_calculator.ini";
    const std::size_t slash = path.find_last_of("/\\");
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    // At least one character must stand before the suffix, so a file named just
    // "_lang_calculator.ini" has no language code.
    if (name.size() <= kSuffix.size() || !EqualsNoCase(name.substr(name.size() - kSuffix.size()), kSuffix)) return {};
    return AsciiLowerCopy(name.substr(0, name.size() - kSuffix.size()));
}

void SetAnsiCodePage(const char* codePage) {
    // The name is copied into the interned set, so the caller's string need not live on.
    ansiCodePage = (codePage == nullptr || *codePage == '\0') ? kDefaultCodePage : Intern(codePage);
}

const char* AnsiCodePage() { return ansiCodePage; }

std::string ToDisplayUtf8(std::string_view bytes) { return ToDisplayUtf8(bytes, AnsiCodePage()); }

std::string ToDisplayUtf8(std::string_view bytes, const char* codePage) {
    // The check comes before any decoding, so bytes that fit both readings count as UTF-8: C3 A9
    // shows as one accented letter, not as the two characters of CP1252.
    if (IsValidUtf8(bytes)) return std::string(bytes);
    return DecodeCodePage(bytes, codePage);
}

const char* CodePageOfLanguageFile(std::string_view path) {
    const std::string code = LanguageCodeOfPath(path);
    return code.empty() ? AnsiCodePage() : CodePageForLanguage(code);
}

std::string DecodeCodePage(std::string_view bytes, const char* codePage) {
    std::string out;
    if (codePage != nullptr && DecodeWith(bytes, codePage, out)) return out;
    // Also reached when no code page was given. DecodeWith fails only for an unknown converter;
    // bad bytes inside the text still count as success.
    if (DecodeWith(bytes, kDefaultCodePage, out)) return out;
    // No converter at all: keep ASCII, mark the rest.
    out.clear();
    for (char c : bytes) {
        if (static_cast<unsigned char>(c) < 0x80)
            out += c;
        else
            out += kReplacement;
    }
    return out;
}

std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian) {
    std::string out;
    out.reserve(bytes.size());
    const auto unit = [&](std::size_t i) {
        const auto first = static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i]));
        const auto second = static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i + 1]));
        return bigEndian ? first << 8 | second : second << 8 | first;
    };
    std::size_t i = 0;
    for (; i + 1 < bytes.size(); i += 2) {
        const std::uint32_t u = unit(i);
        // A high surrogate needs two more bytes for its partner. Without a low one behind it, only
        // the high one is replaced and the next unit is read on its own.
        if (u >= 0xD800 && u <= 0xDBFF && i + 3 < bytes.size()) {
            const std::uint32_t low = unit(i + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600. The extra step below,
                // with the loop's own, passes all four bytes.
                AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
                i += 2;
                continue;
            }
        }
        if (u >= 0xD800 && u <= 0xDFFF)
            out += kReplacement;
        else
            AppendUtf8(out, u);
    }
    if (i < bytes.size()) out += kReplacement;
    return out;
}
