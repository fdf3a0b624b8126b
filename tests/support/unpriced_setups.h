#pragma once
// Setups with recording channels whose quality and resolution have no bitrate for the model (2CIF
// on an HD model), shared by the command-line, report and window tests so that every door shows
// the same figures for them: the priced channels their own, the unpriced ones none, no total.
#include <array>
#include <cstdint>
#include <string>

#include "channel_config.h"

struct UnpricedSetup {
    const char* name;
    int model, channels;
    std::array<int, 3> unpriced;  // channel numbers set to 2CIF; 0 ends the list
    int off;                      // a channel switched off, 0 for none
    std::int64_t disks, capacity;

    bool Unpriced(int channel) const {
        for (int n : unpriced)
            if (n == channel) return true;
        return false;
    }
    // The setup's channels, and the same with the unpriced channels switched off: each priced
    // channel's figures are those it has there.
    ChannelConfig Channels() const { return Make(false); }
    ChannelConfig WithoutUnpriced() const { return Make(true); }
    // The same as durnell-cli options.
    std::string CliArgs() const {
        std::string args = std::string("--model ") + ModelTypeName(model) + " --channels " + std::to_string(channels) +
                           " --disks " + std::to_string(disks) + " --capacity " + std::to_string(capacity);
        for (int n : unpriced)
            if (n) args += " --channel " + std::to_string(n) + ":resolution=2CIF";
        if (off) args += " --channel " + std::to_string(off) + ":record=off";
        return args;
    }

private:
    ChannelConfig Make(bool switchOff) const {
        ChannelConfig c = RebuiltChannelConfig(StandardNtsc, model, channels);
        for (int n : unpriced) {
            if (!n) continue;
            c.resolution[n - 1] = Res2Cif;
            if (switchOff) c.record[n - 1] = 0;
        }
        if (off) c.record[off - 1] = 0;
        return c;
    }
};

inline const UnpricedSetup kUnpricedSetups[] = {
    {"TVI 4ch, channel 2 at 2CIF", ModelTvi, 4, {2, 0, 0}, 0, 1, 1000},
    {"HD-SDI 16ch, channels 1 and 16 at 2CIF, channel 5 off", ModelHdSdi, 16, {1, 16, 0}, 5, 2, 4000},
    {"AHD_720P 8ch, the last channel at 2CIF", ModelAhd720P, 8, {8, 0, 0}, 0, 1, 2000},
};
