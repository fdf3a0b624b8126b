#pragma once
// Resource and control identifiers of the calculator's windows.

// Dialog templates
inline constexpr int IDD_ABOUTBOX = 100;
inline constexpr int IDD_DURNELL_DIALOG = 102;
inline constexpr int IDD_CALCULATOR_SETUP = 103;
inline constexpr int IDR_MAINFRAME = 128;  // the application icon

// String resources
inline constexpr int IDS_ABOUTBOX = 101;
inline constexpr int IDS_REGISTRY_KEY = 102;
inline constexpr const char* kAboutItemText = "&About Calculator";
inline constexpr const char* kRegistrySubkey = "Software\\KORVANTE\\Talvex-CMS\\1.0.0.0\\App Setting\\Language";
inline constexpr const char* kRegistryValue = "Language_index";

// Window-menu command of the About item
inline constexpr int IDM_ABOUTBOX = 16;
// Window-menu commands of the setup files (low four bits clear, as the About item's)
inline constexpr int IDM_OPEN_SETUP = 32;
inline constexpr int IDM_SAVE_SETUP = 48;
// Window-menu command of Plan for Retention
inline constexpr int IDM_PLAN_RETENTION = 64;
// Commands of the menu bar that the window menu has too, and Quit
inline constexpr int IDM_SAVE_SETUP_AS = 80;
inline constexpr int IDM_SITE = 96;
inline constexpr int IDM_QUIT = 112;
// Window-menu command of Compare with Setup
inline constexpr int IDM_COMPARE_SETUP = 192;
// Menu command of Export CSV
inline constexpr int IDM_EXPORT_CSV = 208;
// Window-menu command of Check at Handover
inline constexpr int IDM_HANDOVER_CHECK = 224;

// Controls of the calculator dialog
inline constexpr int IDCANCEL = 2;
inline constexpr int IDOK = 1;
inline constexpr int IDC_EDIT_CAPACITY = 1000;
inline constexpr int IDC_STATIC_CAPACITY = 1001;
inline constexpr int IDC_STATIC_DAYHOUR = 1002;
inline constexpr int IDC_EDIT_RESULT = 1003;
inline constexpr int IDC_BUTTON_CALCULATE = 1004;
inline constexpr int IDC_BUTTON_RESET = 1005;
inline constexpr int IDC_COMBO_VIDEOMODE = 1007;
inline constexpr int IDC_COMBO_MODEL = 1008;
inline constexpr int IDC_STATIC_HDDGB = 1009;
inline constexpr int IDC_STATIC_VIDEOMODE = 1010;
inline constexpr int IDC_STATIC_MODELNO = 1011;
inline constexpr int IDC_GROUP_SETUP = 1012;
inline constexpr int IDC_STATIC_CHANNEL = 1014;
inline constexpr int IDC_COMBO_CHANNEL = 1015;
inline constexpr int IDC_EDIT_HDDCOUNT = 1016;

// Controls of the About box
inline constexpr int IDC_ABOUT_VERSION = 1013;
inline constexpr int IDC_ABOUT_COMMENTS = 1014;
inline constexpr int IDC_ABOUT_COPYRIGHT = 1015;

// The channel table inside the setup panel
inline constexpr int IDC_GRID = 101;

// Window-menu commands of the report
inline constexpr int IDM_REPORT_EXPORT = 32900;
inline constexpr int IDM_REPORT_PRINT = 32901;
