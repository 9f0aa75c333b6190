#pragma once
// The drawing surface of the paint boxes: the small set of operations the wheel, the overlay
// and the list drawing use. Coordinates are the program's own pixels; an implementation may
// scale them to the device. Header-only, so that Qt-free tests use it without the window
// library. Text is cp1251 bytes; text in the glyph font "zori1" is shown
// through the glyph table (display/GlyphFont.h). No Qt here, so that drawing code can be
// tested against the recording canvas without a window system.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace zori::display {

// Colours are 0x00BBGGRR, as stored in the settings files.
using Colour = std::uint32_t;

inline constexpr Colour kBlack = 0x000000;
inline constexpr Colour kWhite = 0xFFFFFF;
inline constexpr Colour kRed = 0x0000FF;
inline constexpr Colour kGreen = 0x008000;
inline constexpr Colour kMaroon = 0x000080;
inline constexpr Colour kFuchsia = 0xFF00FF;
inline constexpr Colour kYellow = 0x00FFFF;

inline constexpr int RedOf(Colour c) { return static_cast<int>(c & 0xFF); }
inline constexpr int GreenOf(Colour c) { return static_cast<int>((c >> 8) & 0xFF); }
inline constexpr int BlueOf(Colour c) { return static_cast<int>((c >> 16) & 0xFF); }
inline constexpr Colour MakeColour(int r, int g, int b) {
    return static_cast<Colour>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}

enum class PenStyle { Solid, Dash, Dot, DashDot, DashDotDot, Clear };
enum class BrushStyle { Solid, Clear };

struct Point {
    int x = 0;
    int y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

// A rectangle by its edges; right and bottom lie just outside it, as with the platform's
// rectangles, so (0, 0, 14, 20) covers pixels 0..13 by 0..19.
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    friend bool operator==(const Rect&, const Rect&) = default;
};

struct Pen {
    Colour colour = kBlack;
    int width = 1;
    PenStyle style = PenStyle::Solid;
    friend bool operator==(const Pen&, const Pen&) = default;
};

struct Brush {
    Colour colour = kWhite;
    BrushStyle style = BrushStyle::Solid;
    friend bool operator==(const Brush&, const Brush&) = default;
};

// Integer a * b / c rounded to nearest, halves away from zero, as the platform's MulDiv.
inline int MulDiv(int a, int b, int c) {
    long long p = static_cast<long long>(a) * b;
    long long q = (std::llabs(p) + c / 2) / c;
    return static_cast<int>(p < 0 ? -q : q);
}

// Screen resolution the font sizes refer to: a size in points and a height in pixels are two
// views of one value, size = height * 72 / 96.
inline constexpr int kFontPixelsPerInch = 96;

// The height is the one stored value: negative = the character height without internal
// leading (what a size in points gives), positive = the whole cell height.
struct Font {
    std::string name = "arial";
    int height = -13;  // size 10
    Colour colour = kBlack;

    void SetSize(int points) { height = -MulDiv(points, kFontPixelsPerInch, 72); }
    int Size() const { return MulDiv(std::abs(height), 72, kFontPixelsPerInch); }
    friend bool operator==(const Font&, const Font&) = default;
};

// Name of the glyph font; text drawn in it goes through the glyph table.
inline constexpr std::string_view kGlyphFontName = "zori1";
inline bool IsGlyphFontName(std::string_view name) {
    if (name.size() != kGlyphFontName.size()) return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        char c = name[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != kGlyphFontName[i]) return false;
    }
    return true;
}

class Canvas {
public:
    virtual ~Canvas() = default;

    // Current drawing state, read by every drawing call.
    Pen pen;
    Brush brush;
    Font font;

    // Lines: from the pen position to (x, y); the pen position moves there.
    void MoveTo(int x, int y) { penPos_ = {x, y}; }
    void LineTo(int x, int y) {
        DrawLine(penPos_, {x, y});
        penPos_ = {x, y};
    }
    void Line(int x1, int y1, int x2, int y2) {
        MoveTo(x1, y1);
        LineTo(x2, y2);
    }
    Point PenPos() const { return penPos_; }

    // The ellipse inside the box, outlined with the pen and filled with the brush.
    virtual void Ellipse(const Rect& box) = 0;
    // Part of the outline of the ellipse inside the box, counterclockwise from where the ray
    // from the centre through `start` meets it to where the ray through `end` meets it; equal
    // rays give the whole outline.
    virtual void Arc(const Rect& box, Point start, Point end) = 0;
    // Text with the top-left of its cell at (x, y); with a solid brush the cell is filled first.
    virtual void TextOut(int x, int y, std::string_view cp1251) = 0;
    // Text with the top-left of its cell at (x, y), clipped to the rectangle; with a solid
    // brush the rectangle is filled first.
    virtual void TextRect(const Rect& clip, int x, int y, std::string_view cp1251) = 0;
    virtual void SetPixel(int x, int y, Colour colour) = 0;
    // Extent of a text in the current font, in the program's pixels.
    virtual int TextWidth(std::string_view cp1251) = 0;
    virtual int TextHeight(std::string_view cp1251) = 0;

protected:
    virtual void DrawLine(Point from, Point to) = 0;

private:
    Point penPos_;
};

}  // namespace zori::display
