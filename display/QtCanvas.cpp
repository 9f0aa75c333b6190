#include "display/QtCanvas.h"

#include <QFontMetricsF>
#include <QPainterPath>
#include <QPen>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace zori::display {

namespace {
// Strokes run through pixel centres, so that a one-pixel line covers exactly its pixel.
constexpr double kHalf = 0.5;

Qt::PenStyle ToQtPenStyle(PenStyle s) {
    switch (s) {
        case PenStyle::Solid: return Qt::SolidLine;
        case PenStyle::Dash: return Qt::DashLine;
        case PenStyle::Dot: return Qt::DotLine;
        case PenStyle::DashDot: return Qt::DashDotLine;
        case PenStyle::DashDotDot: return Qt::DashDotDotLine;
        case PenStyle::Clear: return Qt::NoPen;
    }
    return Qt::SolidLine;
}

// Angle of the ray from (cx, cy) through p, degrees counterclockwise on screen from 3 o'clock.
double RayAngle(double cx, double cy, Point p) {
    return std::atan2(-(p.y - cy), p.x - cx) * 180.0 / std::numbers::pi;
}
}  // namespace

QColor ToQColor(Colour c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }

Fit FitToSize(int logicalWidth, int logicalHeight, double targetWidth, double targetHeight) {
    Fit f;
    if (logicalWidth <= 0 || logicalHeight <= 0 || targetWidth <= 0 || targetHeight <= 0) return f;
    f.scale = std::min(targetWidth / logicalWidth, targetHeight / logicalHeight);
    f.dx = (targetWidth - f.scale * logicalWidth) / 2.0;
    f.dy = (targetHeight - f.scale * logicalHeight) / 2.0;
    return f;
}

QtCanvas::QtCanvas(QPainter& painter, const GlyphFonts& glyphFonts) : painter_(painter), glyphFonts_(glyphFonts) {
    painter_.setRenderHint(QPainter::Antialiasing, true);
    painter_.setRenderHint(QPainter::TextAntialiasing, true);
    ApplyTransform();
}

void QtCanvas::SetScale(double scale, double dx, double dy) {
    scale_ = scale > 0 ? scale : 1.0;
    dx_ = dx;
    dy_ = dy;
    ApplyTransform();
}

void QtCanvas::ApplyTransform() { painter_.setTransform(QTransform(scale_, 0, 0, scale_, dx_, dy_)); }

void QtCanvas::ApplyPen() {
    if (pen.style == PenStyle::Clear) {
        painter_.setPen(Qt::NoPen);
        return;
    }
    QPen p(ToQColor(pen.colour));
    p.setWidthF(pen.width > 0 ? pen.width : 1);
    p.setStyle(ToQtPenStyle(pen.style));
    p.setCapStyle(Qt::SquareCap);
    p.setJoinStyle(Qt::MiterJoin);
    painter_.setPen(p);
}

void QtCanvas::ApplyBrush() {
    if (brush.style == BrushStyle::Clear)
        painter_.setBrush(Qt::NoBrush);
    else
        painter_.setBrush(ToQColor(brush.colour));
}

void QtCanvas::DrawLine(Point from, Point to) {
    const double len = std::hypot(to.x - from.x, to.y - from.y);
    if (len == 0 || pen.style == PenStyle::Clear) return;
    ApplyPen();
    QPen p = painter_.pen();
    p.setCapStyle(Qt::FlatCap);
    painter_.setPen(p);
    // The platform draws the start pixel and leaves out the end one: the stroke runs between
    // pixel centres moved back by half a pixel along the line.
    const double ux = (to.x - from.x) / len * kHalf;
    const double uy = (to.y - from.y) / len * kHalf;
    painter_.drawLine(QPointF(from.x + kHalf - ux, from.y + kHalf - uy), QPointF(to.x + kHalf - ux, to.y + kHalf - uy));
}

