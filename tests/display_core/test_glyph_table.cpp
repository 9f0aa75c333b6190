// The glyph table of the font "zori1": every code the program writes has a symbol, the
// symbols cannot be mistaken for text, and text around them stays text.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "display/GlyphFont.h"

using namespace zori::display;

namespace {
std::string Bytes(std::initializer_list<int> codes) {
    std::string s;
    for (int c : codes) s.push_back(static_cast<char>(c));
    return s;
}
}  // namespace

TEST(GlyphTable, EveryCodeTheProgramWritesHasASymbol) {
    std::set<int> used;
    for (int c = 128; c <= 149; ++c) used.insert(c);  // objects, day rulers, nodes, apogees, Chiron, lots
    for (int s = 1; s <= 12; ++s) used.insert(SignGlyph(s));
    for (int h = 1; h <= 12; ++h) used.insert(HouseGlyph(h));
    used.insert(kRetrogradeGlyph);
    for (int a = 0; a <= 6; ++a) used.insert(AspectGlyph(a));
    used.insert(189);  // class labels of the orb grids
    used.insert(205);
    for (int code : used) {
        const GlyphEntry* g = FindGlyph(static_cast<std::uint8_t>(code));
        ASSERT_NE(g, nullptr) << code;
        EXPECT_GE(g->symbol, 0x2100u) << code;
        EXPECT_FALSE(g->meaning.empty()) << code;
    }
    EXPECT_EQ(kGlyphCount, used.size()) << "table has codes nobody writes";
    for (std::size_t i = 1; i < kGlyphCount; ++i) EXPECT_LT(kGlyphTable[i - 1].code, kGlyphTable[i].code);
}

TEST(GlyphTable, KnownSymbols) {
    struct Case {
        int code;
        char32_t symbol;
    } cases[] = {
        {128, U'\u2647'}, {137, U'\u2609'}, {136, U'\u263D'}, {135, U'\u263F'},  // Pluto, Sun, Moon, Mercury
        {141, U'\u260A'}, {143, U'\u26B8'}, {145, U'\u26B7'},                    // node, Black Moon, Chiron
        {150, U'\u2648'}, {161, U'\u2653'},                                      // Aries, Pisces
        {162, U'\u2160'}, {171, U'\u2169'}, {173, U'\u216B'},                    // houses I, X, XII
        {174, U'\u211E'},                                                        // retrograde
        {178, U'\u260C'}, {180, U'\u26B9'}, {181, U'\u25A1'}, {182, U'\u25B3'}, {184, U'\u260D'},
    };
    for (const Case& c : cases) EXPECT_EQ(GlyphToUnicode(static_cast<std::uint8_t>(c.code)), c.symbol) << c.code;
}

TEST(GlyphTable, GroupsAreDistinct) {
    // Within each group every glyph must be told apart on screen.
    auto distinct = [](int first, int last) {
        std::set<char32_t> seen;
        for (int c = first; c <= last; ++c) seen.insert(GlyphToUnicode(static_cast<std::uint8_t>(c)));
        return seen.size() == static_cast<std::size_t>(last - first + 1);
    };
    EXPECT_TRUE(distinct(128, 139));  // objects 0-11
    EXPECT_TRUE(distinct(145, 149));  // Chiron and the lots
    EXPECT_TRUE(distinct(150, 161));  // signs
    EXPECT_TRUE(distinct(162, 173));  // houses
    EXPECT_TRUE(distinct(178, 184));  // aspects
    // And no symbol of one group reappears in another.
    std::set<char32_t> all;
    for (int c : {128, 129, 130, 131, 132, 133, 134, 135, 136, 137, 138, 139, 141, 143, 145, 146, 147, 148, 149})
        EXPECT_TRUE(all.insert(GlyphToUnicode(static_cast<std::uint8_t>(c))).second) << c;
    for (int c = 150; c <= 184; ++c) {
        if (FindGlyph(static_cast<std::uint8_t>(c))) {
            EXPECT_TRUE(all.insert(GlyphToUnicode(static_cast<std::uint8_t>(c))).second) << c;
        }
    }
}

TEST(GlyphText, LettersDigitsAndDegreeSignStayText) {
    // A star list line: name, degrees, minutes, sign glyph (Gemini).
    const std::string line = "\xC0\xEB\xFC\xE4\xE5\xE1\xE0\xF0\xE0\xED     9\xB0" "47' " + Bytes({152});
    EXPECT_EQ(GlyphTextToUtf8(line), "Альдебаран     9°47' ♊");
    // A forecast line: object glyph, retrograde, house, aspect, natal glyph, cusp label "Аsс".
    const std::string forecast = Bytes({131, 174, ' ', 169, ' ', ' ', 181, ' ', ' ', 137}) + " \xC0s\xF1";
    EXPECT_EQ(GlyphTextToUtf8(forecast), "♄℞ Ⅷ  □  ☉ Аsс");
}

TEST(GlyphText, LabelOnlyCodesKeepTheirLetterInRunningText) {
    // 205 is the Cyrillic "Н": a name in a glyph-font memo must not turn into a symbol.
    EXPECT_EQ(GlyphTextToUtf8("\xCD\xE0\xF2\xE0\xEB\xFC\xFF"), "Наталья");
    EXPECT_EQ(GlyphToUnicode(205), U'\u041D');
    EXPECT_EQ(GlyphLabelToUnicode(205), U'\u2302');
    EXPECT_EQ(GlyphLabelToUnicode(189), U'\u25C7');
    // Ordinary codes read the same either way.
    EXPECT_EQ(GlyphLabelToUnicode(150), GlyphToUnicode(150));
    EXPECT_EQ(GlyphLabelToUnicode('A'), U'A');
}
