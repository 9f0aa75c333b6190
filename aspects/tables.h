#pragma once
// The orb, aspect and colour tables with their files. Every file holds one record of a fixed
// size; Encode/Decode give its exact bytes, Load/Write go through the file layer. A loader
// decodes into a temporary and hands it back only when the whole record was read, so a
// missing or short file leaves the caller's table as it was.
#include <array>
#include <cstdint>
#include <string>

#include "engine/counting.h"
#include "engine/zfile.h"

namespace zori {

inline constexpr int kClassCount = 21;   // object classes of ObjectClass, 0..20
inline constexpr int kAspectCount = 65;  // aspect indexes 0..64; 0..6 the main aspects
inline constexpr int kMainAspectCount = 7;
inline constexpr int kMinorNameCount = 69;
inline constexpr std::size_t kMinorNameCapacity = 32;

// ---- ObjectOrbs: "ps.dta" / "ps0.dta", 378 bytes ----------------------------------------

struct ClassOrbs {
    double applying = 0;        // degrees
    double separating = 0;      // degrees
    std::uint8_t applyingOn = 0;    // non-zero = the applying orb is in use
    std::uint8_t separatingOn = 0;  // non-zero = the separating orb is in use
    // The two use bytes double as the class's visibility on the wheel and in the calendars.
    bool visible() const { return applyingOn != 0 || separatingOn != 0; }
    bool operator==(const ClassOrbs&) const = default;
};

struct ObjectOrbs {
    std::array<ClassOrbs, kClassCount> cls{};
    bool operator==(const ObjectOrbs&) const = default;
};

// ---- PairOrbs: "sg.dta" / "sg0.dta", 3528 bytes -------------------------------------------
// v[i][j] with j >= i is the applying orb of the pair of classes i and j, with j < i the
// separating orb of that pair.

struct PairOrbs {
    std::array<std::array<double, kClassCount>, kClassCount> v{};
    bool operator==(const PairOrbs&) const = default;
};

// ---- AspectTable: "asp.dta", "asp0.dta", "asp1.dta", "aspp.dta", 1170 bytes ----------------

struct AspectTable {
    std::array<Ext, kAspectCount> orb{};               // fixed orb, degrees
    std::array<std::int32_t, kAspectCount> inUse{};    // > 0 = in use
    std::array<std::int32_t, kAspectCount> colour{};   // line colour 0x00BBGGRR
    bool used(int k) const { return inUse[static_cast<std::size_t>(k)] > 0; }
    bool operator==(const AspectTable&) const = default;
};

// ---- AspectAngles: "aspects.dta", 650 bytes ----------------------------------------------

struct AspectAngles {
    std::array<Ext, kAspectCount> angle{};  // degrees; the detector uses the absolute value
    bool operator==(const AspectAngles&) const = default;
};

// ---- MinorNames: "minor.ttt", 2277 bytes = 69 short strings ------------------------------
// Each text is "fraction=angle" plus one closing character (cp1251). Strings 0-22 label the
// aspects 7-29, 23-44 the aspects 30-51, 46-58 the aspects 52-64; 45 and 59-68 are not shown.

struct MinorNames {
    std::array<std::string, kMinorNameCount> text{};
    bool operator==(const MinorNames&) const = default;
};

// The fraction (text before "=") and the angle (text after it, without the string's last
// character), each trimmed of blanks.
std::string MinorFraction(const std::string& text);
std::string MinorAngle(const std::string& text);
// The string index that labels aspect k (7..64).
int MinorNameIndex(int aspect);

// ---- BackColour: "fon.dta", 4 bytes -------------------------------------------------------

struct BackColour {
    std::int32_t colour = 0;  // 0x00BBGGRR
    bool operator==(const BackColour&) const = default;
};

// ---- house system at start: "hsystem.dta", text ------------------------------------------
// 0 Koch, 1 Placidus, 2 equal houses from the MC, 3 equal houses from the Ascendant.
inline constexpr int kHouseSystemChoices = 4;

// ---- the in-memory orb and aspect tables ------------------------------------------------
// The working tables the detector and the wheel read, with the standard copies the settings
// panel restores from. `aspects` is the set of the chart wheel and the aspect lists,
// `calendar` the set of the aspect calendars; `aspects1` is loaded and kept.

struct OrbTables {
    ObjectOrbs objectOrbs;      // "ps.dta"
    ObjectOrbs objectOrbsStd;   // "ps0.dta"
    PairOrbs pairOrbs;          // "sg.dta", node and apogee entries forced to 5
    PairOrbs pairOrbsStd;       // "sg0.dta"
    AspectAngles angles;        // "aspects.dta"
    AspectTable aspectsStd;     // "asp0.dta"
    AspectTable aspects1;       // "asp1.dta"
    AspectTable aspects;        // "asp.dta"
    AspectTable calendar;       // "aspp.dta"
    MinorNames minorNames;      // "minor.ttt"
    bool operator==(const OrbTables&) const = default;
};

// ---- file names ---------------------------------------------------------------------------

inline constexpr const char* kBackColourFile = "fon.dta";
inline constexpr const char* kConfFile = "conf.rec";
inline constexpr const char* kObjectOrbsFile = "ps.dta";
inline constexpr const char* kObjectOrbsStdFile = "ps0.dta";
inline constexpr const char* kPairOrbsFile = "sg.dta";
inline constexpr const char* kPairOrbsStdFile = "sg0.dta";
inline constexpr const char* kAspectAnglesFile = "aspects.dta";
inline constexpr const char* kAspectTableFile = "asp.dta";
inline constexpr const char* kAspectTableStdFile = "asp0.dta";
inline constexpr const char* kAspectTable1File = "asp1.dta";
inline constexpr const char* kAspectTableCalendarFile = "aspp.dta";
inline constexpr const char* kMinorNamesFile = "minor.ttt";
inline constexpr const char* kHouseSystemFile = "hsystem.dta";

inline constexpr std::size_t kObjectOrbsSize = 378;
inline constexpr std::size_t kPairOrbsSize = 3528;
inline constexpr std::size_t kAspectTableSize = 1170;
inline constexpr std::size_t kAspectAnglesSize = 650;
inline constexpr std::size_t kMinorNamesSize = 2277;
inline constexpr std::size_t kBackColourSize = 4;

// ---- byte layouts -------------------------------------------------------------------------
// Decode raises IoError naming `file` when the record is shorter than its layout.

Bytes EncodeObjectOrbs(const ObjectOrbs& t);
ObjectOrbs DecodeObjectOrbs(const Bytes& b, const std::string& file = kObjectOrbsFile);
Bytes EncodePairOrbs(const PairOrbs& t);
PairOrbs DecodePairOrbs(const Bytes& b, const std::string& file = kPairOrbsFile);
Bytes EncodeAspectTable(const AspectTable& t);
AspectTable DecodeAspectTable(const Bytes& b, const std::string& file = kAspectTableFile);
Bytes EncodeAspectAngles(const AspectAngles& t);
AspectAngles DecodeAspectAngles(const Bytes& b, const std::string& file = kAspectAnglesFile);
Bytes EncodeMinorNames(const MinorNames& t);
MinorNames DecodeMinorNames(const Bytes& b, const std::string& file = kMinorNamesFile);
Bytes EncodeBackColour(const BackColour& t);
BackColour DecodeBackColour(const Bytes& b, const std::string& file = kBackColourFile);

// ---- files: `path` is the full path of the file ------------------------------------------
// Readers read record 0 of a file of one-record length (a longer file is accepted, as a file
// of records is); writers replace the file whole and atomically.

ObjectOrbs LoadObjectOrbs(const std::string& path);
void WriteObjectOrbs(const std::string& path, const ObjectOrbs& t);
PairOrbs LoadPairOrbs(const std::string& path);
void WritePairOrbs(const std::string& path, const PairOrbs& t);
AspectTable LoadAspectTable(const std::string& path);
void WriteAspectTable(const std::string& path, const AspectTable& t);
AspectAngles LoadAspectAngles(const std::string& path);
void WriteAspectAngles(const std::string& path, const AspectAngles& t);
MinorNames LoadMinorNames(const std::string& path);
void WriteMinorNames(const std::string& path, const MinorNames& t);
BackColour LoadBackColour(const std::string& path);
void WriteBackColour(const std::string& path, const BackColour& t);
// One integer on the first line; a number outside 0..3 or an empty file raises IoError, a
// text that is not a number ConvertError.
int LoadHouseSystem(const std::string& path);
void WriteHouseSystem(const std::string& path, int system);

}  // namespace zori
