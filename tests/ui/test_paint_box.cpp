// The paint box scales the handler's drawing uniformly to its size and renders it for saving.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>

#include "display/PaintBox.h"

using namespace zori::display;

TEST(PaintBox, DrawingFollowsTheWidgetSize) {
    GlyphFonts fonts;
    PaintBox box(fonts);
    int paints = 0;
    box.SetPaintHandler([&](Canvas& c) {
        ++paints;
        c.pen.colour = kRed;
        c.Line(10, 50, 90, 50);  // across the middle of a 100 x 100 picture
    });
    box.SetLogicalSize(100, 100);
    box.resize(300, 200);  // height limits: scale 2, picture centred with 50 pixels each side
    const QImage shot = box.grab().toImage();
    EXPECT_GE(paints, 1);
    auto red = [&](int x, int y) { return shot.pixel(x, y) == qRgb(255, 0, 0); };
    EXPECT_TRUE(red(50 + 20, 100));   // logical (10, 50)
    EXPECT_TRUE(red(50 + 179, 101));  // logical (89, 50)
    EXPECT_FALSE(red(50 + 181, 100)); // logical (90, 50): the end point is left out
    EXPECT_FALSE(red(50 + 19, 100));
    EXPECT_FALSE(red(150, 98));

    box.resize(200, 400);  // width limits: scale 2, the picture at the top
    const QImage tall = box.grab().toImage();
    EXPECT_EQ(tall.pixel(20, 100), qRgb(255, 0, 0));   // logical (10, 50)
    EXPECT_NE(tall.pixel(20, 200), qRgb(255, 0, 0));   // where a centred picture would have it
}

TEST(PaintBox, RenderDrawsAtTheAskedScale) {
    GlyphFonts fonts;
    PaintBox box(fonts);
    box.SetBackground(0xC0C0C0);
    box.SetLogicalSize(40, 30);
    box.SetPaintHandler([](Canvas& c) { c.SetPixel(5, 6, kBlack); });
    const QImage img = box.Render(3.0);
    ASSERT_EQ(img.size(), QSize(120, 90));
    EXPECT_EQ(img.pixel(15, 18), qRgb(0, 0, 0));
    EXPECT_EQ(img.pixel(17, 20), qRgb(0, 0, 0));
    EXPECT_EQ(img.pixel(18, 18), qRgb(192, 192, 192));
}
