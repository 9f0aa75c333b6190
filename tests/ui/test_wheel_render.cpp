// The wheel of real charts drawn through the Qt canvas. With ZORI_WHEEL_PNG_DIR=<folder> the
// renders are also saved there (docs/wheel-*.png are made this way).
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "display/PaintBox.h"
#include "engine/Casting.h"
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

struct RealChart {
    const char* name;  // UTF-8
    const char* date;
    const char* time;
    const char* zone;
    const char* place;
    zori::GeoPlace geo;
    int rotation;
    const char* file;
};

// Casts the record with the shipped theories, as the window does, and fills the wheel's input.
struct Caster {
    std::string out = ::testing::TempDir() + "zori_wheel_render";
    std::unique_ptr<zori::Ephemeris> eph;
    zori::ChartContext ctx;

    Caster() {
        std::filesystem::create_directories(out);
        eph = std::make_unique<zori::Ephemeris>(ZORI_TEST_DATA_DIR, out);
        zori::UseEphemeris(ctx, *eph);
        zori::LoadChartCatalogues(ctx, ZORI_TEST_DATA_DIR);
        ctx.houseSystem = zori::kPlacidus;
    }
    ~Caster() { std::filesystem::remove_all(out); }

    WheelInput Cast(const RealChart& c, const wheel_fixture::Fixture& fx) {
        zori::DataRecord rec;
        rec.name = zori::Utf8ToCp1251(c.name);
        rec.birthDate = c.date;
        rec.birthTime = c.time;
        rec.birthZone = c.zone;
        rec.birthPlace = rec.residence = zori::Utf8ToCp1251(c.place);
        rec.event.date = c.date;
        rec.event.time = c.time;
        rec.event.zone = c.zone;
        rec.event.place = rec.birthPlace;
        rec.event2 = rec.event;
        zori::ChartState st;
        zori::ChartTables t;
        zori::CastChart(ctx, st, fx.settings.conf, c.geo, c.geo, c.geo, rec, t);
        WheelInput in = fx.Input(wheel_fixture::kOrdinary);
        FillWheelChart(in, t, t.natalCusps, st.computed, ctx.galaxies);
        in.record = rec;
        in.latitude = c.geo.lat;
        in.longitude = c.geo.lon;
        in.houseSystem = zori::kPlacidus;
        return in;
    }
};
}  // namespace

TEST(WheelRender, RealChartsRenderAtTwiceTheSize) {
    wheel_fixture::Fixture fx;
    Caster caster;
    const RealChart charts[] = {
        {"Пример карты", "1507+1985", "133000", "+0400", "МОСКВА", {37.6175L, 55.7508L}, 1, "wheel-ordinary.png"},
        {"Стеллиум 1962", "0402+1962", "233000", "+0300", "МОСКВА", {37.6175L, 55.7508L}, 1, "wheel-stellium.png"},
        {"Пример вращения", "2309+1985", "181500", "+0400", "НОВОСИБИРСК", {82.9346L, 55.0415L}, -1, "wheel-rotation.png"}};
    for (const RealChart& c : charts) {
        fx.settings.conf.Rotation = c.rotation;
        const WheelInput in = caster.Cast(c, fx);
        WheelState state;
        const QImage img = Render(in, state, 2.0);
        ASSERT_EQ(img.size(), QSize(2 * kWheelWidth, 2 * kWheelHeight)) << c.file;
        // Every drawn object got a slot, and no two glyph footprints overlap.
        const Footprint foot = GlyphFootprint(fx.settings.conf);
        std::vector<std::pair<int, int>> cells;
        for (int o = 0; o <= 15; ++o) {
            if (!IsWheelObject(o)) continue;
            const SlotRef s = state.slotOf[0][static_cast<std::size_t>(o)];
            ASSERT_GE(s.set, 0) << c.file << " object " << o;
            cells.push_back({fx.layout.sets[static_cast<std::size_t>(s.set)].x[static_cast<std::size_t>(s.index)],
                             fx.layout.sets[static_cast<std::size_t>(s.set)].y[static_cast<std::size_t>(s.index)]});
        }
        for (std::size_t i = 0; i < cells.size(); ++i)
            for (std::size_t j = i + 1; j < cells.size(); ++j)
                EXPECT_FALSE(CellsOverlap(cells[i].first, cells[i].second, cells[j].first, cells[j].second, foot)) << c.file;
        // Glyph ink where the Sun's cell is.
        const SlotRef sun = state.slotOf[0][9];
        const int sx = fx.layout.sets[static_cast<std::size_t>(sun.set)].x[static_cast<std::size_t>(sun.index)];
        const int sy = fx.layout.sets[static_cast<std::size_t>(sun.set)].y[static_cast<std::size_t>(sun.index)];
        int ink = 0;
        for (int y = 2 * sy; y < 2 * (sy + kGlyphCellHeight); ++y)
            for (int x = 2 * sx; x < 2 * (sx + kGlyphCellWidth); ++x)
                if (qGray(img.pixel(x, y)) < 100) ++ink;
        EXPECT_GT(ink, 40) << c.file;
        Save(img, c.file);
    }
}
