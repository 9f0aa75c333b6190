#pragma once
// A canvas that draws nothing and keeps every drawing call with its arguments and the pen,
// brush and font in force at that moment, so that tests can ask what a paint drew.
// Header-only and Qt-free.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "display/Canvas.h"
#include "display/GlyphFont.h"

namespace zori::display {

enum class CallKind { Line, Ellipse, Arc, TextOut, TextRect, Pixel };

struct DrawCall {
    CallKind kind = CallKind::Line;
    // Line: from a to b. Arc: the start ray through a, the end ray through b. Text: origin a.
    // Pixel: a.
    Point a;
    Point b;
    // Ellipse and arc: the bounding box. TextRect: the clip rectangle.
    Rect box;
    std::string text;      // cp1251, as given
    Colour colour = 0;     // pixel colour
    Pen pen;
    Brush brush;
    Font font;

    bool InGlyphFont() const { return IsGlyphFontName(font.name); }
};

class RecordingCanvas : public Canvas {
public:
    std::vector<DrawCall> calls;
    // Text extents are modelled, not measured: this many pixels a character, the cell as high
    // as the font height.
    int charWidth = 8;

    void Ellipse(const Rect& box) override {
        DrawCall c = Start(CallKind::Ellipse);
        c.box = box;
        calls.push_back(std::move(c));
    }
    void Arc(const Rect& box, Point start, Point end) override {
        DrawCall c = Start(CallKind::Arc);
        c.box = box;
        c.a = start;
        c.b = end;
        calls.push_back(std::move(c));
    }
    void TextOut(int x, int y, std::string_view cp1251) override {
        DrawCall c = Start(CallKind::TextOut);
        c.a = {x, y};
        c.text = std::string(cp1251);
        calls.push_back(std::move(c));
    }
    void TextRect(const Rect& clip, int x, int y, std::string_view cp1251) override {
        DrawCall c = Start(CallKind::TextRect);
        c.box = clip;
        c.a = {x, y};
        c.text = std::string(cp1251);
        calls.push_back(std::move(c));
    }
    void SetPixel(int x, int y, Colour colour) override {
        DrawCall c = Start(CallKind::Pixel);
        c.a = {x, y};
        c.colour = colour;
        calls.push_back(std::move(c));
    }
    int TextWidth(std::string_view cp1251) override { return static_cast<int>(cp1251.size()) * charWidth; }
    int TextHeight(std::string_view) override { return font.height < 0 ? -font.height : font.height; }

    // --- Queries ---

    std::vector<DrawCall> Of(CallKind kind) const {
        std::vector<DrawCall> out;
        for (const DrawCall& c : calls)
            if (c.kind == kind) out.push_back(c);
        return out;
    }
    std::vector<DrawCall> Lines() const { return Of(CallKind::Line); }
    // Lines drawn with a visible pen of this colour.
    std::vector<DrawCall> LinesOfColour(Colour colour) const {
        std::vector<DrawCall> out;
        for (const DrawCall& c : calls)
            if (c.kind == CallKind::Line && c.pen.colour == colour && c.pen.style != PenStyle::Clear)
                out.push_back(c);
        return out;
    }
    // Texts (plain or clipped) drawn in the named font; the name compares as the platform
    // does, without regard to case.
    std::vector<DrawCall> TextsInFont(std::string_view name) const {
        std::vector<DrawCall> out;
        for (const DrawCall& c : calls)
            if ((c.kind == CallKind::TextOut || c.kind == CallKind::TextRect) && SameName(c.font.name, name))
                out.push_back(c);
        return out;
    }
    std::vector<DrawCall> GlyphTexts() const { return TextsInFont(kGlyphFontName); }
    // Every byte drawn in the glyph font that the glyph table knows as a symbol, in order.
    std::vector<std::uint8_t> GlyphCodes() const {
        std::vector<std::uint8_t> out;
        for (const DrawCall& c : GlyphTexts())
            for (char ch : c.text) {
                const GlyphEntry* g = FindGlyph(static_cast<std::uint8_t>(ch));
                if (g && !g->labelOnly) out.push_back(g->code);
            }
        return out;
    }
    // The first text call whose text equals `text`, or nullptr.
    const DrawCall* FindText(std::string_view text) const {
        for (const DrawCall& c : calls)
            if ((c.kind == CallKind::TextOut || c.kind == CallKind::TextRect) && c.text == text) return &c;
        return nullptr;
    }
    void Clear() { calls.clear(); }

protected:
    void DrawLine(Point from, Point to) override {
        DrawCall c = Start(CallKind::Line);
        c.a = from;
        c.b = to;
        calls.push_back(std::move(c));
    }

private:
    DrawCall Start(CallKind kind) const {
        DrawCall c;
        c.kind = kind;
        c.pen = pen;
        c.brush = brush;
        c.font = font;
        return c;
    }
    static bool SameName(std::string_view a, std::string_view b) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i) {
            char x = a[i], y = b[i];
            if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
            if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
            if (x != y) return false;
        }
        return true;
    }
};

}  // namespace zori::display
