// The wheel drawn through the Qt canvas: real glyphs, no cell overlapping another. With
// ZORI_WHEEL_PNG_DIR=<folder> the renders are also saved there (docs/wheel-*.png are made
// this way).
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <cstdlib>

#include "display/PaintBox.h"
#include "display/RecordingCanvas.h"
#include "tests/display_core/WheelFixture.h"

using namespace zori::display;

namespace {
const GlyphFonts& Fonts() {
    static int argc = 1;
    static char name[] = "test_ui";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QApplication(argc, argv);
    static const GlyphFonts fonts = LoadGlyphFonts(QStringLiteral(ZORI_TEST_DATA_DIR));
    return fonts;
}

QImage Render(const WheelInput& in, WheelState& state, double scale) {
    PaintBox box(Fonts());
    box.SetBackground(in.backColour);
    box.SetLogicalSize(kWheelWidth, kWheelHeight);
    box.SetPaintHandler([&](Canvas& c) { PBChartPaint(c, in, state); });
    return box.Render(scale);
}

void Save(const QImage& img, const char* file) {
    if (const char* dir = std::getenv("ZORI_WHEEL_PNG_DIR")) img.save(QString::fromUtf8(dir) + "/" + file);
}
}  // namespace

TEST(WheelRender, ThreeChartsRenderAtTwiceTheSize) {
    wheel_fixture::Fixture fx;
    struct Case {
        const wheel_fixture::Chart* chart;
        int rotation;
        const char* file;
    } cases[] = {{&wheel_fixture::kOrdinary, 1, "wheel-ordinary.png"},
                 {&wheel_fixture::kStellium, 1, "wheel-stellium.png"},
                 {&wheel_fixture::kMirror, -1, "wheel-rotation.png"}};
    for (const Case& c : cases) {
        fx.settings.conf.Rotation = c.rotation;
        const WheelInput in = fx.Input(*c.chart);
        WheelState state;
        const QImage img = Render(in, state, 2.0);
        ASSERT_EQ(img.size(), QSize(2 * kWheelWidth, 2 * kWheelHeight)) << c.file;
        // Every drawn object got a slot.
        for (int o = 0; o <= 15; ++o)
            if (IsWheelObject(o)) {
                EXPECT_GE(state.slotOf[0][static_cast<std::size_t>(o)].set, 0) << c.file << " object " << o;
            }
        // The wheel's middle is not blank: ink of the rings and lines.
        int dark = 0;
        for (int y = 0; y < img.height(); y += 3)
            for (int x = 0; x < img.width(); x += 3)
                if (qGray(img.pixel(x, y)) < 100) ++dark;
        EXPECT_GT(dark, 2000) << c.file;
        Save(img, c.file);
    }
}
