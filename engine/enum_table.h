#pragma once
// Tables with one row per value of an enum, in the enum's order: the order is checked when the table
// is compiled, and a row is read by its value.
#include <cstddef>
#include <iterator>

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

}  // namespace enum_table
