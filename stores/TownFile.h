#pragma once
// The town file "geo.dta": 52-byte records (name, longitude, latitude), searched by exact
// name. Every operation opens the file, works and closes it again; nothing is cached, so the
// window and the command line always see what is on disk.
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "engine/counting.h"
#include "engine/zfile.h"
#include "stores/DataRecord.h"

namespace zori {

inline constexpr const char* kTownFileName = "geo.dta";
inline constexpr const char* kTownTempName = "geo1.dta";
inline constexpr const char* kDefaultTownFileName = "town.txt";
inline constexpr std::size_t kTownRecordSize = 52;
inline constexpr std::size_t kTownNameCapacity = 31;
// A chart's place fields hold 30 characters: a town named longer could never be found from one,
// so names the program writes itself are cut to this.
inline constexpr std::size_t kPlaceCapacity = 30;
// The town the shipped settings name as the default town ("МОСКВА"): the default chart of a new
// database is placed there, so the shipped town file must hold it.
inline constexpr const char* kShippedDefaultTown = "\xCC\xCE\xD1\xCA\xC2\xC0";
// A longitude above 360 marks a town that was not found; the search sets this value.
inline constexpr Ext kUnknownLongitude = 400;

struct TownRecord {
    std::string name;  // cp1251, capacity 31
    Ext longitude = 0;  // degrees, east positive
    Ext latitude = 0;   // degrees, north positive
};

Bytes EncodeTown(const TownRecord& t);
TownRecord DecodeTown(const Bytes& b, const std::string& file = {});

std::string TownPath(const std::string& dir);

// Every whole record of the town file in file order (a partial trailing record, left by an
// interrupted write, is ignored). A missing file raises IoError.
std::vector<TownRecord> ReadTowns(const std::string& dir);

// Rewrites "geo.dta" without deleted (blank-named) records. The new file is written whole as
// "geo1.dta" and then renamed over "geo.dta", so a failure at any point leaves "geo.dta" as it
// was. A missing "geo.dta" raises IoError: the town file is never created here.
void CompactTowns(const std::string& dir);

// The town box's items: the names of all records in file order (the box sorts them).
std::vector<std::string> FillTownBox(const std::string& dir);

struct TownLookup {
    Ext longitude = kUnknownLongitude;
    Ext latitude = 0;
    bool found = false;
    std::size_t index = 0;  // record position of the match in the file
    TownRecord record;      // the matching record (the record buffer)
};
// First record, in file order, whose trimmed name equals `name` exactly (same characters,
// same case). The caller trims `name`. Not found: longitude 400, latitude 0.
TownLookup FindTown(const std::string& dir, const std::string& name);

// Appends one record at the end of "geo.dta" (which must exist).
void AppendTown(const std::string& dir, const TownRecord& t);

// Deletes the first town of that exact (trimmed) name: its name is blanked and the file
// compacted. Returns false when there is no such town; nothing is written then.
bool DeleteTown(const std::string& dir, const std::string& name);

// ---- the three places of a chart ------------------------------------------------------

struct PlaceCoord {
    Ext longitude = kUnknownLongitude;
    Ext latitude = 0;
    bool known() const { return longitude <= 360; }
};

enum PlaceFlag { kBirthPlaceFlag = 0, kEventPlaceFlag = 1, kUnusedPlaceFlag = 2, kResidenceFlag = 3 };

struct PlaceState {
    TownRecord birthTown, eventTown, residenceTown;
    PlaceCoord birth, event, event2, residence;
    std::array<bool, 4> unknown{};  // place-unknown flags; index 2 is never set
    std::string birthName, eventName, residenceName;  // trimmed names last resolved
    bool residenceIsBirth = false;  // the window then shows the local variant selected
    bool anyUnknown() const { return unknown[0] || unknown[1] || unknown[3]; }
    // First unknown place in the order birth, event, residence; -1 when all are known.
    int firstUnknown() const;
};

// Resolves the birth place, the event place (first event block) and the residence of a
// record through the town file. The flags are cleared first and set for each place missing
// from the file. A place equal to the birth place (or, for the residence, to the event place)
// takes those coordinates without a search.
void ResolvePlaces(const std::string& dir, const DataRecord& rec, PlaceState& st);

// The texts of the place fields, as the window holds them.
struct PlaceFieldTexts {
    std::string birthPlace, eventPlace, residence;
};

// "ok" of the coordinate panel: the first unknown place (order birth, event, residence) gets
// the coordinates typed as ±DDMM (latitude) and ±DDDMM (longitude); the town is appended under
// the trimmed text of that place's field (at most 30 characters, what a place field holds) and
// the file compacted. Returns the flag index handled, or -1 when no place was unknown (nothing is written). A
// digit text that is not a number raises ConvertError before anything is written; an empty
// field text gives the coordinates to the place without adding a nameless town.
int AddUnknownTown(const std::string& dir, PlaceState& st, const PlaceFieldTexts& fields,
                   const std::string& latitudeText, const std::string& longitudeText);

// ---- the town box editor --------------------------------------------------------------

// Degrees and minutes in one decimal number (55.75 -> 55.45) and back.
Ext DegreesToDegMin(Ext degrees);
Ext DegMinToDegrees(Ext degMin);
// Fixed notation, 3 decimals, with the locale's decimal separator.
std::string FormatDegMin(Ext degrees, char decimalSeparator = '.');
// A decimal number with that separator; anything else raises ConvertError.
Ext ParseDecimal(const std::string& text, char decimalSeparator = '.');

// The Enter key of the town box cycles: initial caption -> "Широта" -> "Долгота" -> initial.
// A name typed into the box that is not in the file is ignored: nothing is written and the
// state stays at the initial caption (no record other than the one found is ever touched).
class TownBoxEditor {
public:
    enum class State { Initial, Latitude, Longitude };
    struct View {
        std::string caption;  // caption of the label above the box
        std::string boxText;  // text the box shows
    };

    explicit TownBoxEditor(std::string initialCaption = "\xCD\xE0\xF1\xE5\xEB\xE5\xED\xED\xFB\xE9 \xEF\xF3\xED\xEA\xF2");
    State state() const { return state_; }
    const std::string& caption() const { return caption_; }
    const std::string& initialCaption() const { return initial_; }
    // Takes the initial caption again (the box was entered with an empty first item).
    void Reset(const std::string& initialCaption);
    // Enter with the box text; returns what the box and its caption show afterwards. A text
    // that is not a number in the "Широта"/"Долгота" states raises ConvertError and the state
    // does not advance.
    View Enter(const std::string& dir, const std::string& boxText, char decimalSeparator = '.');

private:
    State state_ = State::Initial;
    std::string initial_;
    std::string caption_;
    TownRecord town_;
};

// F2 in the town box: the trimmed text (at most 30 characters, what a place field holds)
// becomes the default town and is written to "town.txt" without a line end. Returns false
// (nothing changed) for empty text.
bool ChooseDefaultTown(const std::string& dir, const std::string& boxText, std::string& defaultTown);

enum class PlaceField { Birth, Event, Residence };
// F5 in the town box: the text goes into the place field entered last: the record's place
// (trimmed, at most 30 characters; the event place in both blocks) and the coordinates of the
// place (both event copies) from the town file.
void TakeTownIntoPlace(const std::string& dir, const std::string& boxText, PlaceField field, DataRecord& rec,
                       PlaceState& st);

}  // namespace zori
