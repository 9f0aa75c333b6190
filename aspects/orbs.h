#pragma once
// Pair orbs derived from object orbs, and the numbers of the settings grids.
#include <optional>
#include <string>
#include <string_view>

#include "aspects/tables.h"

namespace zori {

// The pair orb of two object orbs p (row class) and q (column class): two small orbs give the
// smaller, two large ones (above 8.5) the larger, a small with a large one the small plus 0.5.
double PairOrb(double p, double q);

// Entry [i][j] is in use when both classes have the applying byte set (j >= i) or both the
// separating byte (j < i).
bool PairEntryInUse(const ObjectOrbs& orbs, int i, int j);

// The whole pair table from the object orbs; entries not in use are 0.
PairOrbs ComputePairOrbs(const ObjectOrbs& orbs);

// After "sg.dta" is loaded the node and apogee rows and columns (classes 13 and 14 against
// classes 0..16) are held at 5 degrees in memory.
inline constexpr double kNodeApogeeOrb = 5.0;
void ForceNodeApogeeOrbs(PairOrbs& pairs);

// Grid texts. A cell is trimmed; an empty cell is "no value" (nullopt). Otherwise it must be a
// decimal number written with `decimalSeparator` (optional sign, digits, one separator,
// optional exponent), else ConvertError is raised carrying the text.
std::optional<Ext> ParseGridNumber(std::string_view text, char decimalSeparator);
// The shortest form of up to 15 significant digits, with `decimalSeparator`.
std::string FormatGridNumber(Ext value, char decimalSeparator);
// The object-orb grid accepts a point as well: its first "." becomes the separator.
std::string DotToSeparator(std::string_view text, char decimalSeparator);

}  // namespace zori
