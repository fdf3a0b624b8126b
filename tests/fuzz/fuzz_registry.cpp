// The registry-file reader over any file content: Open, ReadDWORD and Close keep their promises.
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "fuzz_file.h"
#include "language_select.h"
#include "registry.h"

namespace {

// The first key section of the content below the machine root, so the fuzzer reaches open keys.
std::string FirstSubkey(std::string_view text) {
    const std::size_t a = text.find("MACHINE\\");
    if (a == std::string_view::npos) return {};
    const std::size_t b = text.find(']', a);
    return std::string(text.substr(a + 8, b == std::string_view::npos ? std::string_view::npos : b - a - 8));
}

std::string FirstValueName(std::string_view text) {
    const std::size_t a = text.find('"');
    if (a == std::string_view::npos) return {};
    const std::size_t b = text.find('"', a + 1);
    return std::string(text.substr(a + 1, b == std::string_view::npos ? std::string_view::npos : b - a - 1));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const FuzzFile file(".reg");
    if (size < 1) return 0;
    const unsigned choice = data[0] % 4;
    file.Write(data + 1, size - 1);
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

    const std::string subkey = choice & 1 ? FirstSubkey(text) : std::string(kLanguageRegistryKey);
    const std::string name = choice & 2 ? FirstValueName(text) : std::string(kLanguageIndexValue);

    CRegKeyEx key(file.path());
    std::uint32_t out = 0xDEADBEEF;
    FUZZ_CHECK(!key.ReadDWORD(name, out) && out == 0xDEADBEEF);
    const bool opened = key.Open(subkey, RegRoot::LocalMachine);
    FUZZ_CHECK(key.IsOpen() == opened);
    const bool read = key.ReadDWORD(name, out);
    FUZZ_CHECK(opened || !read);
    if (!read) FUZZ_CHECK(out == 0xDEADBEEF);
    // A second open of the same key reads the same.
    if (opened) {
        std::uint32_t again = 0xDEADBEEF;
        FUZZ_CHECK(key.Open(subkey, RegRoot::LocalMachine));
        FUZZ_CHECK(key.ReadDWORD(name, again) == read && (!read || again == out));
    }
    FUZZ_CHECK(key.Close() == opened);
    FUZZ_CHECK(!key.Close() && !key.IsOpen());
    return 0;
}
