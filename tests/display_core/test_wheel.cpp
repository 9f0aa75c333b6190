// The chart wheel painted on the recording canvas: orientation, cusps, legend, groups,
// aspect lines, marks and the glyph placer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "display/RecordingCanvas.h"
#include "tests/display_core/WheelFixture.h"

using namespace zori::display;
using zori::Ext;

namespace {

struct Painted {
    RecordingCanvas canvas;
    WheelState state;
};

class Wheel : public ::testing::Test {
protected:
    wheel_fixture::Fixture fx;
    WheelInput in = fx.Input(wheel_fixture::kOrdinary);

    const zori::ConfRecord& conf() const { return fx.settings.conf; }
    int cx() const { return WheelCentreX(conf()); }
    int cy() const { return conf().CentreY; }

    void Paint(Painted& p) {
        in.conf = &fx.settings.conf;
        in.tables = &fx.settings.tables;
        in.layout = &fx.layout;
        PBChartPaint(p.canvas, in, p.state);
    }
    // Spread the twelve drawn objects 30 degrees apart from `start`, clear of each other.
    void Spread(Ext start) {
        int k = 0;
        for (int o : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 13, 15}) in.positions[static_cast<std::size_t>(o)] = std::fmod(start + 30.0L * k++ + 13, 360.0L);
    }
    double Dist(Point p) const { return std::hypot(p.x - cx(), p.y - cy()); }
};

std::vector<DrawCall> LinesOfWidth(const RecordingCanvas& c, int width) {
    std::vector<DrawCall> out;
    for (const DrawCall& d : c.Lines())
        if (d.pen.width == width) out.push_back(d);
    return out;
}

bool HasLine(const RecordingCanvas& c, Point a, Point b, Colour colour) {
    for (const DrawCall& d : c.LinesOfColour(colour))
        if ((d.a == a && d.b == b) || (d.a == b && d.b == a)) return true;
    return false;
}

int CountText(const RecordingCanvas& c, const std::string& text) {
    int n = 0;
    for (const DrawCall& d : c.calls)
        if ((d.kind == CallKind::TextOut || d.kind == CallKind::TextRect) && d.text == text) ++n;
    return n;
}

}  // namespace

TEST_F(Wheel, AscendantIsLeftAndMidheavenOnTopThenMirrored) {
    in.positions[9] = in.cusps[1];  // the Sun exactly at the Ascendant
    in.positions[8] = in.cusps[7];  // the Moon at the Descendant
    fx.settings.conf.Rotation = 1;
    Painted a;
    Paint(a);
    const int r4 = conf().Radius4;
    EXPECT_EQ(a.state.tickPoint[0][9], (Point{cx() - r4, cy()}));
    EXPECT_TRUE(HasLine(a.canvas, {cx() - r4, cy()}, {cx() - r4 + 5, cy()}, kBlack));
    EXPECT_EQ(a.state.tickPoint[0][8], (Point{cx() + r4, cy()}));
    EXPECT_EQ(a.state.rotationCaption, zori::Utf8ToCp1251("вращение+"));
    EXPECT_EQ(a.state.refAngle, in.cusps[1]);

    fx.settings.conf.Rotation = -1;
    Painted b;
    Paint(b);
    EXPECT_EQ(b.state.rotationCaption, zori::Utf8ToCp1251("вращение-"));
    EXPECT_EQ(b.state.refAngle, in.cusps[7]);
    EXPECT_EQ(b.state.tickPoint[0][8], (Point{cx() - r4, cy()}));  // the Descendant at the left
    EXPECT_EQ(b.state.tickPoint[0][9], (Point{cx() + r4, cy()}));
    // Everything else mirrors about the vertical axis; the MC side stays on top.
    for (int o = 0; o <= 15; ++o) {
        if (!IsWheelObject(o)) continue;
        const Point p = a.state.tickPoint[0][static_cast<std::size_t>(o)];
        const Point q = b.state.tickPoint[0][static_cast<std::size_t>(o)];
        EXPECT_NEAR(q.x, 2 * cx() - p.x, 1) << o;
        EXPECT_NEAR(q.y, p.y, 1) << o;
    }
    // The MC line (cusp 10 is 243.8 degrees past the Ascendant) ends above the centre.
    for (Painted* p : {&a, &b}) {
        int above = 0;
        for (const DrawCall& d : LinesOfWidth(p->canvas, 2))
            if (std::abs(Dist(d.b) - (conf().Radius1 + 25)) < 1.5 && d.b.y < cy() - 200) ++above;
        EXPECT_EQ(above, 1);
    }
}

