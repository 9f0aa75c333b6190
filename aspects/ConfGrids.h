#pragma once
// The texts of the settings grids and the edits on them. The settings panel shows these
// cells and maps its keys and focus changes to the operations below; every rule about what
// an edit does to the orb and aspect tables lives here.
//
// Cells are addressed (column, row) with row 0 the header and column 0 the labels, as the
// panel shows them. Texts are cp1251. Numbers are written and read with the platform's
// decimal separator, given by the caller.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "aspects/tables.h"

namespace zori {

class TextGrid {
public:
    TextGrid(int cols, int rows) : cols_(cols), rows_(rows), cells_(static_cast<std::size_t>(cols * rows)) {}
    int cols() const { return cols_; }
    int rows() const { return rows_; }
    std::string& at(int col, int row);
    const std::string& at(int col, int row) const;
    bool operator==(const TextGrid&) const = default;

private:
    int cols_, rows_;
    std::vector<std::string> cells_;
};

enum class GridKey { Insert = 45, Delete = 46 };

// The three minor-aspect grids: first aspect and number of aspect rows of each.
inline constexpr std::array<int, 3> kMinorFirst{7, 30, 52};
inline constexpr std::array<int, 3> kMinorRows{23, 22, 13};

struct ConfGrids {
    TextGrid orbs0{3, kClassCount + 1};         // SGorbs0: class, applying ("сх."), separating ("расх.")
    TextGrid tab{kClassCount + 1, kClassCount + 1};  // SGtab: cell (i+1, j+1) = PairOrbs[i][j]
    TextGrid asp{2, kMainAspectCount + 1};       // SGasp: aspect glyph, orb
    std::array<TextGrid, 3> minor{TextGrid{3, 24}, TextGrid{3, 23}, TextGrid{3, 16}};  // SGminor1..3
    std::int32_t lfonColour = 0;  // colour shown by Lfon; becomes BackColour when the panel closes
    int colourTarget = 0;         // 1..6 the line colour of that aspect, 255 the background
    bool operator==(const ConfGrids&) const = default;
};

// The label of object class c (cp1251): a blank and its glyph, or "Аsс" / "МС".
std::string ClassLabel(int c);

// Headers, class labels, aspect glyph labels and the fixed texts of SGminor3.
void FillGridLabels(ConfGrids& g);
// Fraction and angle columns of the minor grids.
void FillMinorNames(ConfGrids& g, const MinorNames& names);

// SGorbs0 from the object orbs: column 1 the applying orb where its byte is set, column 2 the
// separating orb where its byte is set, other cells empty. `nodeApogeeFives` also shows "5"
// in the applying cell of the nodes and both cells of the apogees, as at start-up, where
// those pair orbs are held at 5.
void FillObjectOrbGrid(ConfGrids& g, const ObjectOrbs& orbs, char sep, bool nodeApogeeFives);
// SGtab: [i][j] where the entry is in use under the use bytes of `useBytes`, else empty.
void FillPairOrbGrid(ConfGrids& g, const PairOrbs& pairs, const ObjectOrbs& useBytes, char sep);
// The orb cells of SGasp and the three minor grids: the orb where the aspect is in use.
void FillAspectGrids(ConfGrids& g, const AspectTable& table, char sep);

// Leaving a grid takes its cells into the tables. A cell that is not a number raises
// ConvertError; the cells before it have been taken.
//
// SGorbs0: a value sets the orb and its use byte, an empty cell clears both; then PairOrbs is
// recomputed whole and SGtab refilled. Its first "." counts as the decimal separator.
void LeaveObjectOrbGrid(ConfGrids& g, OrbTables& t, char sep);
// SGtab: every cell into PairOrbs; empty = 0.
void LeavePairOrbGrid(const ConfGrids& g, OrbTables& t, char sep);
// SGasp rows 1-7 into aspects 0-6: in use when the orb is above 0; empty = 0, not in use.
void LeaveAspectGrid(const ConfGrids& g, AspectTable& table, char sep);
// SGminor1..3 (which = 0..2): the orb column into aspects 7-29, 30-51, 52-64, the same rule.
void LeaveMinorGrid(const ConfGrids& g, int which, AspectTable& table, char sep);

// Delete and Insert. `standard` is the standard table ("ps0.dta" / "asp0.dta").
//   SGorbs0: Delete on a label clears the row, on the header of column 1 or 2 that column.
//   Insert on a label gives the row the standard applying and separating orbs; on a column
//   header that column the standard values under the standard use bytes. These act on the
//   texts only; the tables follow when the grid is left.
void ObjectOrbGridKey(ConfGrids& g, GridKey key, int col, int row, const ObjectOrbs& standard, char sep);
//   SGasp: Delete on row r takes aspect r-1 out of use, on the header all seven. Insert on
//   row r brings aspect r-1 into use with its standard orb; on the header aspects 0, 2, 3, 4
//   and 6, leaving 1 and 5 out of use.
void AspectGridKey(ConfGrids& g, GridKey key, int row, AspectTable& table, const AspectTable& standard,
                   char sep);
//   SGminor1..3: Delete on a row clears its orb cell; on the header of SGminor1 every minor
//   aspect goes out of use, of SGminor2/3 those of that grid. Insert on a row brings its
//   aspect into use with the standard orb; on the header all minor aspects (SGminor1) or
//   those of the grid.
void MinorGridKey(ConfGrids& g, int which, GridKey key, int row, AspectTable& table,
                  const AspectTable& standard, const MinorNames& names, char sep);

// The colour chosen in the colour box goes to Lfon for target 64 or above, otherwise to the
// line colour of aspect `colourTarget`. Aspect 0 is never a target from the panel.
void SelectColour(ConfGrids& g, AspectTable& table, std::int32_t colour);

}  // namespace zori
