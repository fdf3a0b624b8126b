/*
 * Pairs each input line with the JSON text expected back, as constant data that runs no code. The
 * rows go from plain results through an array rule and targets to malformed input. Their answers
 * take three shapes: a calculation with text, days, hours and reason; a plan with its target,
 * plans and reason, plus ways when asked for; or a lone error. A line that is readable but breaks
 * an array rule keeps the calculation shape, with nulls and a reason.
 */
#pragma once
// Batch lines and the answer every door gives them (durnell-cli --batch, the page's
// durnell.answer), in the English file's words and over no options: one table for the model, the
// command line and the page. A NUL or half of a surrogate pair is written as a JSON escape.
struct BatchCase {
    const char* name;
    // Ends at the first real NUL byte, so a NUL under test has to stay escaped here.
    const char* line;
    // Compact JSON with its keys in a set order, so a plain text comparison notices a moved key or
    // an added space.
    const char* answer;
};

inline constexpr BatchCase kBatchCases[] = {
    {"a result", R"x({"capacity": 500})x", R"x({"text":"9 days 3 hours","days":9,"hours":3,"reason":null})x"},
    {"whole days: no space after them", R"x({"model": "HD-SDI", "channels": 16, "capacity": 2843})x",
     R"x({"text":"3 days","days":3,"hours":0,"reason":null})x"},
    {"a blank line", " \t ", R"x({"error":"the line is empty"})x"},
    {"no JSON", R"x({"capacity": 500)x", R"x({"error":"the line is not valid JSON"})x"},
    {"an array's rule", R"x({"model": "TVI", "channels": 16, "disks": 3, "capacity": 8000, "array": "raid6"})x",
     R"x({"text":"","days":null,"hours":null,"reason":"RAID 6 needs at least 4 data disks"})x"},
    {"a target", R"x({"model": "TVI", "channels": 16, "disks": 2, "capacity": 4000, "targetDays": 30})x",
     R"x({"targetDays":30,"targetHours":0,"plans":[{"capacity":4000,"disks":7,"days":30,"hours":4}],"reason":null})x"},
    {"a target's ways",
     R"x({"model": "TVI", "channels": 16, "disks": 2, "capacity": 4000, "targetDays": 30, "ways": true})x",
     R"x({"targetDays":30,"targetHours":0,"plans":[{"capacity":4000,"disks":7,"days":30,"hours":4}],"reason":null,)x"
     R"x("ways":[{"change":"disks","value":7,"days":30,"hours":4,"reason":null},)x"
     R"x({"change":"capacity","value":14000,"days":30,"hours":12,"reason":null},)x"
     R"x({"change":"frameRate","value":5,"days":32,"hours":1,"reason":null},)x"
     R"x({"change":"quality","value":"VL","days":11,"hours":11,"reason":"even at quality VL the disks hold 11 days 11 hours"},)x"
     R"x({"change":"hours","value":6,"days":34,"hours":11,"reason":null},)x"
     R"x({"change":"bitrate","value":null,"days":null,"hours":null,"reason":"only NVR channels have a bitrate"}]})x"},
    {"ways without a target", R"x({"capacity": 500, "ways": true})x",
     R"x({"error":"the ways to a target need a target (target days or target hours)"})x"},
    {"a NUL in the model", R"x({"model": "NVR\u0000 more", "capacity": 500})x",
     R"x({"error":"model \"NVR\u0000 more\" is not valid (expected 960H, HD-SDI, HD-SDI UNIV, NVR, TVI, CVI, AHD_720P or 0 to 6)"})x"},
    {"a NUL in a key", R"x({"capacity\u0000x": 500})x",
     R"x({"error":"unknown field \"capacity\u0000x\" (expected model, standard, channels, disks, capacity, channel)"})x"},
    {"a NUL in the array", R"x({"capacity": 500, "array": "raid5\u0000x"})x",
     R"x({"error":"disk array \"raid5\u0000x\" is not valid (expected none, raid0, raid1, raid5, raid6 or raid10)"})x"},
    {"a NUL in a quality", R"x({"capacity": 500, "channel": [{"quality": "L\u0000junk"}]})x",
     R"x({"error":"channel 1: quality \"L\u0000junk\" is not valid (expected VL, L, M, H, VH or 0 to 4)"})x"},
    {"a NUL in a codec",
     R"x({"model": "NVR", "capacity": 500, "channel": [{"camera": {"mp": 4, "codec": "h265\u0000x", "scene": "normal"}}]})x",
     R"x({"error":"channel 1: camera codec \"h265\u0000x\" is not valid (expected h264, h265, h264+ or h265+)"})x"},
    {"a NUL after a number", R"x({"capacity": "500\u0000"})x",
     R"x({"error":"disk capacity \"500\u0000\" is not valid (expected a whole number from 1 to 2147483647)"})x"},
    {"half a surrogate pair", R"x({"model": "x\ud800y", "capacity": 500})x",
     R"x({"error":"the line is not valid JSON"})x"},
    {"half a surrogate pair in an unknown key's value", R"x({"capacity": 500, "zzz": {"a": "x\udc00"}})x",
     R"x({"error":"the line is not valid JSON"})x"},
};
