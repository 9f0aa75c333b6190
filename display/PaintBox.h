#pragma once
// A paint box: a widget that keeps no picture and, on every paint request, hands a canvas to
// its paint handler. The handler draws in the program's pixels; when a logical size is set the
// drawing is scaled uniformly to the widget (centred across, from the top), so the wheel fills
// any window and stays sharp on high-density screens.
#include <QImage>
#include <QWidget>
#include <functional>

#include "display/Canvas.h"
#include "display/QtGlyphFont.h"

namespace zori::display {

class PaintBox : public QWidget {
    Q_OBJECT
public:
    using PaintHandler = std::function<void(Canvas&)>;

    PaintBox(const GlyphFonts& glyphFonts, QWidget* parent = nullptr);

    void SetPaintHandler(PaintHandler handler) { handler_ = std::move(handler); }
    // Size of the picture in program pixels; 0 x 0 draws unscaled at the top-left.
    void SetLogicalSize(int width, int height);
    // The background the widget is cleared to before the handler draws.
    void SetBackground(Colour colour);

    // The picture drawn at the given scale into an image of the logical size times the scale
    // (or of the widget's size when no logical size is set): for saving and printing.
    QImage Render(double scale = 1.0) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const GlyphFonts& glyphFonts_;
    PaintHandler handler_;
    int logicalWidth_ = 0;
    int logicalHeight_ = 0;
    Colour background_ = kWhite;
};

}  // namespace zori::display
