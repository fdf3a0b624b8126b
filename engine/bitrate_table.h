#pragma once
#include <memory>
#include "locked_map.h"

// Resolution code -> bitrate (kbit/s, or Mbit/s in the scaled HD set).
using InnerBitrateTable = LockedMap<int, float>;

// Quality code -> inner table; owns its inner tables.
class BitrateTable : public LockedMap<int, std::unique_ptr<InnerBitrateTable>> {
public:
    BitrateTable() { CreateMutex(); }
    ~BitrateTable() override { Release(); }

    // Destroys every inner table, then clears the map.
    void Release();
};

extern BitrateTable HdBitrates;
extern BitrateTable SdBitrates;

// Whether the HD table holds kbit/s (read as they are) rather than Mbit/s (read by the scaled
// 8/16-channel HD total, its only reader): AHD_720P and recorders of up to four channels.
bool UsesKbpsHdTable(int modelType, int channelCount);

// Builds the inner tables of both tables from the constant data; the tables are empty before.
void FillBitrateTables(BitrateTable& hd, BitrateTable& sd, int channelCount, int modelType);
void ReleaseBitrateTables(BitrateTable& hd, BitrateTable& sd);

// A filled table copied into a plain array, for a run that prices many setups with the same
// tables: the same values and the same missing keys, read without locks or tree walks. A key
// beyond the array is looked up in the table itself, which must outlive this and stay as it is.
class FlatBitrateTable {
public:
    explicit FlatBitrateTable(const BitrateTable& table);
    bool Find(int quality, int resolution, float& v) const {
        if (quality < 0 || quality >= kQualities || resolution < 0 || resolution >= kResolutions)
            return FindInTable(quality, resolution, v);
        const int k = quality * kResolutions + resolution;
        v = values_[k];
        return present_[k];
    }

private:
    static constexpr int kQualities = 5;
    static constexpr int kResolutions = 25;  // codes 0..24 (1080P)
    bool FindInTable(int quality, int resolution, float& v) const;

    const BitrateTable* table_;
    float values_[kQualities * kResolutions]{};
    bool present_[kQualities * kResolutions]{};
};

// The same on the two global tables.
void FillBitrateTables(int channelCount, int modelType);
void ReleaseBitrateTables();

namespace bitrate_data {
extern const int kQualityKeys[5];
extern const int kHdResolutionKeys[5];
extern const int kSdResolutionKeys[5];
extern const float kHdKbps[5][5];
extern const float kHdMbps[5][5];
extern const float kSdKbps[5][5];
}  // namespace bitrate_data