void QtCanvas::Ellipse(const Rect& box) {
    if (box.right - box.left < 1 || box.bottom - box.top < 1) return;  // an empty box draws nothing
    ApplyPen();
    ApplyBrush();
    // The box's right and bottom edges lie outside the figure.
    painter_.drawEllipse(QRectF(box.left + kHalf, box.top + kHalf, box.right - box.left - 1, box.bottom - box.top - 1));
}

void QtCanvas::Arc(const Rect& box, Point start, Point end) {
    if (box.right - box.left < 1 || box.bottom - box.top < 1 || pen.style == PenStyle::Clear) return;
    ApplyPen();
    const double cx = (box.left + box.right) / 2.0;
    const double cy = (box.top + box.bottom) / 2.0;
    const double a0 = RayAngle(cx, cy, start);
    double span = RayAngle(cx, cy, end) - a0;
    while (span <= 0) span += 360.0;
    while (span > 360.0) span -= 360.0;
    QPainterPath path;
    const QRectF r(box.left + kHalf, box.top + kHalf, box.right - box.left - 1, box.bottom - box.top - 1);
    path.arcMoveTo(r, a0);
    path.arcTo(r, a0, span);
    painter_.setBrush(Qt::NoBrush);
    painter_.drawPath(path);
}

QFont QtCanvas::CurrentQFont() const {
    QFont f;
    if (IsGlyphFontName(font.name)) {
        f = GlyphQFont(glyphFonts_, 10);
    } else {
        f.setFamilies(TextFontFamilies(font.name));
    }
    if (font.height < 0) {
        f.setPixelSize(-font.height);
    } else if (font.height > 0) {
        // A positive height is the whole cell: find the character size that gives it.
        f.setPixelSize(100);
        QFontMetricsF fm(f);
        const double cell = fm.ascent() + fm.descent();
        f.setPixelSize(std::max(1, static_cast<int>(std::lround(font.height * 100.0 / cell))));
    } else {
        f.setPixelSize(13);
    }
    return f;
}

QString QtCanvas::DisplayText(std::string_view cp1251) const {
    return IsGlyphFontName(font.name) ? GlyphTextToQString(cp1251) : Cp1251ToQString(cp1251);
}

void QtCanvas::DrawText(int x, int y, std::string_view cp1251, bool fillCell) {
    const QFont f = CurrentQFont();
    const QString text = DisplayText(cp1251);
    const QFontMetricsF fm(f);
    if (fillCell && brush.style != BrushStyle::Clear)
        painter_.fillRect(QRectF(x, y, fm.horizontalAdvance(text), fm.ascent() + fm.descent()), ToQColor(brush.colour));
    painter_.setFont(f);
    painter_.setPen(ToQColor(font.colour));
    painter_.drawText(QPointF(x, y + fm.ascent()), text);
}

void QtCanvas::TextOut(int x, int y, std::string_view cp1251) { DrawText(x, y, cp1251, true); }

void QtCanvas::TextRect(const Rect& clip, int x, int y, std::string_view cp1251) {
    const QRectF r(clip.left, clip.top, clip.right - clip.left, clip.bottom - clip.top);
    painter_.save();
    if (brush.style != BrushStyle::Clear) painter_.fillRect(r, ToQColor(brush.colour));
    painter_.setClipRect(r, Qt::IntersectClip);
    DrawText(x, y, cp1251, false);
    painter_.restore();
}

void QtCanvas::SetPixel(int x, int y, Colour colour) { painter_.fillRect(QRectF(x, y, 1, 1), ToQColor(colour)); }

int QtCanvas::TextWidth(std::string_view cp1251) {
    return static_cast<int>(std::ceil(QFontMetricsF(CurrentQFont()).horizontalAdvance(DisplayText(cp1251))));
}

int QtCanvas::TextHeight(std::string_view) {
    const QFontMetricsF fm(CurrentQFont());
    return static_cast<int>(std::ceil(fm.ascent() + fm.descent()));
}

}  // namespace zori::display
