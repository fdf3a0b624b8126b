#pragma once
// The names a field takes (NTSC, HD1080P, off...), each with its value: found exactly but for
// letter case without a loop that mispredicts, for the batch lines that give names in nearly
// every channel. ReadField (setup_request.h) trims white space around a name as well.
#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <span>
#include <stdexcept>
#include <string_view>

namespace durnell_setup {

struct Name {
    std::string_view text;
    int value;
};

// The names a field takes, without regard to case (the models' from the engine).
class Names {
public:
    Names() = default;
    Names(std::initializer_list<Name> names) {
        for (const Name& n : names) Add(n);
    }
    void Add(const Name& n) {
        names_[count_++] = n;
        for (Candidate& c : byLength_.at(n.text.size()))
            if (!c.id) {
                c = {FoldedPadded(Padded(n.text).data(), n.text.size()), n.value + 1};
                return;
            }
        throw std::logic_error("too many names of one length");
    }

    // The name the text is, exactly but for case: compared folded, 16 bytes at once, with the
    // names of its length, all of them, so no loop mispredicts where it stops. padded: 16 bytes
    // from the text may be read.
    bool Exact(std::string_view text, bool padded, int& value) const {
        if (text.empty() || text.size() > kMostBytes) return false;
        const Word folded =
            padded ? FoldedPadded(text.data(), text.size()) : FoldedPadded(Padded(text).data(), text.size());
        int found = 0;  // names differ: one matches at most
        for (const Candidate& c : byLength_[text.size()])
            found |= -static_cast<int>(((folded[0] ^ c.folded[0]) | (folded[1] ^ c.folded[1])) == 0) & c.id;
        value = found - 1;
        return found != 0;
    }

    std::span<const Name> All() const { return {names_, count_}; }

private:
    static constexpr std::size_t kMost = 8, kMostBytes = 16, kOfOneLength = 3;
    using Word = std::array<std::uint64_t, 2>;
    struct Candidate {
        Word folded{};
        int id = 0;  // the value + 1; 0 for none
    };

    static std::array<char, kMostBytes> Padded(std::string_view text) {
        std::array<char, kMostBytes> bytes{};
        std::memcpy(bytes.data(), text.data(), std::min(text.size(), kMostBytes));
        return bytes;
    }

    // ASCII capitals of a word to small letters, eight bytes at once; other bytes as they are.
    static std::uint64_t FoldWord(std::uint64_t w) {
        constexpr std::uint64_t kOnes = 0x0101010101010101ULL, kHighs = 0x8080808080808080ULL;
        const std::uint64_t low7 = w & ~kHighs;
        const std::uint64_t fromA = low7 + kOnes * (0x80 - 'A'), pastZ = low7 + kOnes * (0x80 - 'Z' - 1);
        const std::uint64_t capitals = fromA & ~pastZ & ~w & kHighs;
        return w | capitals >> 2;  // 0x80 >> 2: the bit between capital and small letter
    }

    // The first n bytes at p (16 readable), folded, the rest zero.
    static Word FoldedPadded(const char* p, std::size_t n) {
        Word w;
        std::memcpy(w.data(), p, sizeof w);
        const Word& keep = kKeep[n];
        return {FoldWord(w[0] & keep[0]), FoldWord(w[1] & keep[1])};
    }

    // The bits of the first n bytes of the two words, as memcpy lays them out on either byte order.
    static constexpr std::array<Word, kMostBytes + 1> kKeep = [] {
        std::array<Word, kMostBytes + 1> keep{};
        for (std::size_t n = 0; n <= kMostBytes; ++n)
            for (std::size_t i = 0; i < n; ++i) {
                const std::size_t shift = 8 * (std::endian::native == std::endian::little ? i % 8 : 7 - i % 8);
                keep[n][i / 8] |= std::uint64_t{0xFF} << shift;
            }
        return keep;
    }();

    Name names_[kMost]{};
    std::size_t count_ = 0;
    std::array<std::array<Candidate, kOfOneLength>, kMostBytes + 1> byLength_{};
};

}  // namespace durnell_setup
