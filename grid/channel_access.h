#pragma once
// The channel table for screen readers: a table of header cells (one per column with width) over
// one row of cells per channel, each cell named by its channel and column and valued by its text.
#include "grid_cell.h"

class CChannelTable;

// Makes the channel table answer Qt's accessibility queries; called once by every table.
void InstallChannelTableAccessibility();

// The accessible child index of a table cell (header cells first, then the channel rows); -1 for
// a cell without width or outside the table.
int AccessibleChildIndex(const CChannelTable& table, const CCellID& cell);
