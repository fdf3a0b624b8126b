#pragma once
// The commands of the calculator window's menu bar and of its window menu (a right click on the
// background, the Menu key, Shift+F10): one entry a command, whichever menu shows it.
#include <span>

#include "resource_ids.h"

struct WindowCommand {
    int id;                // the command, as the window menu's items carry it
    const char* textKey;   // its text, with the mnemonic marked by &
    const char* shortcut;  // in Qt's portable notation; "" for none
};

inline constexpr WindowCommand kWindowCommands[] = {
    {IDM_OPEN_SETUP, "CALCUL_MENU_OPEN", "Ctrl+O"},
    {IDM_SAVE_SETUP, "CALCUL_MENU_SAVE", "Ctrl+S"},
    {IDM_SAVE_SETUP_AS, "CALCUL_MENU_SAVE_AS", "Ctrl+Shift+S"},
    {IDM_SITE, "CALCUL_MENU_SITE", ""},
    {IDM_REPORT_EXPORT, "CALCUL_MENU_EXPORT", "Ctrl+E"},
    {IDM_EXPORT_CSV, "CALCUL_MENU_EXPORT_CSV", ""},
    {IDM_REPORT_PRINT, "CALCUL_MENU_PRINT", "Ctrl+P"},
    {IDM_QUIT, "CALCUL_MENU_QUIT", "Ctrl+Q"},
    {IDM_PLAN_RETENTION, "CALCUL_MENU_PLAN", ""},
    {IDM_COMPARE_SETUP, "CALCUL_COMPARE_MENU", ""},
    {IDM_HANDOVER_CHECK, "CALCUL_MEASURED_MENU", ""},
    {IDM_ABOUTBOX, "CALCUL_MENU_ABOUT", "F1"},
};

// The entry of a command id; nullptr for an unknown one.
constexpr const WindowCommand* FindWindowCommand(int id) {
    for (const WindowCommand& command : kWindowCommands)
        if (command.id == id) return &command;
    return nullptr;
}

// A menu: its title's key (with a mnemonic) and its commands top to bottom, 0 for a separator.
struct WindowMenu {
    const char* titleKey;
    std::span<const int> commands;
};

namespace window_menus {
inline constexpr int kFile[] = {IDM_OPEN_SETUP,    IDM_SAVE_SETUP, IDM_SAVE_SETUP_AS, 0, IDM_SITE, 0,
                                IDM_REPORT_EXPORT, IDM_EXPORT_CSV, IDM_REPORT_PRINT,  0, IDM_QUIT};
inline constexpr int kTools[] = {IDM_PLAN_RETENTION, IDM_COMPARE_SETUP, IDM_HANDOVER_CHECK};
inline constexpr int kHelp[] = {IDM_ABOUTBOX};
}  // namespace window_menus

inline constexpr WindowMenu kMenuBar[] = {
    {"CALCUL_MENU_FILE", window_menus::kFile},
    {"CALCUL_MENU_TOOLS", window_menus::kTools},
    {"CALCUL_MENU_HELP", window_menus::kHelp},
};

// The window menu's commands; the About item follows them, worded as it always was (kAboutItemText).
inline constexpr int kWindowMenuCommands[] = {
    IDM_OPEN_SETUP,     IDM_SAVE_SETUP,    IDM_SAVE_SETUP_AS, IDM_SITE,        0, IDM_PLAN_RETENTION, IDM_COMPARE_SETUP,
    IDM_HANDOVER_CHECK, IDM_REPORT_EXPORT, IDM_EXPORT_CSV,    IDM_REPORT_PRINT};
