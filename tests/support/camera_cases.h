#pragma once
// The cameras every door is checked with: the same camera gives the same bitrate through the
// command line, batch lines, setup files, the window's dialog, the report and the page. Each is an
// NVR setup of 4 channels on one disk of kCameraCaseCapacity GB, the camera on every channel.
#include "channel_config.h"

struct CameraCase {
    const char* name;
    int standard;
    int megapixels;
    const char* codec;  // as a person may type it: any letter case
    const char* scene;
    int kbps;          // the bitrate the channel gets
    const char* note;  // the over-limit note, or ""
    const char* result;
};

inline constexpr int kCameraCaseCapacity = 1000;

inline constexpr CameraCase kCameraCases[] = {
    {"4 MP H.265 normal, NTSC: 4247", StandardNtsc, 4, "h265", "normal", 4247, "", "5 days 3 hours"},
    {"4 MP H.265 normal, PAL: 3539", StandardPal, 4, "h265", "normal", 3539, "", "6 days 4 hours"},
    {"8 MP H.264 normal, NTSC: over the limit, 8192", StandardNtsc, 8, "h264", "normal", 8192,
     "this camera needs about 15,900 kbit/s; the recorder's limit is 8192", "2 days 16 hours"},
    {"1 MP H.265+ quiet, PAL: raised to 500", StandardPal, 1, "h265+", "quiet", 500, "", "43 days 17 hours"},
    {"2 MP H.264+ busy, NTSC, names in capitals: 3981", StandardNtsc, 2, "H264+", "BUSY", 3981, "", "5 days 11 hours"},
};
