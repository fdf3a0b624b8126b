#pragma once
// The keys of a request, each written once: its spelling, the field its value is read as and the
// slot of the request it fills. The quick and the careful reader, the --channel option, the page's
// document, the setup file's writer and the messages that list the keys are all made from these
// two tables; a channel field's column of the channel table comes from its field.
//
// A new key: one row below. Another spelling of a channel field needs nothing else. A key of
// a new value needs its Field (setup_request.h: the enum, kFieldRules, FieldName and its message)
// and its member of Request first; without kQuick its lines go the careful way, so the quick
// reader and its calculation need no change. A channel key whose value is no number (the camera)
// has no slot: the readers read it themselves, and its lines go the careful way. A free text of
// setup files: one row of kEnvelopeKeys and its members in SetupFile and JsonEnvelope.
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "json_document.h"
#include "setup_file.h"
#include "setup_request.h"

namespace durnell_setup {

// Where a spelling of a key is used.
enum KeyUse : unsigned {
    kInLines = 1,    // batch lines read it
    kInFiles = 2,    // setup files read it
    kWritten = 4,    // of a channel field: files are written with it and messages list it
    kInOption = 8,   // of a channel field: --channel N:key=value takes it
    kQuick = 16,     // the quick reader takes it, and its calculation reads it
    kAddition = 32,  // beyond the original calculator's setup: read like the others, but not in the list an
                     // unknown key's message gives, so the original's answers stay byte for byte
    kInSetups = kInLines | kInFiles,
};

template <class Owner>
struct KeyRow {
    std::string_view key;
    Field field;
    std::optional<int> Owner::*slot;
    unsigned uses;
};

// The keys of a channel entry, found without regard to letter case.
inline constexpr KeyRow<ChannelSettings> kChannelKeyRows[] = {
    {"record", Field::Record, &ChannelSettings::record, kInSetups | kQuick | kWritten | kInOption},
    {"quality", Field::Quality, &ChannelSettings::quality, kInSetups | kQuick | kWritten | kInOption},
    {"resolution", Field::Resolution, &ChannelSettings::resolution, kInSetups | kQuick | kWritten | kInOption},
    {"frameRate", Field::FrameRate, &ChannelSettings::frameRate, kInSetups | kQuick | kWritten},
    {"frame-rate", Field::FrameRate, &ChannelSettings::frameRate, kInSetups | kQuick | kInOption},
    {"recordHours", Field::Hours, &ChannelSettings::recordHours, kInSetups | kQuick | kWritten},
    {"hours", Field::Hours, &ChannelSettings::recordHours, kInSetups | kQuick | kInOption},
    {"bitrate", Field::Bitrate, &ChannelSettings::bitrate, kInSetups | kQuick | kWritten | kInOption},
    // The camera the bitrate is estimated from (ChannelSettings::camera): written after the bitrate
    // by the setup file's writer, left out of the messages that list the keys of a channel entry.
    {"camera", Field::Camera, nullptr, kInSetups | kInOption | kAddition},
    // The channel's share of its hours recorded on motion (ChannelSettings::motion): written after
    // the camera, only below 100 %.
    {"motion", Field::Motion, &ChannelSettings::motion, kInSetups | kInOption | kAddition},
};

// The keys of a request, found as written, one a field. A target asks for a plan, and the ways to
// it, which no setup holds. A key without kQuick sends its line the careful way.
inline constexpr KeyRow<Request> kRequestKeyRows[] = {
    {"model", Field::Model, &Request::modelType, kInSetups | kQuick},
    {"standard", Field::Standard, &Request::videoStandard, kInSetups | kQuick},
    {"channels", Field::Channels, &Request::channelCount, kInSetups | kQuick},
    {"disks", Field::Disks, &Request::disks, kInSetups | kQuick},
    {"capacity", Field::Capacity, &Request::capacity, kInSetups | kQuick},
    {"targetDays", Field::TargetDays, &Request::targetDays, kInLines},
    {"targetHours", Field::TargetHours, &Request::targetHours, kInLines},
    {"array", Field::Array, &Request::arrayLevel, kInSetups | kAddition},
    {"spares", Field::Spares, &Request::spares, kInSetups | kAddition},
    {"ways", Field::Ways, &Request::ways, kInLines},
    {"bays", Field::Bays, &Request::bays, kInSetups | kAddition},
    {"maxDiskTB", Field::MaxDiskTB, &Request::maxDiskTB, kInSetups | kAddition},
    {"maxIncomingMbps", Field::MaxIncomingMbps, &Request::maxIncomingMbps, kInSetups | kAddition},
    {"measuredGB", Field::MeasuredGB, &Request::measuredGB, kInSetups | kAddition},
    {"measuredHours", Field::MeasuredHours, &Request::measuredHours, kInSetups | kAddition},
};
// The list of channel entries, beside the request's own keys.
inline constexpr std::string_view kChannelListKey = "channel";

// A setup file's own keys, beside the request's: checked by the file's reader, unknown to batch
// lines. text: the free text a key holds (written only when not empty, in this order); null for
// the file's format and version.
struct EnvelopeKey {
    std::string_view key;
    JsonEnvelope::Entry JsonEnvelope::*entry;
    std::string SetupFile::*text;
};
inline constexpr EnvelopeKey kEnvelopeKeys[] = {
    {"format", &JsonEnvelope::format, nullptr},         {"version", &JsonEnvelope::version, nullptr},
    {"site", &JsonEnvelope::site, &SetupFile::site},    {"customer", &JsonEnvelope::customer, &SetupFile::customer},
    {"notes", &JsonEnvelope::notes, &SetupFile::notes},
};
// The key of an entry, as files are written and messages name it.
constexpr std::string_view KeyOf(JsonEnvelope::Entry JsonEnvelope::*entry) {
    for (const EnvelopeKey& k : kEnvelopeKeys)
        if (k.entry == entry) return k.key;
    throw "an entry without a key";  // in a constant expression: does not compile
}
// The row of a setup file's own key; null for any other key.
const EnvelopeKey* EnvelopeKeyRow(std::string_view key);

// The channel fields are those of Field from Record on, in the order of the channel table's
// columns as the quick reader keeps them.
inline constexpr int kChannelFieldCount = 6;
constexpr int ChannelFieldIndex(Field field) { return static_cast<int>(field) - static_cast<int>(Field::Record); }
constexpr bool IsChannelField(Field field) {
    return ChannelFieldIndex(field) >= 0 && ChannelFieldIndex(field) < kChannelFieldCount;
}
constexpr Field ChannelFieldAt(int index) { return static_cast<Field>(static_cast<int>(Field::Record) + index); }

// The column of the channel table a channel field fills; null for the request's own fields.
constexpr ChannelConfig::Column ChannelConfig::*ColumnOf(Field field) {
    switch (field) {
        case Field::Record:
            return &ChannelConfig::record;
        case Field::Quality:
            return &ChannelConfig::quality;
        case Field::Resolution:
            return &ChannelConfig::resolution;
        case Field::FrameRate:
            return &ChannelConfig::frameRate;
        case Field::Hours:
            return &ChannelConfig::recordHours;
        case Field::Bitrate:
            return &ChannelConfig::bitrate;
        default:
            return nullptr;
    }
}

// The row of a field with one of the uses: the one spelling it has there.
template <class Owner, std::size_t N>
constexpr const KeyRow<Owner>& RowOf(const KeyRow<Owner> (&rows)[N], Field field, unsigned uses) {
    for (const KeyRow<Owner>& row : rows)
        if (row.field == field && (row.uses & uses)) return row;
    throw "a field without a key";  // in a constant expression: does not compile
}
// The camera's key, as files are written with it and messages name it, and the keys of its parts.
inline constexpr std::string_view kCameraKey = RowOf(kChannelKeyRows, Field::Camera, kInSetups).key;
inline constexpr std::string_view kCameraMegapixelsKey = "mp", kCameraCodecKey = "codec", kCameraSceneKey = "scene";
// The key files are written with for a field of a request or a channel.
constexpr std::string_view KeyOf(Field field) {
    if (IsChannelField(field)) return RowOf(kChannelKeyRows, field, kWritten).key;
    // A channel's addition (the camera, the motion share) has its one spelling among the channel keys.
    for (const KeyRow<ChannelSettings>& row : kChannelKeyRows)
        if (row.field == field) return row.key;
    return RowOf(kRequestKeyRows, field, kInSetups).key;
}

// The row of a channel key, without regard to case; null for a key no entry knows.
const KeyRow<ChannelSettings>* ChannelKeyRow(std::string_view key);
// The row of a request's key as a source reads it; null for any other key.
const KeyRow<Request>* RequestKeyRow(std::string_view key, JsonSource source);

// The spellings of a channel entry's keys of a use joined for a message ("record, quality, ...",
// each followed by suffix), and the keys of a setup in the order of the request, the channel list
// last ("model, standard, ..., channel").
std::string ChannelKeysText(unsigned use, std::string_view suffix = {});
std::string SetupKeysText();

// Keys sorted as a map holds them, each with its row (-1: the channel list), as the readers
// find them: known keys of an object take their places without a sort.
template <std::size_t N>
struct SortedKeys {
    std::array<std::string_view, N> keys{};
    std::array<int, N> rows{};
};

template <class Owner, std::size_t N>
constexpr std::size_t CountOf(const KeyRow<Owner> (&rows)[N], unsigned uses) {
    std::size_t n = 0;
    for (const KeyRow<Owner>& row : rows) n += (row.uses & uses) == uses ? 1 : 0;
    return n;
}

template <std::size_t N, class Owner, std::size_t M>
constexpr SortedKeys<N> SortKeys(const KeyRow<Owner> (&rows)[M], unsigned uses, bool withList) {
    SortedKeys<N> sorted;
    std::size_t n = 0;
    for (std::size_t r = 0; r < M; ++r)
        if ((rows[r].uses & uses) == uses) sorted.keys[n] = rows[r].key, sorted.rows[n++] = static_cast<int>(r);
    if (withList) sorted.keys[n] = kChannelListKey, sorted.rows[n++] = -1;
    for (std::size_t i = 1; i < n; ++i)
        for (std::size_t j = i; j > 0 && sorted.keys[j] < sorted.keys[j - 1]; --j) {
            std::swap(sorted.keys[j], sorted.keys[j - 1]);
            std::swap(sorted.rows[j], sorted.rows[j - 1]);
        }
    return sorted;
}

// A channel entry's keys, and a setup's (the keys batch lines and setup files share, with the
// channel list); of those, the ones the quick reader knows.
inline constexpr auto kChannelKeys = SortKeys<CountOf(kChannelKeyRows, kInSetups)>(kChannelKeyRows, kInSetups, false);
inline constexpr auto kQuickChannelKeyNames =
    SortKeys<CountOf(kChannelKeyRows, kInSetups | kQuick)>(kChannelKeyRows, kInSetups | kQuick, false);
inline constexpr auto kSetupKeys = SortKeys<CountOf(kRequestKeyRows, kInSetups) + 1>(kRequestKeyRows, kInSetups, true);
inline constexpr auto kQuickSetupKeys =
    SortKeys<CountOf(kRequestKeyRows, kInSetups | kQuick) + 1>(kRequestKeyRows, kInSetups | kQuick, true);

// The tables hold together: every channel field has one written spelling and one for the option,
// and all spellings of a field fill one slot.
constexpr bool KeyRowsHoldTogether() {
    for (int f = 0; f < kChannelFieldCount; ++f) {
        int written = 0, option = 0;
        for (const auto& row : kChannelKeyRows) {
            if (row.field != ChannelFieldAt(f)) continue;
            written += (row.uses & kWritten) ? 1 : 0;
            option += (row.uses & kInOption) ? 1 : 0;
            if (row.slot != RowOf(kChannelKeyRows, row.field, kWritten).slot) return false;
        }
        if (written != 1 || option != 1) return false;
    }
    // A channel key is a channel field's, which the quick reader takes, or an addition's, which only
    // the careful one reads: the camera (no slot: an object) or the motion share.
    for (const auto& row : kChannelKeyRows) {
        if (IsChannelField(row.field)) {
            if (!(row.uses & kQuick)) return false;
            continue;
        }
        if (row.uses & (kQuick | kWritten)) return false;
        if (row.field == Field::Camera ? row.slot != nullptr : (row.field != Field::Motion || !row.slot)) return false;
    }
    for (const auto& row : kRequestKeyRows)
        if (IsChannelField(row.field) || &RowOf(kRequestKeyRows, row.field, kInLines | kInFiles) != &row) return false;
    return true;
}
static_assert(KeyRowsHoldTogether());

}  // namespace durnell_setup
