#pragma once
// The canvas over a QPainter. The caller draws in the program's own pixel coordinates and
// sets one uniform scale (and offset) to the device, so a wheel laid out for 600 pixels fills
// a larger widget or a high-density screen without losing sharpness. A logical pixel covers
// device pixels [scale * x, scale * (x + 1)): one-pixel lines fall exactly on them.
#include <QFont>
#include <QPainter>

#include "display/Canvas.h"
#include "display/QtGlyphFont.h"

namespace zori::display {

class QtCanvas : public Canvas {
public:
    // Antialiasing is switched on for the painter; everything else of its state is replaced
    // at each drawing call.
    QtCanvas(QPainter& painter, const GlyphFonts& glyphFonts);

    // device = scale * logical + (dx, dy).
    void SetScale(double scale, double dx = 0.0, double dy = 0.0);
    double Scale() const { return scale_; }

    void Ellipse(const Rect& box) override;
    void Arc(const Rect& box, Point start, Point end) override;
    void TextOut(int x, int y, std::string_view cp1251) override;
    void TextRect(const Rect& clip, int x, int y, std::string_view cp1251) override;
    void SetPixel(int x, int y, Colour colour) override;
    int TextWidth(std::string_view cp1251) override;
    int TextHeight(std::string_view cp1251) override;

    // The QFont and the display text the current font makes of a cp1251 text.
    QFont CurrentQFont() const;
    QString DisplayText(std::string_view cp1251) const;

protected:
    void DrawLine(Point from, Point to) override;

private:
    void ApplyTransform();
    void ApplyPen();
    void ApplyBrush();
    // Draws the text with its cell's top-left at (x, y); fills the cell when `fill` is set.
    void DrawText(int x, int y, std::string_view cp1251, bool fillCell);

    QPainter& painter_;
    const GlyphFonts& glyphFonts_;
    double scale_ = 1.0;
    double dx_ = 0.0;
    double dy_ = 0.0;
};

QColor ToQColor(Colour c);

// The uniform scale and offset that fit a picture of logicalWidth x logicalHeight program
// pixels into a target of the given size (in the painter's own units), centred.
struct Fit {
    double scale = 1.0;
    double dx = 0.0;
    double dy = 0.0;
};
Fit FitToSize(int logicalWidth, int logicalHeight, double targetWidth, double targetHeight);

}  // namespace zori::display
