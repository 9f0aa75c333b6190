#include "aspects/ConfGrids.h"

#include <stdexcept>

#include "aspects/orbs.h"
#include "engine/cp1251.h"

namespace zori {

namespace {

std::size_t U(int i) { return static_cast<std::size_t>(i); }

std::string Glyph(int code) { return std::string(1, static_cast<char>(code)); }

// Captions are written here in UTF-8 and kept in cp1251 like all core text.
std::string Cp(const char* utf8) { return Utf8ToCp1251(utf8); }

void FillMinorHeader(TextGrid& t) {
    t.at(0, 0) = Cp("доля");
    t.at(1, 0) = Cp("град");
    t.at(2, 0) = Cp("орб");
}

void FillAspectHeader(TextGrid& t) {
    t.at(0, 0) = Cp("асп:");
    t.at(1, 0) = Cp("орб");
}

void FillOrbs0Header(TextGrid& t, int col) {
    static const char* const kHead[] = {"орбы", "сх.", "расх."};
    t.at(col, 0) = Cp(kHead[col]);
}

void FillMinorRowName(TextGrid& t, int which, int row, const MinorNames& names) {
    int k = MinorNameIndex(kMinorFirst[U(which)] + row - 1);
    t.at(0, row) = MinorFraction(names.text[U(k)]);
    t.at(1, row) = MinorAngle(names.text[U(k)]);
}

std::string OrbText(Ext v, char sep) { return FormatGridNumber(v, sep); }

// A cell of an orb column: the value, or nullopt when empty.
std::optional<Ext> CellValue(const std::string& text, char sep) { return ParseGridNumber(text, sep); }

void TakeOrb(AspectTable& table, int aspect, const std::optional<Ext>& v) {
    Ext orb = v ? *v : 0;
    table.orb[U(aspect)] = orb;
    table.inUse[U(aspect)] = orb > 0 ? 1 : 0;
}

void SetInUse(AspectTable& table, int aspect, const AspectTable& standard, bool on) {
    if (on) {
        table.orb[U(aspect)] = standard.orb[U(aspect)];
        table.inUse[U(aspect)] = 1;
    } else {
        table.inUse[U(aspect)] = 0;
    }
}

}  // namespace

std::string& TextGrid::at(int col, int row) {
    if (col < 0 || col >= cols_ || row < 0 || row >= rows_) throw std::out_of_range("grid cell out of range");
    return cells_[U(row * cols_ + col)];
}
const std::string& TextGrid::at(int col, int row) const {
    if (col < 0 || col >= cols_ || row < 0 || row >= rows_) throw std::out_of_range("grid cell out of range");
    return cells_[U(row * cols_ + col)];
}

std::string ClassLabel(int c) {
    if (c >= 0 && c <= 12) return " " + Glyph(128 + c);
    switch (c) {
        case 13: return " " + Glyph(141);
        case 14: return " " + Glyph(143);
        case 15: return " " + Glyph(145);
        case 16: return " " + Glyph(146);
        case 17: return Utf8ToCp1251("Аsс");  // Cyrillic А and с around a Latin s, as shown
        case 18: return Utf8ToCp1251("МС");
        case 19: return " " + Glyph(205);
        case 20: return " " + Glyph(189);
        default: return {};
    }
}

void FillGridLabels(ConfGrids& g) {
    for (int col = 0; col < 3; ++col) FillOrbs0Header(g.orbs0, col);
    g.tab.at(0, 0) = Cp("орбы");
    for (int c = 0; c < kClassCount; ++c) {
        g.orbs0.at(0, c + 1) = ClassLabel(c);
        g.tab.at(0, c + 1) = ClassLabel(c);
        g.tab.at(c + 1, 0) = ClassLabel(c);
    }
    FillAspectHeader(g.asp);
    for (int r = 1; r <= kMainAspectCount; ++r) g.asp.at(0, r) = "  " + Glyph(177 + r);
    for (auto& m : g.minor) FillMinorHeader(m);
    g.minor[2].at(0, 15) = Cp("все");
    g.minor[2].at(2, 15) = " 1.5";
}

void FillMinorNames(ConfGrids& g, const MinorNames& names) {
    for (int w = 0; w < 3; ++w)
        for (int r = 1; r <= kMinorRows[U(w)]; ++r) FillMinorRowName(g.minor[U(w)], w, r, names);
}

void FillObjectOrbGrid(ConfGrids& g, const ObjectOrbs& orbs, char sep, bool nodeApogeeFives) {
    for (int c = 0; c < kClassCount; ++c) {
        const auto& o = orbs.cls[U(c)];
        g.orbs0.at(1, c + 1) = o.applyingOn ? OrbText(o.applying, sep) : std::string();
        g.orbs0.at(2, c + 1) = o.separatingOn ? OrbText(o.separating, sep) : std::string();
    }
    if (nodeApogeeFives) {
        g.orbs0.at(1, 14) = "5";
        g.orbs0.at(1, 15) = "5";
        g.orbs0.at(2, 15) = "5";
    }
}

void FillPairOrbGrid(ConfGrids& g, const PairOrbs& pairs, const ObjectOrbs& useBytes, char sep) {
    for (int i = 0; i < kClassCount; ++i)
        for (int j = 0; j < kClassCount; ++j)
            g.tab.at(i + 1, j + 1) = PairEntryInUse(useBytes, i, j) ? OrbText(pairs.v[U(i)][U(j)], sep) : std::string();
}

void FillAspectGrids(ConfGrids& g, const AspectTable& table, char sep) {
    for (int r = 1; r <= kMainAspectCount; ++r)
        g.asp.at(1, r) = table.used(r - 1) ? OrbText(table.orb[U(r - 1)], sep) : std::string();
    for (int w = 0; w < 3; ++w)
        for (int r = 1; r <= kMinorRows[U(w)]; ++r) {
            int k = kMinorFirst[U(w)] + r - 1;
            g.minor[U(w)].at(2, r) = table.used(k) ? OrbText(table.orb[U(k)], sep) : std::string();
        }
}

void LeaveObjectOrbGrid(ConfGrids& g, OrbTables& t, char sep) {
    for (int c = 0; c < kClassCount; ++c) {
        auto& o = t.objectOrbs.cls[U(c)];
        for (int col = 1; col <= 2; ++col) {
            auto v = CellValue(DotToSeparator(g.orbs0.at(col, c + 1), sep), sep);
            double orb = v ? static_cast<double>(*v) : 0.0;
            std::uint8_t on = v ? 1 : 0;
            if (col == 1) {
                o.applying = orb;
                o.applyingOn = on;
            } else {
                o.separating = orb;
                o.separatingOn = on;
            }
        }
    }
    t.pairOrbs = ComputePairOrbs(t.objectOrbs);
    FillPairOrbGrid(g, t.pairOrbs, t.objectOrbs, sep);
}

void LeavePairOrbGrid(const ConfGrids& g, OrbTables& t, char sep) {
    for (int i = 0; i < kClassCount; ++i)
        for (int j = 0; j < kClassCount; ++j) {
            auto v = CellValue(g.tab.at(i + 1, j + 1), sep);
            t.pairOrbs.v[U(i)][U(j)] = v ? static_cast<double>(*v) : 0.0;
        }
}

void LeaveAspectGrid(const ConfGrids& g, AspectTable& table, char sep) {
    for (int r = 1; r <= kMainAspectCount; ++r) TakeOrb(table, r - 1, CellValue(g.asp.at(1, r), sep));
}

void LeaveMinorGrid(const ConfGrids& g, int which, AspectTable& table, char sep) {
    const auto w = U(which);
    for (int r = 1; r <= kMinorRows[w]; ++r) TakeOrb(table, kMinorFirst[w] + r - 1, CellValue(g.minor[w].at(2, r), sep));
}

void ObjectOrbGridKey(ConfGrids& g, GridKey key, int col, int row, const ObjectOrbs& standard, char sep) {
    auto& t = g.orbs0;
    if (col == 0 && row > 0 && row <= kClassCount) {
        const auto& s = standard.cls[U(row - 1)];
        if (key == GridKey::Delete) {
            t.at(1, row).clear();
            t.at(2, row).clear();
        } else {
            t.at(1, row) = OrbText(s.applying, sep);
            t.at(2, row) = OrbText(s.separating, sep);
        }
        t.at(0, row) = ClassLabel(row - 1);
    } else if (row == 0 && (col == 1 || col == 2)) {
        for (int r = 1; r <= kClassCount; ++r) {
            const auto& s = standard.cls[U(r - 1)];
            std::string& cell = t.at(col, r);
            cell.clear();
            if (key == GridKey::Insert) {
                if (col == 1 && s.applyingOn) cell = OrbText(s.applying, sep);
                if (col == 2 && s.separatingOn) cell = OrbText(s.separating, sep);
            }
        }
        FillOrbs0Header(t, col);
    }
}

void AspectGridKey(ConfGrids& g, GridKey key, int row, AspectTable& table, const AspectTable& standard, char sep) {
    auto& t = g.asp;
    if (row > 0 && row <= kMainAspectCount) {
        int k = row - 1;
        SetInUse(table, k, standard, key == GridKey::Insert);
        t.at(1, row) = key == GridKey::Insert ? OrbText(table.orb[U(k)], sep) : std::string();
    } else if (row == 0) {
        FillAspectHeader(t);
        for (int k = 0; k < kMainAspectCount; ++k) {
            // The two special main aspects (30 and 150 degrees) stay out of use.
            bool on = key == GridKey::Insert && k != 1 && k != 5;
            SetInUse(table, k, standard, on);
            t.at(1, k + 1) = on ? OrbText(table.orb[U(k)], sep) : std::string();
        }
    }
}

void MinorGridKey(ConfGrids& g, int which, GridKey key, int row, AspectTable& table, const AspectTable& standard,
                  const MinorNames& names, char sep) {
    const auto w = U(which);
    auto& t = g.minor[w];
    if (row > 0 && row <= kMinorRows[w]) {
        int k = kMinorFirst[w] + row - 1;
        if (key == GridKey::Delete) {
            t.at(2, row).clear();
            FillMinorRowName(t, which, row, names);
        } else {
            SetInUse(table, k, standard, true);
            t.at(2, row) = OrbText(table.orb[U(k)], sep);
        }
    } else if (row == 0) {
        // The header of the first grid speaks for all three.
        int from = which == 0 ? 0 : which;
        int to = which == 0 ? 2 : which;
        for (int m = from; m <= to; ++m) {
            auto& mt = g.minor[U(m)];
            FillMinorHeader(mt);
            for (int r = 1; r <= kMinorRows[U(m)]; ++r) {
                int k = kMinorFirst[U(m)] + r - 1;
                bool on = key == GridKey::Insert;
                SetInUse(table, k, standard, on);
                mt.at(2, r) = on ? OrbText(table.orb[U(k)], sep) : std::string();
            }
        }
    }
}

void SelectColour(ConfGrids& g, AspectTable& table, std::int32_t colour) {
    if (g.colourTarget >= 64) {
        g.lfonColour = colour;
    } else if (g.colourTarget > 0) {
        table.colour[U(g.colourTarget)] = colour;
    }
}

}  // namespace zori
