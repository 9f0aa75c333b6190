// Every glyph of the font "zori1" is drawn by the shipped fonts: real ink, never the box of a
// missing character. With ZORI_GLYPH_SHEET=<file.png> the test also saves the sheet of all
// glyphs (docs/glyphs.png is made this way).
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <cstdlib>
#include <string>

#include "display/GlyphFont.h"
#include "display/QtCanvas.h"

using namespace zori::display;

namespace {
const GlyphFonts& ShippedFonts() {
    static const GlyphFonts fonts = LoadGlyphFonts(QStringLiteral(ZORI_TEST_DATA_DIR));
    return fonts;
}

constexpr int kCell = 48;

// One text in a white cell, as the device sees it.
QImage Render(const QFont& font, const QString& text) {
    QImage img(kCell, kCell, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(QRect(0, 0, kCell, kCell), Qt::AlignCenter, text);
    return img;
}

int Ink(const QImage& img) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) < 128) ++n;
    return n;
}

QString Symbol(const GlyphEntry& g) {
    char32_t c[1] = {g.symbol};
    return QString::fromUcs4(c, 1);
}
}  // namespace

TEST(GlyphSheet, ShippedFontsAreFound) {
    const GlyphFonts& fonts = ShippedFonts();
    EXPECT_TRUE(fonts.missing.isEmpty()) << fonts.missing.join(", ").toStdString();
    ASSERT_EQ(fonts.families.size(), 2);
    EXPECT_EQ(fonts.families[0], QStringLiteral("Symbola"));
}

TEST(GlyphSheet, EverySymbolIsInAShippedFont) {
    const GlyphFonts& fonts = ShippedFonts();
    for (std::size_t i = 0; i < kGlyphCount; ++i) {
        const GlyphEntry& g = kGlyphTable[i];
        bool found = false;
        for (const QString& family : fonts.families) {
            QFont f(family);
            f.setPixelSize(32);
            if (QRawFont::fromFont(f).supportsCharacter(static_cast<uint>(g.symbol))) found = true;
        }
        EXPECT_TRUE(found) << "code " << int(g.code) << " " << g.meaning;
    }
}

TEST(GlyphSheet, EveryGlyphDrawsInkAndNoMissingBox) {
    const QFont font = GlyphQFont(ShippedFonts(), 32);
    // U+0378 is unassigned: what the fonts draw for a character they lack.
    const QImage missing = Render(font, QString(QChar(0x0378)));
    for (std::size_t i = 0; i < kGlyphCount; ++i) {
        const GlyphEntry& g = kGlyphTable[i];
        const QImage img = Render(font, Symbol(g));
        EXPECT_GT(Ink(img), 20) << "code " << int(g.code) << " " << g.meaning;
        EXPECT_NE(img, missing) << "code " << int(g.code) << " " << g.meaning;
    }
}

TEST(GlyphSheet, SheetOfAllGlyphs) {
    const GlyphFonts& fonts = ShippedFonts();
    constexpr int kCols = 8, kW = 118, kH = 76, kScale = 2;
    const int rows = static_cast<int>((kGlyphCount + kCols - 1) / kCols);
    QImage img(kCols * kW * kScale, rows * kH * kScale, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        QPainter p(&img);
        QtCanvas c(p, fonts);
        c.SetScale(kScale);
        c.brush.style = BrushStyle::Clear;
        c.pen.colour = 0xC0C0C0;
        for (std::size_t i = 0; i < kGlyphCount; ++i) {
            const GlyphEntry& g = kGlyphTable[i];
            const int x = static_cast<int>(i % kCols) * kW, y = static_cast<int>(i / kCols) * kH;
            c.Line(x, y + kH - 1, x + kW, y + kH - 1);
            c.Line(x + kW - 1, y, x + kW - 1, y + kH);
            c.font.name = "arial";
            c.font.colour = kBlack;
            c.font.SetSize(9);
            c.TextOut(x + 4, y + 2, std::to_string(g.code));
            c.font.SetSize(7);
            std::string meaning(g.meaning.substr(0, g.meaning.find(" (")));
            if (meaning.size() > 24) meaning = meaning.substr(0, 24);
            c.TextOut(x + 4, y + kH - 14, meaning);
            c.font.name = "zori1";
            c.font.height = 32;
            c.font.colour = g.standIn ? kMaroon : kBlack;
            if (g.labelOnly) {
                // Lone labels: drawn the way a grid cell draws them.
                p.setFont(c.CurrentQFont());
                p.setPen(ToQColor(c.font.colour));
                p.drawText(QRect(x + 40, y + 14, 40, 40), Qt::AlignLeft | Qt::AlignTop, GlyphLabelToQString(g.code));
            } else {
                c.TextOut(x + 44, y + 14, std::string(1, static_cast<char>(g.code)));
            }
        }
    }
    EXPECT_GT(Ink(img), 1000);
    if (const char* out = std::getenv("ZORI_GLYPH_SHEET")) {
        EXPECT_TRUE(img.save(QString::fromLocal8Bit(out)));
    }
}
