/*
 * Puts a channel table on a panel and reads colours back from its rendering. Tests draw with
 * RenderGrid and sample the image with ClientPixel, or aim clicks at points from At and
 * CellCentre. Both ways add the grid's border width to client coordinates, so a client point names
 * the same spot in the image and on the widget.
 */
#include "table_window.h"

#include <QTest>

#include "calculator_model.h"
#include "menus.h"

QImage RenderGrid(CGridCtrl& grid) {
    QImage image(grid.size(), QImage::Format_RGB32);
    image.fill(QColor(255, 0, 255));
    grid.render(&image);
    return image;
}

COLORREF ClientPixel(const CGridCtrl& grid, const QImage& image, int x, int y) {
    const QRgb p = image.pixel(x + grid.BorderWidth(), y + grid.BorderWidth());
    return RGB(static_cast<std::uint8_t>(qRed(p)), static_cast<std::uint8_t>(qGreen(p)),
               static_cast<std::uint8_t>(qBlue(p)));
}

void ChooseRecorder(CChannelTable& grid, int videoStandard, int modelType, int channelCount) {
    grid.model().ChooseVideoStandard(videoStandard);
    grid.model().ChooseModelType(modelType);
    grid.model().ChooseChannelCount(channelCount);
}

// panel is declared before grid, so it already exists when the grid's constructor takes it as
// parent; with the two members swapped, the grid would get an unset pointer.
ChannelTableWindow::ChannelTableWindow(int videoStandard, int modelType, int channelCount)
    : panel(std::make_unique<QWidget>()), grid(new CChannelTable(panel.get())) {
    panel->resize(kPanelWidth, kPanelHeight);
    grid->Create({0, 0, kPanelWidth, kPanelHeight}, panel.get(), kGridId);
    ChooseRecorder(*grid, videoStandard, modelType, channelCount);
}

void ChannelTableWindow::Record(int row, bool on) {
    grid->model().Command(row, ColumnChannel, on ? ID_RECORD_ON : ID_RECORD_OFF);
}

void ChannelTableWindow::Show() {
    panel->show();
    panel->activateWindow();
    (void)QTest::qWaitForWindowActive(panel.get());
}

QPoint ChannelTableWindow::At(int x, int y) const { return {x + grid->BorderWidth(), y + grid->BorderWidth()}; }

QPoint ChannelTableWindow::CellCentre(int row, int col) const {
    CRect r;
    grid->GetCellRect(row, col, &r);
    return At((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}
