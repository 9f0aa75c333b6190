#include <gtest/gtest.h>

#include "engine/cp1251.h"
#include "engine/errors.h"
#include "ui/EntryRules.h"

using namespace zori;
using namespace zori::ui;

TEST(EntryRules, DateTimeAndZoneValidation) {
    struct { const char* text; bool ok; } dates[] = {
        {"2902+2000", true}, {"2902+1900", false}, {"3104+2011", false}, {"3104-0044", false},
        {"3201+2011", false}, {"0001+2011", false}, {"0100+2011", false}, {"0113+2011", false},
        {"3112-4000", true}, {"2902-0004", true}, {"2902-0001", false}, {"0101+2011", true},
    };
    for (auto c : dates) EXPECT_EQ(ValidDate(c.text), c.ok) << c.text;
    struct { const char* text; bool ok; } times[] = {
        {"240000", true}, {"240001", false}, {"236000", false}, {"235959", true},
        {"000000", true}, {"120060", false}, {"250000", false},
    };
    for (auto c : times) EXPECT_EQ(ValidTime(c.text), c.ok) << c.text;
    struct { const char* text; bool ok; } zones[] = {
        {"-1200", true}, {"+2500", false}, {"+0360", false}, {"+2400", true}, {"-2400", true},
        {"+0300", true}, {"-2459", true},
    };
    for (auto c : zones) EXPECT_EQ(ValidZone(c.text), c.ok) << c.text;
    EXPECT_THROW(ValidTime("12a000"), ConvertError);
}

TEST(EntryRules, SexFieldBothKeyboardLayouts) {
    const char M = '\xCC', Zh = '\xC6';
    struct { const char* typedUtf8; char stored; } cases[] = {
        {"М", M}, {"м", M}, {"M", M}, {"m", M}, {"V", M}, {"v", M}, {"Ь", M}, {"ь", M},
        {"Ж", Zh}, {"ж", Zh}, {"W", Zh}, {"w", Zh}, {"Ц", Zh}, {"ц", Zh}, {";", Zh}, {":", Zh},
        {"0", '0'}, {"x", '0'}, {"1", '0'}, {"Я", '0'},
    };
    for (auto c : cases) EXPECT_EQ(SexFromTyped(Utf8ToCp1251(c.typedUtf8)[0]), c.stored) << c.typedUtf8;
    // Three clicks from М come back to М; anything unknown becomes 0.
    EXPECT_EQ(SexCycle(SexCycle(SexCycle(M))), M);
    EXPECT_EQ(SexCycle('x'), '0');
}

TEST(EntryRules, EventIndexKeys) {
    struct { const char* keyUtf8; char code; bool list; } cases[] = {
        {"0", '0', false}, {"9", '9', false}, {"B", 'B', false}, {"N", 'N', false},
        {"И", 'B', false}, {"Т", 'N', false}, {"b", 'N', true}, {"x", 'N', true}, {"и", 'N', true},
    };
    for (auto c : cases) {
        bool list = false;
        EXPECT_EQ(IndexFromKey(Utf8ToCp1251(c.keyUtf8)[0], list), c.code) << c.keyUtf8;
        EXPECT_EQ(list, c.list) << c.keyUtf8;
    }
    EXPECT_EQ(IndexFromText(Utf8ToCp1251("Иx")), 'B');
    EXPECT_EQ(IndexFromText(Utf8ToCp1251("Т")), 'N');
    EXPECT_EQ(IndexFromText("7"), '7');
}

TEST(EntryRules, DateFixUpRepairsSignByCaret) {
    struct { const char* in; int caret; const char* out; int caretOut; } cases[] = {
        {"1503 1985", 6, "1503+1985", 6},   // sign slot blank while typing there
        {"1503 1985", 5, "1503+1985", 7},   // caret on the "/" jumps past the sign
        {"1503 1985", 2, "150301985", 2},   // elsewhere: blanks read as 0, sign left alone
        {"1503-1985", 7, "1503-1985", 7},
        {"15", 1, "0101+2011", 1},          // short text: the default date
        {"1_03+1985", 1, "1003+1985", 1},
    };
    for (auto c : cases) {
        int caret = c.caret;
        EXPECT_EQ(FixDateOnChange(c.in, caret), c.out) << c.in;
        EXPECT_EQ(caret, c.caretOut) << c.in;
    }
}

TEST(EntryRules, LanguageTables) {
    EXPECT_EQ(Cp1251ToUtf8(EventIndexRow(0, 0)), "N - нет события");
    EXPECT_EQ(Cp1251ToUtf8(EventIndexRow(1, 11)), "9 - Sun");
    EXPECT_EQ(Cp1251ToUtf8(ThemePlanetRow(1, 0)), "Karma");
    EXPECT_EQ(Cp1251ToUtf8(ThemePlanetRow(7, 11)), "Долгота");  // unknown language byte: Russian
    for (int lang : {0, 1})
        for (int r = 0; r < 12; ++r) EXPECT_EQ(EventIndexRow(lang, r)[0], EventIndexRow(0, r)[0]);
    EXPECT_EQ(Cp1251ToUtf8(WeekdayName(1)), "пн");
    EXPECT_EQ(Cp1251ToUtf8(WeekdayName(7)), "вс");
}
