// The recording canvas keeps each drawing call with the state in force at that moment.
#include <gtest/gtest.h>

#include "display/RecordingCanvas.h"

using namespace zori::display;

TEST(RecordingCanvas, LinesCarryThePenOfTheirMoment) {
    RecordingCanvas c;
    c.pen.colour = kRed;
    c.pen.width = 2;
    c.MoveTo(10, 20);
    c.LineTo(30, 40);
    c.LineTo(50, 40);  // continues from the pen position
    c.pen.colour = 0x00FF00;
    c.pen.width = 1;
    c.Line(1, 2, 3, 4);
    c.pen.style = PenStyle::Clear;
    c.pen.colour = kRed;
    c.Line(5, 5, 6, 6);  // invisible: not a red line

    ASSERT_EQ(c.Lines().size(), 4u);
    auto red = c.LinesOfColour(kRed);
    ASSERT_EQ(red.size(), 2u);
    EXPECT_EQ(red[0].a, (Point{10, 20}));
    EXPECT_EQ(red[0].b, (Point{30, 40}));
    EXPECT_EQ(red[1].a, (Point{30, 40}));
    EXPECT_EQ(red[1].b, (Point{50, 40}));
    EXPECT_EQ(red[1].pen.width, 2);
    auto green = c.LinesOfColour(0x00FF00);
    ASSERT_EQ(green.size(), 1u);
    EXPECT_EQ(green[0].pen.width, 1);
    EXPECT_EQ(c.PenPos(), (Point{6, 6}));
}

TEST(RecordingCanvas, TextsKeepFontBrushAndGlyphCodes) {
    RecordingCanvas c;
    c.font.name = "arial";
    c.font.SetSize(10);
    c.TextOut(140, 1, "\xC8\xE2\xE0\xED");  // "Иван"
    c.font.name = "zori1";
    c.font.height = 26;
    c.font.colour = kGreen;
    c.brush.colour = 0xC0C0C0;
    c.TextRect({100, 50, 114, 70}, 101, 51, std::string(1, '\x88'));  // the Moon
    c.brush.style = BrushStyle::Clear;
    c.TextOut(0, 0, std::string("12.05.1990  ") + '\x86');  // date and day ruler (Venus)
    c.TextOut(0, 20, "\xCD");                               // "Н" in running text is no glyph

    EXPECT_EQ(c.TextsInFont("Arial").size(), 1u);
    auto glyph = c.GlyphTexts();
    ASSERT_EQ(glyph.size(), 3u);
    EXPECT_EQ(glyph[0].kind, CallKind::TextRect);
    EXPECT_EQ(glyph[0].box, (Rect{100, 50, 114, 70}));
    EXPECT_EQ(glyph[0].a, (Point{101, 51}));
    EXPECT_EQ(glyph[0].font.colour, kGreen);
    EXPECT_EQ(glyph[0].font.height, 26);
    EXPECT_EQ(glyph[0].brush.style, BrushStyle::Solid);
    EXPECT_EQ(glyph[0].brush.colour, 0xC0C0C0u);
    EXPECT_EQ(glyph[1].brush.style, BrushStyle::Clear);
    EXPECT_EQ(c.GlyphCodes(), (std::vector<std::uint8_t>{0x88, 0x86}));
    const DrawCall* name = c.FindText("\xC8\xE2\xE0\xED");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->font.height, -13);
    EXPECT_FALSE(name->InGlyphFont());
}

TEST(RecordingCanvas, FiguresAndPixels) {
    RecordingCanvas c;
    c.brush.style = BrushStyle::Clear;
    c.pen.colour = kRed;
    c.Ellipse({10, 20, 110, 80});
    c.pen.colour = kBlack;
    c.Arc({4, 5, 12, 13}, {8, 9}, {8, 5});
    c.SetPixel(3, 4, kGreen);
    ASSERT_EQ(c.calls.size(), 3u);
    EXPECT_EQ(c.calls[0].kind, CallKind::Ellipse);
    EXPECT_EQ(c.calls[0].box, (Rect{10, 20, 110, 80}));
    EXPECT_EQ(c.calls[0].pen.colour, kRed);
    EXPECT_EQ(c.calls[0].brush.style, BrushStyle::Clear);
    EXPECT_EQ(c.calls[1].kind, CallKind::Arc);
    EXPECT_EQ(c.calls[1].a, (Point{8, 9}));
    EXPECT_EQ(c.calls[1].b, (Point{8, 5}));
    EXPECT_EQ(c.calls[2].kind, CallKind::Pixel);
    EXPECT_EQ(c.calls[2].colour, kGreen);
    EXPECT_EQ(c.Of(CallKind::Pixel).size(), 1u);
    c.Clear();
    EXPECT_TRUE(c.calls.empty());
}

TEST(CanvasFont, SizeAndHeightAreOneValue) {
    // Points to pixels at 96 per inch, rounded like the platform: the sizes the wheel uses.
    struct Case {
        int size, height;
    } cases[] = {{8, -11}, {9, -12}, {10, -13}, {12, -16}, {14, -19}, {16, -21}};
    for (const Case& k : cases) {
        Font f;
        f.SetSize(k.size);
        EXPECT_EQ(f.height, k.height) << k.size;
        EXPECT_EQ(f.Size(), k.size) << k.size;
    }
    Font f;
    f.height = 26;  // a cell height, as the glyphs use
    EXPECT_EQ(f.Size(), 20);
    EXPECT_TRUE(IsGlyphFontName("ZORI1"));
    EXPECT_FALSE(IsGlyphFontName("zori"));
}

TEST(CanvasColour, ComponentsOfTheStoredForm) {
    EXPECT_EQ(RedOf(kRed), 255);
    EXPECT_EQ(BlueOf(kRed), 0);
    EXPECT_EQ(GreenOf(kGreen), 128);
    EXPECT_EQ(MakeColour(0x12, 0x34, 0x56), 0x563412u);
    EXPECT_EQ(BlueOf(kFuchsia), 255);
    EXPECT_EQ(RedOf(kFuchsia), 255);
}
