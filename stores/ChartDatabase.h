#pragma once
// The chart database: a name file of 40-byte entries pointing into data files (230-byte
// chart records) and info files (256-byte text lines), one set for ordinary charts (prefix "")
// and one for horary charts (prefix "hor"). Every operation opens, works on and closes the
// files it needs.
//
// Storing is ordered so that an interruption never leaves a name pointing at a record that
// was not written: the data record first, then the info record, the name entry last.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/zfile.h"
#include "stores/DataRecord.h"

namespace zori {

inline constexpr std::size_t kNameEntrySize = 40;
inline constexpr std::size_t kDataRecordSize = 230;
inline constexpr std::size_t kInfoRecordSize = 256;
inline constexpr std::size_t kNameCapacity = 31;
inline constexpr std::size_t kInfoCapacity = 255;
// Records per data/info file; the next chart starts file number n + 1.
inline constexpr int kRecordsPerFile = 1000;
// List items carry the entry number in five characters, so no more entries than this.
inline constexpr int kMaxEntries = 100000;

inline constexpr const char* kOrdinaryPrefix = "";
inline constexpr const char* kHoraryPrefix = "hor";

struct NameEntry {
    std::string name;  // capacity 31
    std::int32_t file = 0;    // from 1
    std::int32_t record = 0;  // from 1
};

Bytes EncodeNameEntry(const NameEntry& e);
NameEntry DecodeNameEntry(const Bytes& b, const std::string& file = {});
Bytes EncodeDataRecord(const DataRecord& r);
DataRecord DecodeDataRecord(const Bytes& b, const std::string& file = {});
Bytes EncodeInfo(const std::string& info);
std::string DecodeInfo(const Bytes& b, const std::string& file = {});

std::string NamesPath(const std::string& dir, const std::string& prefix);
std::string DataPath(const std::string& dir, const std::string& prefix, int file);
std::string InfoPath(const std::string& dir, const std::string& prefix, int file);

// The present moment as the entry fields write it: date DDMM±YYYY and time HHMMSS.
struct Moment {
    std::string date;
    std::string time;
};
Moment SystemMoment();

// The database's share of the settings record: the window maps these to ConfRecord words.
struct DatabaseState {
    int currentEntry = 1;   // 1-based position of the current chart in its name file
    int currentFile = 1;
    int currentRecord = 1;
    int horaryMode = 0;     // 1: the horary database is the one stored into
    bool newHorary = false; // a horary chart made for the present moment, not yet stored

    NameEntry currentName;  // the current name entry, as in the file
    std::string info;       // the current info text
    DataRecord loaded;      // the record last read from a file
    DataRecord current;     // the chart being edited and cast
    std::string listPrefix; // the database whose name file filled the list last

