// The engine's frame-rate menus and the window's menu table are the same menus: the same rates in
// the same order, "off" first, and the last rate a person can choose (the base rate) on the item
// the window puts a channel back to. Checked when this file compiles.
#include <string_view>

#include "channel_config.h"
#include "menus.h"

namespace {

// The rate a menu item's stored label stands for: a blank label is "off", which gets its text at
// run time; -1 for a label that is not a number.
constexpr int LabelRate(std::string_view label) {
    if (label.find_first_not_of(' ') == std::string_view::npos) return 0;
    int rate = 0;
    for (char ch : label) {
        if (ch < '0' || ch > '9') return -1;
        rate = rate * 10 + (ch - '0');
    }
    return rate;
}

template <std::size_t N>
constexpr bool SameMenu(const MenuItemResource (&items)[N], int standard, int baseRateCommand) {
    const std::span<const int> rates = FrameRateMenu(standard);
    if (rates.size() != N) return false;
    for (std::size_t i = 0; i < N; ++i)
        if (LabelRate(items[i].label) != rates[i]) return false;
    const std::size_t last = ChoosableFrameRates(standard).size() - 1;
    return rates[last] == BaseFrameRate(standard) && items[last].commandId == baseRateCommand;
}

static_assert(SameMenu(menu_items::kNtscRate, StandardNtsc, ID_NTSC_30), "NTSC frame-rate menu");
static_assert(SameMenu(menu_items::kPalRate, StandardPal, ID_PAL_25), "PAL frame-rate menu");

}  // namespace
