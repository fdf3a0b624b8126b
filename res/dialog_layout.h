#pragma once
#include "resource_ids.h"

// Where each control of the calculator dialog stands, in client pixels. A list's height includes
// its dropped-down part.
struct ControlLayout {
    int id;
    int x, y, width, height;
    const char* textKey;  // language key of its text; nullptr when it has none
};

inline constexpr ControlLayout kDialogLayout[] = {
    {IDC_GROUP_SETUP, 10, 380, 350, 155, "CALCUL_COMMON_GROUP_SETUP"},
    {IDC_STATIC_VIDEOMODE, 15, 400, 155, 20, "CALCUL_COMMON_STATIC_VIDEOMODE"},
    {IDC_COMBO_VIDEOMODE, 195, 400, 150, 71, nullptr},
    {IDC_STATIC_MODELNO, 15, 425, 155, 20, "CALCUL_COMMON_STATIC_MODELNO"},
    {IDC_COMBO_MODEL, 195, 425, 150, 250, nullptr},
    {IDC_STATIC_CHANNEL, 15, 450, 155, 20, "CALCUL_LIST_HEADER_ROW1"},
    {IDC_COMBO_CHANNEL, 195, 450, 150, 225, nullptr},
    {IDC_STATIC_CAPACITY, 15, 475, 155, 20, "CALCUL_COMMON_STATIC_CAPACITY"},
    {IDC_EDIT_HDDCOUNT, 195, 475, 45, 20, nullptr},
    {IDC_EDIT_CAPACITY, 242, 475, 68, 20, nullptr},
    {IDC_STATIC_HDDGB, 310, 475, 40, 20, "CALCUL_COMMON_STATIC_HDDGB"},
    {IDC_STATIC_DAYHOUR, 15, 500, 155, 20, "CALCUL_COMMON_STATIC_DAYHOUR"},
    {IDC_EDIT_RESULT, 195, 500, 150, 20, nullptr},
    {IDC_BUTTON_CALCULATE, 373, 386, 90, 25, "CALCUL_COMMON_CAL_BUTTON"},
    {IDC_BUTTON_RESET, 373, 420, 90, 25, "CALCUL_COMMON_RESET_BUTTON"},
    {IDCANCEL, 373, 455, 90, 25, "CALCUL_COMMON_CLOSE_BUTTON"},
};

// Texts are set in this order at start-up.
inline constexpr int kTextOrder[] = {
    IDC_STATIC_VIDEOMODE, IDC_STATIC_MODELNO, IDC_STATIC_CAPACITY,  IDC_STATIC_DAYHOUR, IDC_GROUP_SETUP,
    IDC_STATIC_CHANNEL,   IDC_STATIC_HDDGB,   IDC_BUTTON_CALCULATE, IDC_BUTTON_RESET,   IDCANCEL};

// Keyboard order of the tab stops; the focus starts on the first.
inline constexpr int kTabOrder[] = {IDC_EDIT_CAPACITY, IDC_BUTTON_CALCULATE, IDC_BUTTON_RESET,
                                    IDCANCEL,          IDC_EDIT_RESULT,      IDC_COMBO_VIDEOMODE,
                                    IDC_COMBO_MODEL,   IDC_COMBO_CHANNEL,    IDC_EDIT_HDDCOUNT};

// The setup panel holding the channel table, and the original client area.
inline constexpr int kPanelX = 0, kPanelY = 0, kPanelWidth = 480, kPanelHeight = 374;
// 480 x 575 was the outer size on Windows, frame and caption included; this client area holds
// the same controls with the same margins. The menu bar stands above it, the status line (why a
// result is empty or no longer current) below it: the window is as much taller.
inline constexpr int kClientWidth = 480, kClientHeight = 545;
inline constexpr int kStatusLineHeight = 22;
// The disk array row between the client area and the status line: a fixed height, so the window's
// size stays known to whatever measures it.
inline constexpr int kArrayRowHeight = 32;
inline constexpr int kStatusLineMargin = 10;  // left and right, as the input frame stands

// Model types offered for each OEM mode, in list order; their names come from the engine.
inline constexpr int kOemAll[] = {0, 1, 2, 3, 4, 5, 6};
inline constexpr int kOemUniv[] = {2};
inline constexpr int kOemNvr[] = {3};
