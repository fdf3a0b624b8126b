#pragma once
// A few known JSON keys, found in the text as written: by a hash of their first four bytes, then
// compared whole with their closing quote, 16 bytes at once. No length to find first and no chain
// of branches, which would mispredict on the random order of a batch's fields.
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace durnell_setup {

template <std::size_t N>
class KeyTable {
public:
    static constexpr std::size_t kMostBytes = 15;  // and the closing quote: 16

    // Keys that share their first four bytes share a slot, two at most. A set of keys no
    // multiplier spreads fails to compile.
    constexpr explicit KeyTable(const std::array<std::string_view, N>& keys) {
        for (const std::uint32_t multiplier : kMultipliers) {
            multiplier_ = multiplier;
            slots_ = {};
            bool spread = true;
            for (std::size_t k = 0; k < N && spread; ++k) {
                if (keys[k].size() < 3 || keys[k].size() > kMostBytes) throw "a key the table cannot compare";
                Slot& slot = slots_[SlotOf(Prefix(keys[k]))];
                spread = slot.count < 2;
                if (spread) slot.keys[slot.count++] = PatternOf(keys[k], static_cast<int>(k));
            }
            if (spread) return;
        }
        throw "no multiplier spreads these keys";
    }

    // The index of the key whose text starts at raw (just after its opening quote), or -1. Reads
    // 16 bytes from raw, whatever their length: the caller's text has room after it.
    int Find(const char* raw) const {
        std::uint32_t prefix;
        std::uint64_t low, high;
        std::memcpy(&prefix, raw, sizeof prefix);
        std::memcpy(&low, raw, sizeof low);
        std::memcpy(&high, raw + 8, sizeof high);
        const Slot& slot = slots_[SlotOf(prefix)];
        // Both patterns, without a branch: at most one key matches, and an empty pattern, which
        // matches all, adds nothing.
        int found = 0;
        for (const Pattern& p : slot.keys) {
            const bool match = ((low & p.mask[0]) == p.bytes[0]) & ((high & p.mask[1]) == p.bytes[1]);
            found |= -static_cast<int>(match) & p.id;
        }
        return found - 1;
    }

private:
    static constexpr std::uint32_t kMultipliers[] = {0x9E3779B1u, 0xC2B2AE35u, 0x165667B1u, 0x85EBCA6Bu,
                                                     0x27D4EB2Fu, 0x01000193u, 0xCC9E2D51u, 0x1B873593u};
    static constexpr int kSlotBits = 4;

    struct Pattern {
        std::uint64_t bytes[2]{}, mask[2]{};  // the key and its closing quote, in the order of memory
        int id = 0;                           // the key's index + 1; 0 for none
    };
    struct Slot {
        Pattern keys[2];
        int count = 0;
    };

    // Byte i of a word as memcpy lays it out from memory.
    static constexpr int ShiftOf(std::size_t i, std::size_t bytes) {
        return static_cast<int>(8 * (std::endian::native == std::endian::little ? i : bytes - 1 - i));
    }

    static constexpr std::uint32_t Prefix(std::string_view key) {
        std::uint32_t word = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            const unsigned char c = i < key.size() ? static_cast<unsigned char>(key[i]) : '"';  // 3 bytes: the quote
            word |= static_cast<std::uint32_t>(c) << ShiftOf(i, 4);
        }
        return word;
    }

    static constexpr Pattern PatternOf(std::string_view key, int index) {
        Pattern p;
        p.id = index + 1;
        for (std::size_t i = 0; i <= key.size(); ++i) {
            const unsigned char c = i < key.size() ? static_cast<unsigned char>(key[i]) : '"';
            p.bytes[i / 8] |= static_cast<std::uint64_t>(c) << ShiftOf(i % 8, 8);
            p.mask[i / 8] |= std::uint64_t{0xFF} << ShiftOf(i % 8, 8);
        }
        return p;
    }

    constexpr std::size_t SlotOf(std::uint32_t prefix) const {
        return static_cast<std::uint32_t>(prefix * multiplier_) >> (32 - kSlotBits);
    }

    std::uint32_t multiplier_ = 0;
    std::array<Slot, std::size_t{1} << kSlotBits> slots_{};
};

}  // namespace durnell_setup
