#pragma once
// The popup menus of the channel table and their command identifiers. Each menu holds one popup
// whose items are listed top to bottom with the label stored here; an item whose stored label is
// empty is a separator line unless it gets a label when the menu is shown.
#include <array>
#include <span>

// Menu resources
inline constexpr int IDR_MENU_ONOFF = 130;
inline constexpr int IDR_MENU_NTSC_RATE = 133;
inline constexpr int IDR_MENU_PAL_RATE = 134;
inline constexpr int IDR_MENU_QUALITY = 136;
inline constexpr int IDR_MENU_RES_HD = 137;
inline constexpr int IDR_MENU_RES = 140;
inline constexpr int IDR_MENU_RES_UNIV = 141;
inline constexpr int IDR_MENU_RES_AHD = 142;

// Recording switch
inline constexpr int ID_RECORD_ON = 32776;
inline constexpr int ID_RECORD_OFF = 32777;

// Frame rates, PAL
inline constexpr int ID_PAL_OFF = 32787;
inline constexpr int ID_PAL_2 = 32789;
inline constexpr int ID_PAL_3 = 32790;
inline constexpr int ID_PAL_4 = 32791;
inline constexpr int ID_PAL_5 = 32792;
inline constexpr int ID_PAL_6 = 32793;
inline constexpr int ID_PAL_8 = 32794;
inline constexpr int ID_PAL_13 = 32795;
inline constexpr int ID_PAL_25 = 32796;
inline constexpr int ID_PAL_50 = 32797;
inline constexpr int ID_PAL_100 = 32798;

// Frame rates, NTSC
inline constexpr int ID_NTSC_OFF = 32799;
inline constexpr int ID_NTSC_2 = 32801;
inline constexpr int ID_NTSC_3 = 32802;
inline constexpr int ID_NTSC_4 = 32803;
inline constexpr int ID_NTSC_5 = 32804;
inline constexpr int ID_NTSC_6 = 32805;
inline constexpr int ID_NTSC_8 = 32806;
inline constexpr int ID_NTSC_10 = 32807;
inline constexpr int ID_NTSC_15 = 32808;
inline constexpr int ID_NTSC_30 = 32809;
inline constexpr int ID_NTSC_60 = 32810;
inline constexpr int ID_NTSC_120 = 32811;

// Resolutions
inline constexpr int ID_RES_CIF = 32819;
inline constexpr int ID_RES_2CIF = 32820;
inline constexpr int ID_RES_D1 = 32821;
inline constexpr int ID_RES_960H = 32822;
inline constexpr int ID_RES_720P = 32823;
inline constexpr int ID_RES_1080P = 32824;

// Qualities
inline constexpr int ID_QUALITY_VH = 32850;
inline constexpr int ID_QUALITY_H = 32851;
inline constexpr int ID_QUALITY_M = 32852;
inline constexpr int ID_QUALITY_L = 32853;
inline constexpr int ID_QUALITY_VL = 32854;

// The NVR bitrate cell's menu: type the bitrate, or estimate it from the camera
inline constexpr int ID_BITRATE_TYPE = 32870;
inline constexpr int ID_BITRATE_CAMERA = 32871;
// The hours cell's menu: type the hours, or the share of them recorded on motion
inline constexpr int ID_HOURS_TYPE = 32872;
inline constexpr int ID_HOURS_MOTION = 32873;

struct MenuItemResource {
    int commandId;
    const char* label;  // "" = separator until labelled
};

struct MenuResource {
    int id;
    const char* popupName;  // never shown
    std::span<const MenuItemResource> items;
};

namespace menu_items {
inline constexpr MenuItemResource kOnOff[] = {{ID_RECORD_ON, ""}, {ID_RECORD_OFF, ""}};
inline constexpr MenuItemResource kNtscRate[] = {{ID_NTSC_OFF, " "}, {ID_NTSC_2, "2"},   {ID_NTSC_3, "3"},
                                                 {ID_NTSC_4, "4"},   {ID_NTSC_5, "5"},   {ID_NTSC_6, "6"},
                                                 {ID_NTSC_8, "8"},   {ID_NTSC_10, "10"}, {ID_NTSC_15, "15"},
                                                 {ID_NTSC_30, "30"}, {ID_NTSC_60, "60"}, {ID_NTSC_120, "120"}};
inline constexpr MenuItemResource kPalRate[] = {
    {ID_PAL_OFF, ""}, {ID_PAL_2, "2"},   {ID_PAL_3, "3"},   {ID_PAL_4, "4"},   {ID_PAL_5, "5"},    {ID_PAL_6, "6"},
    {ID_PAL_8, "8"},  {ID_PAL_13, "13"}, {ID_PAL_25, "25"}, {ID_PAL_50, "50"}, {ID_PAL_100, "100"}};
inline constexpr MenuItemResource kQuality[] = {
    {ID_QUALITY_VL, ""}, {ID_QUALITY_L, ""}, {ID_QUALITY_M, ""}, {ID_QUALITY_H, ""}, {ID_QUALITY_VH, ""}};
inline constexpr MenuItemResource kResHd[] = {{ID_RES_720P, " "}, {ID_RES_1080P, " "}};
inline constexpr MenuItemResource kRes[] = {
    {ID_RES_CIF, " "}, {ID_RES_2CIF, " "}, {ID_RES_D1, " "}, {ID_RES_960H, " "}, {ID_RES_1080P, ""}};
inline constexpr MenuItemResource kResUniv[] = {
    {ID_RES_CIF, " "}, {ID_RES_D1, " "}, {ID_RES_960H, " "}, {ID_RES_720P, " "}, {ID_RES_1080P, " "}};
inline constexpr MenuItemResource kResAhd[] = {
    {ID_RES_CIF, " "}, {ID_RES_D1, " "}, {ID_RES_960H, " "}, {ID_RES_720P, " "}};
}  // namespace menu_items

inline constexpr std::array<MenuResource, 8> kMenuResources{{
    {IDR_MENU_ONOFF, "On/Off", menu_items::kOnOff},
    {IDR_MENU_NTSC_RATE, "NTSC_rate", menu_items::kNtscRate},
    {IDR_MENU_PAL_RATE, "PAL_rate", menu_items::kPalRate},
    {IDR_MENU_QUALITY, "Resulution", menu_items::kQuality},
    {IDR_MENU_RES_HD, "Res_HD", menu_items::kResHd},
    {IDR_MENU_RES, "RES", menu_items::kRes},
    {IDR_MENU_RES_UNIV, "res_univ", menu_items::kResUniv},
    {IDR_MENU_RES_AHD, "res_univ", menu_items::kResAhd},
}};

// The menu resource of an id; nullptr for an unknown one.
constexpr const MenuResource* FindMenuResource(int id) {
    for (const MenuResource& menu : kMenuResources)
        if (menu.id == id) return &menu;
    return nullptr;
}
