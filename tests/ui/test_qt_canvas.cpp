// The Qt canvas draws through QPainter in the program's pixels, scaled to the device.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include "display/QtCanvas.h"

using namespace zori::display;

namespace {
QImage White(int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::white);
    return img;
}

bool IsWhite(const QImage& img, int x, int y) { return img.pixel(x, y) == qRgb(255, 255, 255); }
bool IsDark(const QImage& img, int x, int y) { return qGray(img.pixel(x, y)) < 64; }

// Device pixels differing from white inside the rectangle.
int InkIn(const QImage& img, const QRect& r) {
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (!IsWhite(img, x, y)) ++n;
    return n;
}
}  // namespace

TEST(QtCanvas, LineAtScaleTwoCoversItsDevicePixels) {
    GlyphFonts fonts;
    QImage img = White(100, 100);
    {
        QPainter p(&img);
        QtCanvas c(p, fonts);
        c.SetScale(2.0);
        c.Line(10, 10, 20, 10);  // pixels 10..19 of row 10
        c.pen.width = 2;
        c.Line(30, 5, 30, 15);  // pixel column 30 (and its neighbour for width 2)
    }
    // Logical pixel (x, 10) is device block [2x, 2x + 1] x [20, 21].
    for (int x = 20; x <= 39; ++x) {
        EXPECT_TRUE(IsDark(img, x, 20)) << x;
        EXPECT_TRUE(IsDark(img, x, 21)) << x;
    }
    EXPECT_TRUE(IsWhite(img, 19, 20));
    EXPECT_TRUE(IsWhite(img, 40, 20));  // the end pixel is left out, as on the platform
    EXPECT_TRUE(IsWhite(img, 30, 19));
    EXPECT_TRUE(IsWhite(img, 30, 22));
    EXPECT_EQ(InkIn(img, QRect(0, 0, 100, 19)), InkIn(img, QRect(50, 0, 50, 19)));  // nothing stray above
    // Width 2 at scale 2: four device pixels wide.
    EXPECT_TRUE(IsDark(img, 59, 20));
    EXPECT_TRUE(IsDark(img, 62, 20));
    EXPECT_TRUE(IsWhite(img, 57, 20));
    EXPECT_TRUE(IsWhite(img, 64, 20));
}

TEST(QtCanvas, EllipseAtScaleTwoWithPenAndBrushColours) {
    GlyphFonts fonts;
    QImage img = White(100, 100);
    {
        QPainter p(&img);
        QtCanvas c(p, fonts);
        c.SetScale(2.0);
        c.pen.colour = kRed;             // 0x00BBGGRR: red
        c.brush.colour = 0xFF0000;       // blue
        c.Ellipse({10, 10, 31, 31});     // outline through pixels 10 and 30, centre 20
    }
    // Centre (logical 20.5) at device 41: brush blue.
    EXPECT_EQ(img.pixel(41, 41), qRgb(0, 0, 255));
    // Left and right outline at logical pixels 10 and 30: device 20..21 and 60..61, red.
    auto reddish = [&](int x, int y) {
        QRgb c = img.pixel(x, y);
        return qRed(c) > 200 && qGreen(c) < 80;
    };
    EXPECT_TRUE(reddish(21, 41) || reddish(20, 41));
    EXPECT_TRUE(reddish(60, 41) || reddish(61, 41));
    EXPECT_TRUE(reddish(41, 20) || reddish(41, 21));
    EXPECT_TRUE(IsWhite(img, 17, 41));
    EXPECT_TRUE(IsWhite(img, 64, 41));
    EXPECT_TRUE(IsWhite(img, 41, 64));
    // The corner of the box is outside the ellipse.
    EXPECT_TRUE(IsWhite(img, 23, 23));
}

TEST(QtCanvas, OffsetPixelAndClearBrush) {
    GlyphFonts fonts;
    QImage img = White(60, 60);
    {
        QPainter p(&img);
        QtCanvas c(p, fonts);
        c.SetScale(3.0, 5.0, 7.0);
        c.SetPixel(2, 1, kGreen);
        c.brush.style = BrushStyle::Clear;
        c.Ellipse({8, 8, 17, 17});
    }
    // Pixel (2, 1) is device [11, 13] x [10, 12].
    for (int y = 10; y <= 12; ++y)
        for (int x = 11; x <= 13; ++x) EXPECT_EQ(img.pixel(x, y), qRgb(0, 128, 0)) << x << "," << y;
    EXPECT_TRUE(IsWhite(img, 10, 10));
    EXPECT_TRUE(IsWhite(img, 14, 12));
    EXPECT_TRUE(IsWhite(img, 12, 13));
    // A clear brush leaves the inside of the ellipse alone (centre 12.5 -> device 42.5, 44.5).
    EXPECT_TRUE(IsWhite(img, 42, 44));
}

