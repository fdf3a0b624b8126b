#pragma once
// The values the command line's options take, as its help lists them and as its completion file
// and manual must: each list made from the table that owns the values (the engine's model names,
// frame-rate menus, array levels and cameras; the setup's field names and keys; the languages').
// What a caller may rely on: a new row in one of those tables shows here, in the table's order.
#include <string>
#include <string_view>
#include <vector>

namespace durnell_cli {

using Values = std::vector<std::string>;

Values ModelNames();         // "960H" ... "AHD_720P", the first the default
Values StandardNames();      // NTSC, PAL
Values ChannelCountNames();  // 4, 8, 16
Values ArrayLevelNames();    // none, raid0, ...
Values RecordNames();        // on, off: the two a channel is switched with
Values QualityNames();       // VL ... VH
Values ResolutionNames();    // one name a resolution: CIF ... 1080P
Values ResolutionAliases();  // the other names: HD720P, HD1080P
Values ResolutionCodes();    // the numbers that stand for them: 1, 2, 3, 4, 10, 24
Values FrameRateNames();     // off, then every rate a menu of either standard lets a person choose
Values CameraMegapixels();   // 1 ... 12
Values CameraCodecNames();   // h264 ...
Values CameraSceneNames();   // quiet, normal, busy
Values ChannelOptionKeys();  // the keys --channel N:key=value takes
Values LanguageCodes();      // eng, kor, ...: in the order of the language index

// "a|b|c"
std::string Joined(const Values& values, std::string_view separator = "|");
// "a, b, c or d"
std::string Listed(const Values& values, std::string_view last = " or ");
// The highest index of a list: "0-6" for the seven model types.
std::string IndexRange(const Values& values);

}  // namespace durnell_cli
