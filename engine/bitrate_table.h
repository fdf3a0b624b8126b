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