    std::string prefix() const { return horaryMode == 1 ? kHoraryPrefix : kOrdinaryPrefix; }
};

// The data fields of the window as plain texts (cp1251).
struct FieldTexts {
    std::string name, info, sex, birthDate, birthTime, birthZone, birthPlace;
    std::string eventIndex, eventDate, eventTime, eventZone, eventPlace, residence;
    int weekday = 0;  // 1 Monday .. 7 Sunday for the birth moment; 0 when the date is malformed
};

// A default chart of that name for the present moment: places `defaultTown`, zone "+0300",
// event = birth moment, event index "N", sex "0" for a horary chart, else "М".
DataRecord DefaultChart(const std::string& name, const std::string& defaultTown, const Moment& now, bool horary);
inline const char* const kDefaultInfo = "\xE8\xED\xF4\xEE\xF0\xEC\xE0\xF6\xE8\xFF";  // информация

// Fills the loaded and the current record with the default chart; the info text becomes
// "информация" and the current name entry's name the (upper-case) name shown.
void MakeData(DatabaseState& st, const std::string& name, const std::string& defaultTown, const Moment& now);

FieldTexts ShowRecord(const DataRecord& r, const std::string& info);
// The fields back into a record, each cut to its capacity (not trimmed); the info text into
// `info`. The second event block is the first one again.
DataRecord CollectRecord(const FieldTexts& f, std::string& info);

// Opens the name file of the prefix and reads the current entry. A missing (or empty) name
// file is rebuilt from the data files when they hold charts, otherwise a new database is
// created with one default chart ("name", or "horar" for the horary one). `currentEntry` is
// kept within the entries. Sets `horaryMode` to the database opened.
void OpenDatabase(const std::string& dir, const std::string& prefix, DatabaseState& st, const std::string& defaultTown,
                  const Moment& now);

// Reads the info text and data record of the current entry into `info` and `loaded`.
void LoadCurrent(const std::string& dir, const std::string& prefix, DatabaseState& st);

// Number of whole entries in the name file (0 if it does not exist).
int CountEntries(const std::string& dir, const std::string& prefix);
NameEntry ReadEntry(const std::string& dir, const std::string& prefix, int entry);  // 1-based
// The record and info text an entry points to.
DataRecord ReadChart(const std::string& dir, const std::string& prefix, const NameEntry& e, std::string* info);

// Stores the current chart as a new entry of the database of `horaryMode` (`info` is
// trimmed). It takes the slot after the last stored chart, starting a new file number
// after 1000 records, and never a slot another entry points to. The new entry becomes the
// current one.
void AppendChart(const std::string& dir, DatabaseState& st, const std::string& info);

// Stores the current chart over the current entry (its own data and info record; the entry's
// name becomes the chart's). Nothing is done, and false returned, while the new-horary flag
// is set. An entry number outside the name file raises IoError.
bool OverwriteChart(const std::string& dir, DatabaseState& st, const std::string& info);

// The sorted list of saved charts: each item is the entry's name followed by its 0-based
// position right-aligned in five characters. The current name entry becomes entry
// `currentEntry` (kept within the file); an empty name file leaves it empty (file 0, record 0).
std::vector<std::string> ListofNames(const std::string& dir, const std::string& prefix, DatabaseState& st);
std::string NameListItem(const std::string& name, int position);
// The order the list box keeps: case-insensitive cp1251, Ё beside Е.
bool NameItemLess(const std::string& a, const std::string& b);
// Position in `items` of the first item whose name (text without its last five characters)
// equals `name`; -1 when none.
int FindNameItem(const std::vector<std::string>& items, const std::string& name);
// The entry position (0-based) an item carries in its last five characters.
int ItemPosition(const std::string& item);

// What "Данные" and "Хорары" show: the list, the item to select, and whether the current chart
// could be loaded. A chart that cannot be read (a damaged file) does not hide the list: the
// error is handed back so the window can report it while the user picks another chart.
struct ChartList {
    std::vector<std::string> items;
    int selected = -1;      // the first item with the current chart's name; -1 for none
    bool loaded = false;    // `loaded` and `current` hold the current chart
    std::string error;      // why it could not be loaded
};
// "Данные": lists the ordinary database and loads its current chart into `loaded` and
// `current`; storing then goes to the ordinary database.
ChartList ShowOrdinaryList(const std::string& dir, DatabaseState& st);
// "Хорары": opens (creating if needed) the horary database, loads its current chart and lists
// it; storing then goes to the horary database.
ChartList ShowHoraryList(const std::string& dir, DatabaseState& st, const std::string& defaultTown, const Moment& now);

// Choosing an item of the list filled from the database of `prefix` (`listPrefix`): the entry, its info text
// and its record become current (`loaded` and `current`); `currentEntry`, `currentFile`,
// `currentRecord` follow it and storing goes to that database; a lower-case or Cyrillic event
// index "b"/"И"/"и" becomes "B". The new-horary flag is cleared.
void ChooseEntry(const std::string& dir, const std::string& prefix, const std::string& item, DatabaseState& st);

// "Хорар": a new horary chart for the present moment, stored into the horary database when
// the user stores it.
void NewHoraryChart(DatabaseState& st, const std::string& defaultTown, const Moment& now);

// The answers of "Записать?". Each casts the current chart first (the cast may correct its
// birth time); a failing cast stores nothing.
enum class StoreAnswer { New, Old, No };
using CastFn = std::function<void(DataRecord&)>;
void AnswerStore(const std::string& dir, DatabaseState& st, StoreAnswer answer, const std::string& info,
                 const CastFn& cast);

// Start-up after the places are known: cast the current chart, copy it into the loaded
// record and write it back over its own entry.
void CastAndWriteBack(const std::string& dir, DatabaseState& st, const CastFn& cast);

}  // namespace zori
