#include "bitrate_table.h"
#include "channel_config.h"

namespace bitrate_data {
const int kQualityKeys[5] = {0, 1, 2, 3, 4};
const int kHdResolutionKeys[5] = {ResCif, ResD1, Res960H, Res720P, Res1080P};
const int kSdResolutionKeys[5] = {ResCif, Res2Cif, ResD1, Res960H, Res720P};

const float kHdKbps[5][5] = {
    {256, 460, 512, 2048, 4096},    {512, 921, 1024, 2304, 4608},   {768, 1382, 1536, 2560, 5120},
    {1024, 1843, 2048, 2816, 5632}, {1280, 2304, 2560, 3072, 6144},
};
const float kHdMbps[5][5] = {
    {0.5f, 0.9f, 1.0f, 3.0f, 6.0f},    {0.75f, 1.35f, 1.5f, 3.25f, 6.5f}, {1.0f, 1.8f, 2.0f, 3.5f, 7.0f},
    {1.25f, 2.25f, 2.5f, 3.75f, 7.5f}, {1.5f, 2.7f, 3.0f, 4.0f, 8.0f},
};
// 720P is present with 0: a 960H channel at 720P adds nothing, while 1080P has no key at all.
const float kSdKbps[5][5] = {
    {256, 384, 461, 512, 0},     {512, 768, 922, 1024, 0},    {768, 1152, 1382, 1536, 0},
    {1024, 1536, 1843, 2048, 0}, {1280, 1920, 2304, 2560, 0},
};
}  // namespace bitrate_data

BitrateTable HdBitrates;
BitrateTable SdBitrates;

void BitrateTable::Release() {
    ForEachUnlocked([](int, std::unique_ptr<InnerBitrateTable>& inner) { inner.reset(); });
    Clear();
}

namespace {
void Fill(BitrateTable& table, const int (&resolutionKeys)[5], const float (&values)[5][5]) {
    using namespace bitrate_data;
    for (int q = 0; q < 5; ++q) {
        auto inner = std::make_unique<InnerBitrateTable>();
        inner->CreateMutex();
        // The outer lock is released before the inner table is filled: never two locks at once.
        table.Insert(kQualityKeys[q], std::move(inner));
        InnerBitrateTable* held = nullptr;  // the table's own, should the key have been there already
        if (!table.Find(kQualityKeys[q], held) || !held) continue;
        for (int j = 0; j < 5; ++j) held->Insert(resolutionKeys[j], values[q][j]);
    }
}
}  // namespace

bool UsesKbpsHdTable(int modelType, int channelCount) { return modelType == ModelAhd720P || channelCount <= 4; }

void FillBitrateTables(BitrateTable& hd, BitrateTable& sd, int channelCount, int modelType) {
    using namespace bitrate_data;
    const auto& hdValues = UsesKbpsHdTable(modelType, channelCount) ? kHdKbps : kHdMbps;
    Fill(hd, kHdResolutionKeys, hdValues);
    Fill(sd, kSdResolutionKeys, kSdKbps);
}

void ReleaseBitrateTables(BitrateTable& hd, BitrateTable& sd) {
    hd.Release();
    sd.Release();
}

FlatBitrateTable::FlatBitrateTable(const BitrateTable& table) : table_(&table) {
    for (int q = 0; q < kQualities; ++q)
        for (int r = 0; r < kResolutions; ++r)
            present_[q * kResolutions + r] = FindInTable(q, r, values_[q * kResolutions + r]);
}

// Quality first, then resolution, as the walk over the table itself looks them up.
bool FlatBitrateTable::FindInTable(int quality, int resolution, float& v) const {
    const InnerBitrateTable* inner = nullptr;
    if (!table_->Find(quality, inner) || !inner) return false;
    return inner->Find(resolution, v);
}

void FillBitrateTables(int channelCount, int modelType) {
    FillBitrateTables(HdBitrates, SdBitrates, channelCount, modelType);
}
void ReleaseBitrateTables() { ReleaseBitrateTables(HdBitrates, SdBitrates); }