TEST_F(Wheel, RotationButtonToggles) {
    WheelState st;
    zori::ConfRecord c;
    c.Rotation = 1;
    BrotationClick(st, c);
    EXPECT_EQ(c.Rotation, -1);
    EXPECT_EQ(st.rotationCaption, zori::Utf8ToCp1251("вращение-"));
    BrotationClick(st, c);
    EXPECT_EQ(c.Rotation, 1);
    EXPECT_EQ(st.rotationCaption, zori::Utf8ToCp1251("вращение+"));
}

TEST_F(Wheel, AngularCuspLinesReachFurther) {
    Painted p;
    Paint(p);
    int longOnes = 0, shortOnes = 0;
    for (const DrawCall& d : LinesOfWidth(p.canvas, 2)) {
        if (std::abs(Dist(d.a) - (conf().Radius4 - 5)) > 1.5) continue;  // sign ticks start at Radius3
        const double outer = Dist(d.b);
        if (std::abs(outer - (conf().Radius1 + 25)) < 1.5) ++longOnes;
        else if (std::abs(outer - (conf().Radius1 + 5)) < 1.5) ++shortOnes;
        else ADD_FAILURE() << "cusp line ending at radius " << outer;
    }
    EXPECT_EQ(longOnes, 4);
    EXPECT_EQ(shortOnes, 8);
    // The long ones lie at the angular cusps.
    fx.settings.conf.Rotation = 1;
    const Ext a10 = (in.cusps[10] - in.cusps[1]) * zori::kDegToRad;
    const Point mc{cx() - static_cast<int>(std::nearbyint((conf().Radius1 + 25) * std::cos(a10))),
                   cy() + static_cast<int>(std::nearbyint((conf().Radius1 + 25) * std::sin(a10)))};
    bool found = false;
    for (const DrawCall& d : LinesOfWidth(p.canvas, 2)) found = found || d.b == mc;
    EXPECT_TRUE(found);
}

TEST_F(Wheel, LegendRowsFollowVisibilityAndRetrogradeRules) {
    auto legend = [&](Painted& p) {
        std::vector<DrawCall> rows;
        for (const DrawCall& d : p.canvas.GlyphTexts())
            if (d.a.x == conf().LegendX && d.font.Size() == 14) rows.push_back(d);
        return rows;
    };
    auto retroRows = [&](Painted& p) {
        std::set<int> ys;
        for (const DrawCall& d : p.canvas.GlyphTexts())
            if (d.a.x == conf().LegendX + 14 && d.text == std::string(1, static_cast<char>(kRetrogradeGlyph))) ys.insert(d.a.y / 19);
        return ys;
    };
    in.speeds[12] = -0.05L;
    in.speeds[13] = -0.05L;
    in.speeds[10] = -0.01L;
    auto& orbs = fx.settings.tables.objectOrbs;
    orbs.cls[10].applyingOn = orbs.cls[10].separatingOn = 0;
    Painted hidden;
    Paint(hidden);
    const auto rows = legend(hidden);
    ASSERT_FALSE(orbs.cls[11].visible());
    ASSERT_TRUE(orbs.cls[15].visible());
    ASSERT_EQ(rows.size(), 25u);  // without objects 10 and 11
    for (const DrawCall& d : rows) EXPECT_NE(d.text, std::string(1, static_cast<char>(138)));
    // Object 12 is row 10 when 10 and 11 are hidden; 13 is row 11 and never marked.
    EXPECT_EQ(rows[10].text, std::string(1, static_cast<char>(141)));
    EXPECT_TRUE(retroRows(hidden).count(10));
    EXPECT_FALSE(retroRows(hidden).count(11));

    orbs.cls[10].separatingOn = 1;  // one byte is enough
    Painted shown;
    Paint(shown);
    const auto rows2 = legend(shown);
    ASSERT_EQ(rows2.size(), rows.size() + 1);
    EXPECT_EQ(rows2[10].text, std::string(1, static_cast<char>(138)));
    EXPECT_EQ(rows2[10].a.y, 190);
    EXPECT_TRUE(retroRows(shown).count(10));   // object 10 itself
    EXPECT_TRUE(retroRows(shown).count(11));   // object 12 moved down a row
    EXPECT_FALSE(retroRows(shown).count(12));  // object 13
}

