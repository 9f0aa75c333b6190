#pragma once
// The glyph font "zori1": which astrological symbol each character code stands for. Texts
// "in the glyph font" are cp1251 byte strings in which the codes below mean symbols; every
// other byte keeps its cp1251 meaning (letters, digits, "°", blanks), so names and numbers in
// the same line stay readable. This one table serves the wheel, the lists and the memos; the
// window turns it into Unicode text drawn with the fonts of display/QtGlyphFont.h.
// Header-only and Qt-free, so that core-side tests can decode glyph lines too.
#include <iterator>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/cp1251.h"

namespace zori::display {

struct GlyphEntry {
    std::uint8_t code;
    char32_t symbol;           // what the code shows
    std::string_view meaning;  // English, for tests and the glyph sheet
    // No Unicode symbol of its own exists; `symbol` is a stand-in chosen to be told apart.
    bool standIn;
    // The code is also an ordinary Cyrillic letter in cp1251 ("Н" = 205): it shows the symbol
    // only where a lone glyph is drawn (grid labels), never inside running text.
    bool labelOnly;
};

// Sorted by code.
inline constexpr GlyphEntry kGlyphTable[] = {
    // Objects 0-11: 128 + object number.
    {128, U'\u2647', "Pluto", false, false},
    {129, U'\u2646', "Neptune", false, false},
    {130, U'\u2645', "Uranus", false, false},
    {131, U'\u2644', "Saturn", false, false},
    {132, U'\u2643', "Jupiter", false, false},
    {133, U'\u2642', "Mars", false, false},
    {134, U'\u2640', "Venus", false, false},
    {135, U'\u263F', "Mercury", false, false},
    {136, U'\u263D', "Moon", false, false},
    {137, U'\u2609', "Sun", false, false},
    // The 705.2-year point moves like the Proserpina of the Russian school (about 59 years a
    // sign), the 7-year point is the White Moon (Selena); both have symbols since Unicode 11.
    {138, U'\u2BD8', "705.2-year cyclic point (Proserpina)", false, false},
    {139, U'\u2BDD', "7-year cyclic point (White Moon Selena)", false, false},
    // Nodes and apogees: the codes differ between true and mean points, Unicode has one
    // symbol each; the position in a list tells them apart.
    {140, U'\u260A', "true lunar node (day ruler, class 12 label)", false, false},
    {141, U'\u260A', "lunar node", false, false},
    {142, U'\u260A', "mean lunar node", false, false},
    {143, U'\u26B8', "lunar apogee (Black Moon)", false, false},
    {144, U'\u26B8', "mean lunar apogee (Black Moon)", false, false},
    {145, U'\u26B7', "Chiron", false, false},
    // The four lots have no symbols: circled signs for Asc +/- (Moon - Sun), squared ones for
    // Asc +/- (Mars - Saturn).
    {146, U'\u2295', "lot Asc+(Moon-Sun)", true, false},
    {147, U'\u2296', "lot Asc-(Moon-Sun)", true, false},
    {148, U'\u229E', "lot Asc+(Mars-Saturn)", true, false},
    {149, U'\u229F', "lot Asc-(Mars-Saturn)", true, false},
    // Signs: 149 + sign number.
    {150, U'\u2648', "Aries", false, false},
    {151, U'\u2649', "Taurus", false, false},
    {152, U'\u264A', "Gemini", false, false},
    {153, U'\u264B', "Cancer", false, false},
    {154, U'\u264C', "Leo", false, false},
    {155, U'\u264D', "Virgo", false, false},
    {156, U'\u264E', "Libra", false, false},
    {157, U'\u264F', "Scorpio", false, false},
    {158, U'\u2650', "Sagittarius", false, false},
    {159, U'\u2651', "Capricorn", false, false},
    {160, U'\u2652', "Aquarius", false, false},
    {161, U'\u2653', "Pisces", false, false},
    // Houses and cusps: 161 + house number, one character each so that columns hold.
    {162, U'\u2160', "house 1", false, false},
    {163, U'\u2161', "house 2", false, false},
    {164, U'\u2162', "house 3", false, false},
    {165, U'\u2163', "house 4", false, false},
    {166, U'\u2164', "house 5", false, false},
    {167, U'\u2165', "house 6", false, false},
    {168, U'\u2166', "house 7", false, false},
    {169, U'\u2167', "house 8", false, false},
    {170, U'\u2168', "house 9", false, false},
    {171, U'\u2169', "house 10", false, false},
    {172, U'\u216A', "house 11", false, false},
    {173, U'\u216B', "house 12", false, false},
    {174, U'\u211E', "retrograde", false, false},
    // Main aspects: 178 + aspect index, in the order 0, 30, 60, 90, 120, 150, 180 degrees
    // (favourable 1, 2, 4; unfavourable 3, 5, 6).
    {178, U'\u260C', "aspect 0: conjunction", false, false},
    {179, U'\u26BA', "aspect 1: semisextile", false, false},
    {180, U'\u26B9', "aspect 2: sextile", false, false},
    {181, U'\u25A1', "aspect 3: square", false, false},
    {182, U'\u25B3', "aspect 4: trine", false, false},
    {183, U'\u26BB', "aspect 5: quincunx", false, false},
    {184, U'\u260D', "aspect 6: opposition", false, false},
    // Class labels of the orb grids: 189 class 20, 205 class 19 (the intermediate cusps).
    {189, U'\u25C7', "class 20 label", true, true},
    {205, U'\u2302', "class 19 label (intermediate cusps)", true, true},
};

inline constexpr std::size_t kGlyphCount = std::size(kGlyphTable);

inline const GlyphEntry* FindGlyph(std::uint8_t code) {
    if (code < 128) return nullptr;
    for (std::size_t i = 0; i < kGlyphCount; ++i)
        if (kGlyphTable[i].code == code) return &kGlyphTable[i];
    return nullptr;
}

// Code of the glyphs whose numbering is the same everywhere.
inline constexpr std::uint8_t SignGlyph(int sign) { return static_cast<std::uint8_t>(149 + sign); }    // 1..12
inline constexpr std::uint8_t HouseGlyph(int house) { return static_cast<std::uint8_t>(161 + house); }  // 1..12
inline constexpr std::uint8_t AspectGlyph(int aspect) { return static_cast<std::uint8_t>(178 + aspect); }  // 0..6
inline constexpr std::uint8_t kRetrogradeGlyph = 174;  // "®"

// One byte of running text in the glyph font.
inline char32_t GlyphToUnicode(std::uint8_t code) {
    const GlyphEntry* g = FindGlyph(code);
    if (g && !g->labelOnly) return g->symbol;
    return Cp1251ToUnicode(code);
}

// One glyph drawn on its own (a grid label, a wheel glyph).
inline char32_t GlyphLabelToUnicode(std::uint8_t code) {
    const GlyphEntry* g = FindGlyph(code);
    return g ? g->symbol : Cp1251ToUnicode(code);
}

inline std::u32string GlyphTextToUnicode(std::string_view cp1251) {
    std::u32string out;
    out.reserve(cp1251.size());
    for (char c : cp1251) out.push_back(GlyphToUnicode(static_cast<std::uint8_t>(c)));
    return out;
}

// Running text in the glyph font as UTF-8 (saved texts, the command line).
inline std::string GlyphTextToUtf8(std::string_view cp1251) {
    std::string out;
    out.reserve(cp1251.size() * 3);
    for (char c : cp1251) AppendUtf8(out, GlyphToUnicode(static_cast<std::uint8_t>(c)));
    return out;
}

}  // namespace zori::display
