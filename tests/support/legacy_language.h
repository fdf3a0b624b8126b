#pragma once
#include <string>

// Language files as Windows wrote them for the original program, in their code pages. Some of
// their characters are byte pairs that are valid UTF-8 on their own (책 C3 A5 is "å", 창 C3 A2 is
// "â", ﾄｷ C4 B7 is "ķ"); the rest of each file is not UTF-8, so the file as a whole is not.

// Korean, code page 949: 9 days 3 hours read "9책 3창", the Calculate button "계산".
inline const std::string kKoreanCp949File =
    "[CALCULATOR_DLG]\r\n"
    "CALCUL_COMMON_CAL_BUTTON=\xB0\xE8\xBB\xEA\r\n"
    "CALCUL_COMMON_DATA_DAYS=\"%d\xC3\xA5 \"\r\n"
    "CALCUL_COMMON_DATA_HOURS=%d\xC3\xA2\r\n"
    "CALCUL_COMMON_DATA_VH=\xC3\xA4\xC5\xB0\r\n";                                    // 채키
inline const std::string kKoreanNineDaysThreeHours = "9\xEC\xB1\x85 3\xEC\xB0\xBD";  // 9책 3창
inline const std::string kKoreanCalculate = "\xEA\xB3\x84\xEC\x82\xB0";              // 계산

// Japanese, code page 932 with half-width katakana: "9ﾆﾁ 3ﾄｷ", the Calculate button "ｹｲｻﾝ".
inline const std::string kJapaneseCp932File =
    "[CALCULATOR_DLG]\r\n"
    "CALCUL_COMMON_CAL_BUTTON=\xB9\xB2\xBB\xDD\r\n"
    "CALCUL_COMMON_DATA_DAYS=\"%d\xC6\xC1 \"\r\n"
    "CALCUL_COMMON_DATA_HOURS=%d\xC4\xB7\r\n";
inline const std::string kJapaneseNineDaysThreeHours = "9\xEF\xBE\x86\xEF\xBE\x81 3\xEF\xBE\x84\xEF\xBD\xB7";
inline const std::string kJapaneseCalculate = "\xEF\xBD\xB9\xEF\xBD\xB2\xEF\xBD\xBB\xEF\xBE\x9D";