TEST_F(Wheel, ConjunctionGroupsDrawOneEllipseEach) {
    Spread(150);
    // Pluto, Neptune, Uranus within 4 degrees of each other: one group.
    in.positions[0] = 100;
    in.positions[1] = 102;
    in.positions[2] = 104;
    Painted tight;
    Paint(tight);
    auto ellipses = [](const RecordingCanvas& c) {
        std::vector<DrawCall> out;
        for (const DrawCall& d : c.Of(CallKind::Ellipse))
            if (d.pen.colour == kRed) out.push_back(d);
        return out;
    };
    ASSERT_EQ(ellipses(tight.canvas).size(), 1u);
    // The ellipse holds the three glyph cells.
    const Rect box = ellipses(tight.canvas)[0].box;
    for (int o : {0, 1, 2}) {
        const SlotRef s = tight.state.slotOf[0][static_cast<std::size_t>(o)];
        ASSERT_GE(s.set, 0);
        const int x = fx.layout.sets[static_cast<std::size_t>(s.set)].x[static_cast<std::size_t>(s.index)];
        const int y = fx.layout.sets[static_cast<std::size_t>(s.set)].y[static_cast<std::size_t>(s.index)];
        EXPECT_LE(box.left, x);
        EXPECT_GE(box.right, x + conf().GlyphWidth);
        EXPECT_LE(box.top, y);
        EXPECT_GE(box.bottom, y + conf().GlyphHeight);
    }
    // A chain: the outer two are out of orb of each other, so their groups lie inside the
    // middle one's and draw nothing of their own.
    in.positions[0] = 100;
    in.positions[1] = 104.5L;
    in.positions[2] = 109;
    Painted chain;
    Paint(chain);
    EXPECT_EQ(ellipses(chain.canvas).size(), 1u);
    EXPECT_TRUE(chain.state.group[1][0] && chain.state.group[1][1] && chain.state.group[1][2]);
    // In two-chart mode there are no groups.
    fx.settings.conf.SecondChartOn = 1;
    in.secondPositions = {};
    Painted two;
    Paint(two);
    EXPECT_TRUE(ellipses(two.canvas).empty());
}

TEST_F(Wheel, AspectLinesInTheirColoursButNotForConjunctions) {
    auto& asp = fx.settings.tables.aspects;
    asp.inUse[1] = asp.inUse[5] = 1;
    asp.colour[1] = 0x00112233;
    asp.colour[5] = 0x00445566;
    Spread(200);
    in.positions[9] = 10;     // Sun
    in.positions[6] = 11;     // Venus: conjunction
    in.positions[8] = 40.5L;  // Moon: semisextile to the Sun
    in.positions[5] = 160.5L; // Mars: quincunx to the Sun
    Painted p;
    Paint(p);
    const auto& end = p.state.aspectPoint[0];
    EXPECT_TRUE(HasLine(p.canvas, end[9], end[8], 0x00112233));
    EXPECT_TRUE(HasLine(p.canvas, end[9], end[5], 0x00445566));
    for (const DrawCall& d : p.canvas.Lines())
        EXPECT_FALSE((d.a == end[9] && d.b == end[6]) || (d.a == end[6] && d.b == end[9]));
    EXPECT_EQ(p.state.aspectTable[9][6], 0);
    EXPECT_EQ(p.state.aspectTable[6][9], 0);
    EXPECT_EQ(p.state.aspectTable[9][8], 1);
    EXPECT_EQ(p.state.aspectTable[5][9], 5);
}

