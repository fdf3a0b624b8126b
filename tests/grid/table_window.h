#pragma once
// The channel table as the setup panel builds it, on a panel of the calculator window's size.
#include <QImage>
#include <QWidget>
#include <memory>

#include "channel_table.h"

inline constexpr int kPanelWidth = 480;
inline constexpr int kPanelHeight = 374;
inline constexpr int kGridId = 101;

// The widget painted in full into an image prefilled with magenta.
QImage RenderGrid(CGridCtrl& grid);

// The colour at a client coordinate of a rendered grid.
COLORREF ClientPixel(const CGridCtrl& grid, const QImage& image, int x, int y);

// Chooses the recorder in the table's model, as the window's lists do: the table follows.
void ChooseRecorder(CChannelTable& grid, int videoStandard, int modelType, int channelCount);

// A panel with a created channel table that shows a model of its own, the recorder chosen in it;
// the grid is a child of the panel.
struct ChannelTableWindow {
    explicit ChannelTableWindow(int videoStandard = StandardNtsc, int modelType = Model960H, int channelCount = 4);
    // A channel switched on or off through its menu command, as a person would.
    void Record(int row, bool on);
    void Show();  // shows the panel and waits until it is on screen
    // A point of the client area as a widget position (inside the frame).
    QPoint At(int x, int y) const;
    QPoint CellCentre(int row, int col) const;

    std::unique_ptr<QWidget> panel;
    CChannelTable* grid;
};
