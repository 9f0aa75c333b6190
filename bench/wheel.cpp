// One paint of the chart wheel into an offscreen 1000 x 800 image through the Qt canvas.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include "display/QtCanvas.h"
#include "display/Wheel.h"
#include "tests/display_core/WheelFixture.h"

using namespace zori::display;

namespace {
void PaintWheel(benchmark::State& state, const wheel_fixture::Chart& chart, bool marks) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "bench_wheel";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QApplication(argc, argv);
    static const GlyphFonts fonts = LoadGlyphFonts(QStringLiteral(ZORI_TEST_DATA_DIR));

    wheel_fixture::Fixture fx;
    fx.settings.conf.GalaxyMarksOn = marks ? 1 : 0;
    fx.settings.conf.StarMarksOn = marks ? 1 : 0;
    WheelInput in = fx.Input(chart);
    for (int g = 0; g < kGalaxyCount; ++g) {
        in.galaxies[static_cast<std::size_t>(g)].lon = g * 2.7L;
        in.galaxyThird[static_cast<std::size_t>(g)] = 0.7L;
    }
    for (int s = 0; s < kStarCount; ++s) in.stars[static_cast<std::size_t>(s)].lon = s * 3.7L;
    WheelState wheel;
    QImage image(1000, 800, QImage::Format_ARGB32_Premultiplied);
    const Fit fit = FitToSize(kWheelWidth, kWheelHeight, image.width(), image.height());
    for (auto _ : state) {
        image.fill(ToQColor(in.backColour));
        QPainter painter(&image);
        QtCanvas canvas(painter, fonts);
        canvas.SetScale(fit.scale, fit.dx, fit.dy);
        PBChartPaint(canvas, in, wheel);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}
}  // namespace

static void BM_WheelOrdinary(benchmark::State& s) { PaintWheel(s, wheel_fixture::kOrdinary, false); }
static void BM_WheelStellium(benchmark::State& s) { PaintWheel(s, wheel_fixture::kStellium, false); }
static void BM_WheelWithStarAndGalaxyMarks(benchmark::State& s) { PaintWheel(s, wheel_fixture::kOrdinary, true); }
BENCHMARK(BM_WheelOrdinary)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WheelStellium)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WheelWithStarAndGalaxyMarks)->Unit(benchmark::kMillisecond);
