/*
 * Builds a channel table in a panel for the grid tests and reads back what it paints. The window
 * creates the grid and RebuildChannelTable fills it: counts first, then channel values and cell
 * texts, then sizes. RenderGrid paints the grid into an image that ClientPixel samples. Cell
 * rectangles are in client coordinates, so ClientPixel, At and CellCentre add the border width to
 * reach widget coordinates. Tests that need the keyboard focus have to call Show before asking for
 * it.
 */
#include "channel_table.h"

#include <QTest>
#include <string>

void RebuildChannelTable(CGridCtrl& grid, int videoStandard, int modelType, int channelCount) {
    const bool nvr = modelType == ModelNvr;
    grid.SetNvrLayout(nvr ? 1 : 0);
    grid.editable = true;
    grid.textBackColour = RGB(255, 255, 224);
    grid.SetModelAndChannels(modelType, channelCount);
    // One row more than channels, for the header. The counts have to be set before any text or
    // format, because the setters refuse cells outside the table.
    grid.SetRowCount(channelCount + 1);
    grid.SetColumnCount(6);
    grid.SetFixedRowCount(1);

    for (int c = 0; c < 6; ++c) {
        grid.SetItemFormat(0, c, DT_CENTER | DT_VCENTER);
        std::string header = kHeaderTexts[c];
        // The shared header texts are adjusted per layout: the bitrate has a heading only for an
        // NVR, and quality and resolution have one only for the other models.
        if (c == 2) header = nvr ? "Max\r\nBitrate" : "";
        if (nvr && (c == 1 || c == 3)) header.clear();
        grid.SetItemText(0, c, header);
    }
    // Sets the values the grid holds; the texts written below have to show the same defaults,
    // since tests compare the two.
    ApplyRebuildDefaults(grid.channels(), videoStandard, modelType, channelCount);
    const int resolution = nvr ? Res1080P : DefaultResolution(modelType);
    for (int row = 1; row <= channelCount; ++row) {
        for (int c = 0; c < 6; ++c) grid.SetItemFormat(row, c, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        grid.SetItemText(row, 0, std::to_string(row));
        // Quality and resolution are written for an NVR too, although its layout hides them, so
        // their texts can still be read.
        grid.SetItemText(row, 1, "VH");
        if (nvr) grid.SetItemText(row, 2, "4096");
        grid.SetItemText(row, 3, ResolutionName(resolution));
        grid.SetItemText(row, 4, std::to_string(BaseFrameRate(videoStandard)));
        grid.SetItemText(row, 5, "24");
    }
    grid.ApplyLayoutWidths();
    grid.SetRowHeight(0, 50);
    for (int row = 1; row <= channelCount; ++row) grid.SetRowHeight(row, 20);
}

QImage RenderGrid(CGridCtrl& grid) {
    QImage image(grid.size(), QImage::Format_RGB32);
    // Magenta marks what the grid leaves unpainted, so such a pixel cannot pass for the white or
    // black of a frame.
    image.fill(QColor(255, 0, 255));
    grid.render(&image);
    return image;
}

COLORREF ClientPixel(const CGridCtrl& grid, const QImage& image, int x, int y) {
    const QRgb p = image.pixel(x + grid.BorderWidth(), y + grid.BorderWidth());
    return RGB(static_cast<std::uint8_t>(qRed(p)), static_cast<std::uint8_t>(qGreen(p)),
               static_cast<std::uint8_t>(qBlue(p)));
}

// The grid's initialiser uses panel.get(), so panel has to be declared before grid in the class.
ChannelTableWindow::ChannelTableWindow(int videoStandard, int modelType, int channelCount)
    : panel(std::make_unique<QWidget>()), grid(new CGridCtrl(0, 0, 0, 0, panel.get())) {
    panel->resize(kPanelWidth, kPanelHeight);
    grid->Create({0, 0, kPanelWidth, kPanelHeight}, panel.get(), kGridId);
    RebuildChannelTable(*grid, videoStandard, modelType, channelCount);
}

void ChannelTableWindow::Show() {
    panel->show();
    // The result of the wait is dropped, so tests that depend on the focus assert hasFocus
    // themselves.
    panel->activateWindow();
    (void)QTest::qWaitForWindowActive(panel.get());
}

QPoint ChannelTableWindow::At(int x, int y) const { return {x + grid->BorderWidth(), y + grid->BorderWidth()}; }

// The halves are rounded down: edges at 100 and 125 give 112, which is still inside the cell.
QPoint ChannelTableWindow::CellCentre(int row, int col) const {
    CRect r;
    grid->GetCellRect(row, col, &r);
    return At((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}