TEST(QtCanvas, TextRectFillsAndClips) {
    GlyphFonts fonts;
    QImage img = White(200, 80);
    {
        QPainter p(&img);
        QtCanvas c(p, fonts);
        c.SetScale(2.0);
        c.brush.colour = 0x00FFFF;  // yellow
        c.font.name = "arial";
        c.font.SetSize(14);
        c.TextRect({10, 5, 40, 25}, 11, 6, "WWWWWWWWWW");  // far wider than the rectangle
    }
    // Nothing beyond the rectangle's device edges [20, 80) x [10, 50).
    EXPECT_EQ(InkIn(img, QRect(80, 0, 120, 80)), 0);
    EXPECT_EQ(InkIn(img, QRect(0, 50, 200, 30)), 0);
    EXPECT_EQ(InkIn(img, QRect(0, 0, 20, 80)), 0);
    // Inside: yellow fill and dark ink.
    EXPECT_EQ(img.pixel(21, 11), qRgb(255, 255, 0));
    int dark = 0;
    for (int y = 10; y < 50; ++y)
        for (int x = 20; x < 80; ++x)
            if (IsDark(img, x, y)) ++dark;
    EXPECT_GT(dark, 50);
}

TEST(QtCanvas, TextOutFillsTheCellOnlyWithASolidBrush) {
    GlyphFonts fonts;
    QImage img = White(200, 60);
    {
        QPainter p(&img);
        QtCanvas c(p, fonts);
        c.brush.colour = 0xC0C0C0;
        c.font.SetSize(10);
        c.TextOut(5, 5, "\xCA\xE0\xF0\xF2\xE0");  // "Карта"
        c.brush.style = BrushStyle::Clear;
        c.TextOut(100, 5, "\xCA\xE0\xF0\xF2\xE0");
        EXPECT_GT(c.TextWidth("\xCA\xE0\xF0\xF2\xE0"), 20);
        EXPECT_GE(c.TextHeight("x"), 13);
    }
    EXPECT_EQ(img.pixel(6, 6), qRgb(192, 192, 192));
    EXPECT_TRUE(IsWhite(img, 101, 6));
    EXPECT_GT(InkIn(img, QRect(100, 5, 60, 20)), 20);
}

TEST(QtCanvas, GlyphFontTextIsShownThroughTheTable) {
    GlyphFonts fonts;
    QImage img = White(10, 10);
    QPainter p(&img);
    QtCanvas c(p, fonts);
    c.font.name = "zori1";
    EXPECT_EQ(c.DisplayText("\x96 \xCD"), QString::fromUtf8("♈ Н"));
    EXPECT_EQ(GlyphLabelToQString(205), QString::fromUtf8("⌂"));
    c.font.name = "arial";
    EXPECT_EQ(c.DisplayText("\x96"), QString::fromUtf8("–"));  // plain cp1251 en dash
    // A positive height is the whole cell.
    c.font.name = "zori1";
    c.font.height = 26;
    QFontMetricsF fm(c.CurrentQFont());
    EXPECT_NEAR(fm.ascent() + fm.descent(), 26.0, 1.5);
}

TEST(QtCanvas, FitToSizeIsUniformAndCentred) {
    Fit f = FitToSize(600, 400, 1200, 1000);  // width limits: scale 2, centred vertically
    EXPECT_DOUBLE_EQ(f.scale, 2.0);
    EXPECT_DOUBLE_EQ(f.dx, 0.0);
    EXPECT_DOUBLE_EQ(f.dy, 100.0);
    f = FitToSize(600, 400, 900, 400);  // height limits
    EXPECT_DOUBLE_EQ(f.scale, 1.0);
    EXPECT_DOUBLE_EQ(f.dx, 150.0);
    f = FitToSize(600, 400, 0, 400);  // a collapsed widget draws unscaled rather than dividing by zero
    EXPECT_DOUBLE_EQ(f.scale, 1.0);
}

TEST(QtCanvas, ArcRunsCounterclockwiseFromStartRayToEndRay) {
    GlyphFonts fonts;
    QImage img = White(70, 70);
    {
        QPainter p(&img);
        QtCanvas c(p, fonts);
        c.Arc({10, 10, 51, 51}, {60, 30}, {30, 0});  // from 3 o'clock up to 12 o'clock
    }
    // Circle through pixel centres around (30.5, 30.5), radius 20.
    auto inkNear = [&](int x, int y) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (qGray(img.pixel(x + dx, y + dy)) < 160) return true;
        return false;
    };
    EXPECT_TRUE(inkNear(44, 16));   // 45 degrees: on the arc
    EXPECT_TRUE(inkNear(50, 28));   // just above 3 o'clock
    EXPECT_TRUE(inkNear(32, 10));   // just right of 12 o'clock
    EXPECT_FALSE(inkNear(16, 44));  // 225 degrees: the arc does not go round the other way
    EXPECT_FALSE(inkNear(10, 33));  // 9 o'clock
    EXPECT_FALSE(inkNear(30, 50));  // 6 o'clock
}