TEST_F(Wheel, GalaxyAndStarMarksWhenSwitchedOn) {
    for (int g = 0; g < kGalaxyCount; ++g) {
        in.galaxies[static_cast<std::size_t>(g)].lon = g * 2.5L;
        in.galaxyThird[static_cast<std::size_t>(g)] = g % 3 == 0 ? 0.59L : (g % 3 == 1 ? 0.6L : 0.2L);
    }
    for (int s = 0; s < kStarCount; ++s) in.stars[static_cast<std::size_t>(s)].lon = s * 3.7L;
    Painted off;
    Paint(off);
    EXPECT_EQ(CountText(off.canvas, "o"), 0);
    EXPECT_EQ(CountText(off.canvas, "*"), 0);
    fx.settings.conf.GalaxyMarksOn = 1;
    fx.settings.conf.StarMarksOn = 1;
    Painted on;
    Paint(on);
    EXPECT_EQ(CountText(on.canvas, "o"), 44);  // only the third values above 0.59
    EXPECT_EQ(CountText(on.canvas, "*"), kStarCount);
}

TEST_F(Wheel, HeaderTexts) {
    in.dayFlag = false;
    Painted p;
    Paint(p);
    const DrawCall* place = p.canvas.FindText(zori::Utf8ToCp1251("МОСКВА"));
    ASSERT_NE(place, nullptr);
    EXPECT_EQ(place->a, (Point{480 + 61, 1}));
    EXPECT_NE(p.canvas.FindText(zori::Utf8ToCp1251("Плацидус")), nullptr);
    EXPECT_NE(p.canvas.FindText("09:30:00"), nullptr);
    // 12 April 1961 was a Wednesday; before noon with the Sun below the horizon the day
    // still counts as Tuesday: Mars and Pluto.
    EXPECT_NE(p.canvas.FindText("12.04.1961  \x85 \x80"), nullptr);
    in.dayFlag = true;
    Painted q;
    Paint(q);
    EXPECT_NE(q.canvas.FindText("12.04.1961  \x87 \x8C"), nullptr);
    // A long place name is kept inside the picture.
    in.record.birthPlace = std::string(24, 'W');
    Painted r;
    Paint(r);
    const DrawCall* longPlace = r.canvas.FindText(in.record.birthPlace);
    ASSERT_NE(longPlace, nullptr);
    EXPECT_LE(longPlace->a.x + 24 * r.canvas.charWidth, kWheelWidth);
}

TEST(WheelPieces, CoordinatesDayRulersAndCaptions) {
    EXPECT_EQ(CoordinateText(55.75L), "+55\xB0" "45'");
    EXPECT_EQ(CoordinateText(55.9999L), "+56\xB0" "0'");  // never 60 minutes
    EXPECT_EQ(CoordinateText(-0.5L), "-0\xB0" "30'");     // the sign of a value above -1 is kept
    EXPECT_EQ(CoordinateText(-37.25L), "-37\xB0" "15'");
    const std::array<int, 2> rulers[8] = {{8, -1}, {8, -1}, {5, 0}, {7, 12}, {4, 1}, {6, 10}, {3, 2}, {9, -1}};
    for (int d = 0; d <= 7; ++d) EXPECT_EQ(DayRulers(d), rulers[d]) << d;
}

