#pragma once
// The glyph font "zori1" on screen: the free fonts that hold its symbols, shipped beside the
// program (see data/README.md), and the conversion of glyph-font text into QString.
#include <QFont>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <string_view>

namespace zori::display {

// Font files shipped beside the program, in order of preference: Symbola holds every symbol
// but the two cyclic points, which come from Noto Sans Symbols 2.
inline constexpr const char* kGlyphFontFiles[] = {"Symbola_hint.ttf", "NotoSansSymbols2-Regular.ttf"};
inline constexpr const char* kGlyphFontFamilies[] = {"Symbola", "Noto Sans Symbols2"};

// The families that draw glyph-font text, found once at start-up and handed to every canvas.
struct GlyphFonts {
    QStringList families;  // in order of preference
    QStringList missing;   // shipped font files that were neither in the folder nor installed
};

// Registers the shipped font files found in `folder` with the application; a file that is
// absent is still used when its family is installed on the system. Needs a QGuiApplication.
GlyphFonts LoadGlyphFonts(const QString& folder);

// A font for glyph-font text of the given pixel size (character height).
QFont GlyphQFont(const GlyphFonts& fonts, int pixelSize);

// Families standing in for the program's text fonts ("arial", "courier new", "MS Sans
// Serif") on a system that may not have them; other names are used as given.
QStringList TextFontFamilies(std::string_view cp1251Name);

// Running text in the glyph font (cp1251 bytes) for display.
QString GlyphTextToQString(std::string_view cp1251);
// One glyph drawn on its own, such as a grid label.
QString GlyphLabelToQString(std::uint8_t code);
// Plain cp1251 text for display.
QString Cp1251ToQString(std::string_view cp1251);

}  // namespace zori::display
