#include "display/PaintBox.h"

#include <QPainter>
#include <cmath>

#include "display/QtCanvas.h"

namespace zori::display {

PaintBox::PaintBox(const GlyphFonts& glyphFonts, QWidget* parent) : QWidget(parent), glyphFonts_(glyphFonts) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PaintBox::SetLogicalSize(int width, int height) {
    logicalWidth_ = std::max(0, width);
    logicalHeight_ = std::max(0, height);
    update();
}

void PaintBox::SetBackground(Colour colour) {
    background_ = colour;
    update();
}

void PaintBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), ToQColor(background_));
    if (!handler_) return;
    QtCanvas canvas(p, glyphFonts_);
    if (logicalWidth_ > 0 && logicalHeight_ > 0) {
        // Centred across, hanging from the top: in a tall window the picture stays level with
        // the data panel beside it instead of floating in the middle.
        const Fit f = FitToSize(logicalWidth_, logicalHeight_, width(), height());
        canvas.SetScale(f.scale, f.dx, 0);
    }
    handler_(canvas);
}

QImage PaintBox::Render(double scale) const {
    if (scale <= 0) scale = 1.0;
    const int w = logicalWidth_ > 0 ? logicalWidth_ : width();
    const int h = logicalHeight_ > 0 ? logicalHeight_ : height();
    QImage img(std::max(1, static_cast<int>(std::lround(w * scale))), std::max(1, static_cast<int>(std::lround(h * scale))),
               QImage::Format_RGB32);
    img.fill(ToQColor(background_));
    if (handler_) {
        QPainter p(&img);
        QtCanvas canvas(p, glyphFonts_);
        canvas.SetScale(scale);
        handler_(canvas);
    }
    return img;
}

}  // namespace zori::display