TEST_F(Wheel, CrowdedSignUsesOverflowBandsThenWidensKeepingOrder) {
    auto check = [&](int rotation, const std::vector<int>& objects, Ext from, Ext step, bool expectWidening) {
        fx.settings.conf.Rotation = rotation;
        Spread(200);
        Ext lon = from;
        for (int o : objects) {
            in.positions[static_cast<std::size_t>(o)] = lon;
            lon += step;
        }
        Painted p;
        Paint(p);
        const Ext ref = p.state.refAngle;
        // Each object's slot longitude in the placer's frame, in the objects' order.
        std::vector<std::pair<Ext, Ext>> placed;  // (object frame longitude, slot frame longitude)
        std::set<std::pair<int, int>> used;
        bool outside = false, overflow = false;
        for (int o : objects) {
            const SlotRef s = p.state.slotOf[0][static_cast<std::size_t>(o)];
            ASSERT_GE(s.set, 0) << "object " << o << " without a slot";
            EXPECT_TRUE(used.insert({s.set, s.index}).second) << "two glyphs in one slot";
            overflow = overflow || s.set != 1;
            Ext slotLon = std::fmod(fx.layout.sets[static_cast<std::size_t>(s.set)].angle[static_cast<std::size_t>(s.index)] + ref, 360.0L);
            const Ext objLon = p.state.frame[0][static_cast<std::size_t>(o)];
            if (static_cast<int>(slotLon / 30) != static_cast<int>(objLon / 30)) outside = true;
            placed.push_back({objLon, slotLon});
        }
        std::sort(placed.begin(), placed.end());
        for (std::size_t i = 1; i < placed.size(); ++i) EXPECT_LE(placed[i - 1].second, placed[i].second) << "order " << i;
        EXPECT_TRUE(overflow);
        EXPECT_EQ(outside, expectWidening);
        // No two glyph footprints overlap anywhere on the wheel.
        const Footprint foot = GlyphFootprint(conf());
        std::vector<Point> cells;
        for (int o = 0; o <= 15; ++o) {
            const SlotRef s = p.state.slotOf[0][static_cast<std::size_t>(o)];
            if (s.set < 0) continue;
            cells.push_back({fx.layout.sets[static_cast<std::size_t>(s.set)].x[static_cast<std::size_t>(s.index)],
                             fx.layout.sets[static_cast<std::size_t>(s.set)].y[static_cast<std::size_t>(s.index)]});
        }
        for (std::size_t i = 0; i < cells.size(); ++i)
            for (std::size_t j = i + 1; j < cells.size(); ++j) EXPECT_FALSE(CellsOverlap(cells[i].x, cells[i].y, cells[j].x, cells[j].y, foot));
    };
    // Seven bodies in one sign: more than the main band holds there.
    check(1, {3, 5, 6, 4, 9, 8, 7}, 304, 3.2L, false);
    check(-1, {3, 5, 6, 4, 9, 8, 7}, 304, 3.2L, false);
    // All twelve drawn objects in one sign: the bands of the sign are not enough.
    check(1, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 13, 15}, 121, 2.3L, true);
    check(-1, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 13, 15}, 121, 2.3L, true);
    // At the ends of the slot list (0 degrees of the placer's frame) a range widens one way only.
    fx.settings.conf.Rotation = 1;
    in.cusps[1] = 0;
    check(1, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 13, 15}, 1, 2.3L, true);
    check(1, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 13, 15}, 331.5L, 2.3L, true);
}

TEST(SlotLayoutFile, RoundTripAndBadCount) {
    SlotLayout s;
    s.sets[1].count = 2;
    s.sets[1].angle[1] = 12.5L;
    s.sets[1].x[2] = -7;
    s.sets[2].y[400] = 99;
    const zori::Bytes b = EncodeSlotLayout(s);
    ASSERT_EQ(b.size(), kSlotLayoutSize);
    EXPECT_EQ(DecodeSlotLayout(b), s);
    zori::Bytes bad = b;
    bad[21658] = 0x91;  // count of set 1 = 401
    bad[21659] = 0x01;
    EXPECT_THROW(DecodeSlotLayout(bad), zori::IoError);
    EXPECT_THROW(DecodeSlotLayout(zori::Bytes(b.begin(), b.end() - 1)), zori::IoError);
}

