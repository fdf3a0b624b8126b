#pragma once
// Tables with one row per value of an enum, in the enum's order: the order is checked when the table
// is compiled, and a row is read by its value.
#include <cstddef>
#include <iterator>
#include <string_view>

namespace enum_table {

// Whether row i holds value i of the enum in its field Member, for every row.
template <auto Member, class Rows>
constexpr bool InOrder(const Rows& rows) {
    for (std::size_t i = 0; i < std::size(rows); ++i)
        if (static_cast<std::size_t>(rows[i].*Member) != i) return false;
    return true;
}

// The row of a value; the first row for a value outside the table.
template <class Rows, class Enum>
constexpr const auto& RowOf(const Rows& rows, Enum value) {
    const auto i = static_cast<std::size_t>(value);
    return i < std::size(rows) ? rows[i] : rows[0];
}

// The row whose field Name spells the name in any letter case (ASCII); nullptr for none.
template <auto Name, class Rows>
constexpr auto FindByName(const Rows& rows, std::string_view name) -> decltype(&rows[0]) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    for (const auto& row : rows) {
        const std::string_view known = row.*Name;
        if (known.size() != name.size()) continue;
        bool same = true;
        for (std::size_t i = 0; i < name.size() && same; ++i) same = lower(name[i]) == lower(known[i]);
        if (same) return &row;
    }
    return nullptr;
}

}  // namespace enum_table
