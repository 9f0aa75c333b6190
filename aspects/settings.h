#pragma once
// All settings of the program in one object, their loading at start-up in its fixed order,
// and the settings panel's buttons: save, restore from the saved files, standard values.
// `dir` is the working folder. Every loader reads into a temporary and assigns only when
// the file was read whole, so a failing file leaves its table as it was.
#include <string>

#include "aspects/ConfGrids.h"
#include "aspects/ConfRecord.h"
#include "aspects/tables.h"

namespace zori {

struct Settings {
    BackColour backColour;
    ConfRecord conf;
    OrbTables tables;
    int houseSystem = 1;  // house system selected at start-up
    bool operator==(const Settings&) const = default;
};

enum class ConfPage { Orbs, Aspects };

// Start-up, in the order the window calls them (other loaders run between them):
// "fon.dta" (the window colour and Lfon), then
void LoadBackColourSetting(const std::string& dir, Settings& s, ConfGrids* grids);
// "conf.rec", then the wheel's slot layout, then
void LoadConfSetting(const std::string& dir, Settings& s);
// the grid labels and "ps0.dta", "ps.dta", "sg0.dta", "sg.dta" (node and apogee pair orbs
// then held at 5), "aspects.dta", "asp0.dta", "asp1.dta", "asp.dta", "aspp.dta", "minor.ttt",
// filling the grids between the reads when `grids` is given; then, after the star, galaxy
// and Chiron files,
void LoadOrbAndAspectTables(const std::string& dir, Settings& s, ConfGrids* grids, char sep);
// "hsystem.dta".
void LoadHouseSystemSetting(const std::string& dir, Settings& s);

// The settings' own files in start-up order (for tools and tests that need no window).
void LoadAllSettings(const std::string& dir, Settings& s, ConfGrids* grids, char sep);

// "Записать": "ps.dta"; on the orb page also "sg.dta"; on the aspect page "fon.dta" (the
// colour of Lfon) and "asp.dta".
void SaveConfPage(const std::string& dir, const Settings& s, const ConfGrids& g, ConfPage page);

// "восстановить": the working tables of the page again from the saved files, the grids
// refilled as at start-up.
void RestoreConfPage(const std::string& dir, Settings& s, ConfGrids& g, ConfPage page, char sep);

// "стандарт": orb page: the standard object orbs into ObjectOrbs and SGorbs0, the standard
// pair table into SGtab (PairOrbs follows when SGtab is left); aspect page: the standard
// aspect table into AspectTable and "asp.dta", the grids refilled.
void StandardConfPage(const std::string& dir, Settings& s, ConfGrids& g, ConfPage page, char sep);

// Closing the panel from the aspect page: the colour of Lfon becomes the background.
void TakeBackColour(Settings& s, const ConfGrids& g);

// "Выход": the mode words reset and "conf.rec" written.
void StoreConfOnExit(const std::string& dir, Settings& s, bool localSelected);

}  // namespace zori