TEST(SlotLayoutFile, ShippedLayoutFitsTheRings) {
    wheel_fixture::Fixture fx;
    const zori::ConfRecord& c = fx.settings.conf;
    EXPECT_EQ(fx.layout, BuildSlotLayout(c));
    const Footprint foot = GlyphFootprint(c);
    const int cx = WheelCentreX(c);
    std::vector<Point> all;
    for (int set = 0; set < kSlotSets; ++set) {
        const SlotSet& s = fx.layout.sets[static_cast<std::size_t>(set)];
        EXPECT_GT(s.count, 24) << set;
        EXPECT_LE(s.count, kSlotCapacity);
        for (int i = 1; i <= s.count; ++i) {
            const int x = s.x[static_cast<std::size_t>(i)], y = s.y[static_cast<std::size_t>(i)];
            if (i > 1) {
                EXPECT_GT(s.angle[static_cast<std::size_t>(i)], s.angle[static_cast<std::size_t>(i - 1)]);
            }
            // The cell's corners stay inside the ring between Radius4 and Radius3 (a corner may
            // graze the inner circle by a pixel).
            for (int dx : {0, kGlyphCellWidth})
                for (int dy : {0, kGlyphCellHeight}) {
                    const double r = std::hypot(x + dx - cx, y + dy - c.CentreY);
                    EXPECT_LE(r, c.Radius3 + 0.5) << set << "/" << i;
                    EXPECT_GE(r, c.Radius4 - 2.5) << set << "/" << i;
                }
            const double ref = std::hypot(x + c.SlotDX - cx, y + 8 - c.CentreY);
            if (set == 0) {
                EXPECT_LT(std::nearbyint(ref), c.Radius4 + c.GlyphHeight) << i;
            }
            for (const Point& p : all) EXPECT_FALSE(CellsOverlap(x, y, p.x, p.y, foot)) << set << "/" << i;
            all.push_back({x, y});
        }
    }
}

TEST_F(Wheel, SecondChartInGreenWithCrossChartLinesOnly) {
    fx.settings.conf.SecondChartCount = 1;
    fx.settings.conf.SecondInnerBand = 1;
    for (int k = 0; k < kWheelObjects; ++k) {
        in.secondPositions[static_cast<std::size_t>(k)] = std::fmod(in.positions[static_cast<std::size_t>(k)] + 3, 360.0L);
        in.secondSpeeds[static_cast<std::size_t>(k)] = k == 2 ? -0.01L : 0.1L;
    }
    Painted p;
    Paint(p);
    int green = 0;
    for (const DrawCall& d : p.canvas.Of(CallKind::TextRect)) green += d.font.colour == kGreen;
    EXPECT_EQ(green, 12);
    for (int o : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 13, 15}) {
        const SlotRef s = p.state.slotOf[1][static_cast<std::size_t>(o)];
        ASSERT_GE(s.set, 0) << o;
        EXPECT_EQ(s.set, 0) << o;  // the inner band
        EXPECT_EQ(p.state.slotOf[0][static_cast<std::size_t>(o)].set, 1) << o;
    }
    // The retrograde mark of the second chart's Uranus is green.
    EXPECT_FALSE(p.canvas.LinesOfColour(kGreen).empty());
    // No ellipses, and every aspect line joins a second-chart point to a natal one.
    for (const DrawCall& d : p.canvas.Of(CallKind::Ellipse)) EXPECT_NE(d.pen.colour, kRed);
    auto isPoint = [&](int chart, Point q) {
        for (int o = 0; o < kWheelObjects; ++o)
            if (p.state.hasPoints[static_cast<std::size_t>(chart)][static_cast<std::size_t>(o)] &&
                p.state.aspectPoint[static_cast<std::size_t>(chart)][static_cast<std::size_t>(o)] == q)
                return true;
        return false;
    };
    int lines = 0;
    for (const DrawCall& d : p.canvas.Lines()) {
        if (std::abs(Dist(d.a) - (conf().Radius5 - 2)) > 1.5 || std::abs(Dist(d.b) - (conf().Radius5 - 2)) > 1.5) continue;
        ++lines;
        EXPECT_TRUE((isPoint(1, d.a) && isPoint(0, d.b)) || (isPoint(0, d.a) && isPoint(1, d.b)));
    }
    EXPECT_GT(lines, 0);
}
