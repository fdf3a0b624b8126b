#pragma once
// Value types of the grid: cell identifiers, cell ranges, one cell and the attribute record.
#include <cstdint>
#include <string>

#include "wintypes.h"

// A cell by row and column; (-1, -1) names no cell.
struct CCellID {
    int row = -1;
    int col = -1;

    // True when both parts are non-negative; whether the cell exists is the grid's question.
    constexpr bool IsValid() const { return row >= 0 && col >= 0; }
    friend bool operator==(const CCellID&, const CCellID&) = default;
};

// A rectangle of cells, all four bounds inclusive.
struct CellRange {
    int minRow = -1;
    int minCol = -1;
    int maxRow = -1;
    int maxCol = -1;

    constexpr bool InRange(int row, int col) const {
        return row >= minRow && row <= maxRow && col >= minCol && col <= maxCol;
    }
    friend bool operator==(const CellRange&, const CellRange&) = default;
};

// Cell state bits.
enum CellState : std::uint32_t {
    CellFocused = 0x01,
    CellSelected = 0x02,
    CellOutlined = 0x04,
    CellReadOnly = 0x08,
    CellModified = 0x20,
};

// Which attributes GetItem fills.
enum GridItemMask : std::uint32_t {
    GridItemText = 0x01,
    GridItemImage = 0x02,
    GridItemData = 0x04,
    GridItemState = 0x08,
    GridItemBackColour = 0x10,
    GridItemTextColour = 0x20,
    GridItemFormat = 0x40,
    GridItemFont = 0x80,
};

// One cell. The colours and the image are kept for owners; drawing does not use them.
class CGridCell {
public:
    virtual ~CGridCell() = default;

    std::uint32_t state = 0;
    std::uint32_t format = 0;  // text-drawing format bits (DT_*)
    std::string text;          // 8-bit, as read
    std::int32_t image = -1;
    COLORREF backColour = CLR_DEFAULT;
    COLORREF textColour = CLR_DEFAULT;
    LogFont font;
    std::uint32_t itemData = 0;
};

// Several attributes of one cell at once; mask names the ones GetItem fills.
struct GridItem {
    int row = 0;
    int col = 0;
    std::uint32_t mask = 0;
    std::uint32_t state = 0;
    std::uint32_t format = 0;
    std::string text;
    std::int32_t image = -1;
    COLORREF backColour = CLR_DEFAULT;
    COLORREF textColour = CLR_DEFAULT;
    std::uint32_t itemData = 0;
    LogFont font;
};
