// Full paints of a sixteen-channel table (17 rows x 6 columns) off screen.
#include <benchmark/benchmark.h>
#include <QApplication>
#include <QPainter>

#include <string>

#include "app_text.h"
#include "multilang_ini.h"
#include "table_window.h"

namespace {

// Through the widget: paint event, border, clip and every cell, into an image.
void BM_RenderChannelTable(benchmark::State& state) {
    ChannelTableWindow w(StandardNtsc, static_cast<int>(state.range(0)), 16);
    w.grid->SelectRange(1, 3, 16, 3, false);
    QImage image(w.grid->size(), QImage::Format_RGB32);
    for (auto _ : state) {
        w.grid->render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_RenderChannelTable)->Arg(Model960H)->Arg(ModelNvr)->Unit(benchmark::kMicrosecond);

// The grid's own drawing alone, on a painter that is already open.
void BM_OnDraw(benchmark::State& state) {
    ChannelTableWindow w(StandardNtsc, Model960H, 16);
    QImage image(w.grid->size(), QImage::Format_RGB32);
    QPainter painter(&image);
    painter.translate(w.grid->BorderWidth(), w.grid->BorderWidth());
    for (auto _ : state) {
        w.grid->OnDraw(painter);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_OnDraw)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The texts a person sees, so that the paint measures real captions.
    AppLangIni().LoadLangFile(std::string(DURNELL_SOURCE_DIR) + "/res/language/eng_lang_calculator.ini");
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
