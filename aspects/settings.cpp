#include "aspects/settings.h"

#include "aspects/orbs.h"

namespace zori {

namespace {
std::string In(const std::string& dir, const char* name) { return JoinPath(dir, name); }

PairOrbs LoadWorkingPairOrbs(const std::string& dir) {
    PairOrbs p = LoadPairOrbs(In(dir, kPairOrbsFile));
    ForceNodeApogeeOrbs(p);
    return p;
}
}  // namespace

void LoadBackColourSetting(const std::string& dir, Settings& s, ConfGrids* grids) {
    s.backColour = LoadBackColour(In(dir, kBackColourFile));
    if (grids) grids->lfonColour = s.backColour.colour;
}

void LoadConfSetting(const std::string& dir, Settings& s) { s.conf = LoadConfRecord(In(dir, kConfFile)); }

void LoadOrbAndAspectTables(const std::string& dir, Settings& s, ConfGrids* grids, char sep) {
    OrbTables& t = s.tables;
    if (grids) FillGridLabels(*grids);
    t.objectOrbsStd = LoadObjectOrbs(In(dir, kObjectOrbsStdFile));
    t.objectOrbs = LoadObjectOrbs(In(dir, kObjectOrbsFile));
    if (grids) FillObjectOrbGrid(*grids, t.objectOrbs, sep, true);
    t.pairOrbsStd = LoadPairOrbs(In(dir, kPairOrbsStdFile));
    t.pairOrbs = LoadWorkingPairOrbs(dir);
    if (grids) FillPairOrbGrid(*grids, t.pairOrbs, t.objectOrbs, sep);
    t.angles = LoadAspectAngles(In(dir, kAspectAnglesFile));
    t.aspectsStd = LoadAspectTable(In(dir, kAspectTableStdFile));
    t.aspects1 = LoadAspectTable(In(dir, kAspectTable1File));
    t.aspects = LoadAspectTable(In(dir, kAspectTableFile));
    t.calendar = LoadAspectTable(In(dir, kAspectTableCalendarFile));
    if (grids) FillAspectGrids(*grids, t.aspects, sep);
    t.minorNames = LoadMinorNames(In(dir, kMinorNamesFile));
    if (grids) FillMinorNames(*grids, t.minorNames);
}

void LoadHouseSystemSetting(const std::string& dir, Settings& s) {
    s.houseSystem = LoadHouseSystem(In(dir, kHouseSystemFile));
}

void LoadAllSettings(const std::string& dir, Settings& s, ConfGrids* grids, char sep) {
    LoadBackColourSetting(dir, s, grids);
    LoadConfSetting(dir, s);
    LoadOrbAndAspectTables(dir, s, grids, sep);
    LoadHouseSystemSetting(dir, s);
}

void SaveConfPage(const std::string& dir, const Settings& s, const ConfGrids& g, ConfPage page) {
    WriteObjectOrbs(In(dir, kObjectOrbsFile), s.tables.objectOrbs);
    if (page == ConfPage::Orbs) {
        WritePairOrbs(In(dir, kPairOrbsFile), s.tables.pairOrbs);
    } else {
        WriteBackColour(In(dir, kBackColourFile), BackColour{g.lfonColour});
        WriteAspectTable(In(dir, kAspectTableFile), s.tables.aspects);
    }
}

void RestoreConfPage(const std::string& dir, Settings& s, ConfGrids& g, ConfPage page, char sep) {
    OrbTables& t = s.tables;
    if (page == ConfPage::Orbs) {
        // Both files are read before either table changes.
        ObjectOrbs orbs = LoadObjectOrbs(In(dir, kObjectOrbsFile));
        PairOrbs pairs = LoadWorkingPairOrbs(dir);
        t.objectOrbs = orbs;
        t.pairOrbs = pairs;
        FillObjectOrbGrid(g, t.objectOrbs, sep, true);
        FillPairOrbGrid(g, t.pairOrbs, t.objectOrbs, sep);
    } else {
        t.aspects = LoadAspectTable(In(dir, kAspectTableFile));
        FillAspectGrids(g, t.aspects, sep);
    }
}

void StandardConfPage(const std::string& dir, Settings& s, ConfGrids& g, ConfPage page, char sep) {
    OrbTables& t = s.tables;
    if (page == ConfPage::Orbs) {
        t.objectOrbs = t.objectOrbsStd;
        FillObjectOrbGrid(g, t.objectOrbsStd, sep, false);
        FillPairOrbGrid(g, t.pairOrbsStd, t.objectOrbsStd, sep);
    } else {
        // Written first: a failed write leaves memory and file as they were.
        WriteAspectTable(In(dir, kAspectTableFile), t.aspectsStd);
        t.aspects = t.aspectsStd;
        FillAspectGrids(g, t.aspects, sep);
    }
}

void TakeBackColour(Settings& s, const ConfGrids& g) { s.backColour.colour = g.lfonColour; }

void StoreConfOnExit(const std::string& dir, Settings& s, bool localSelected) {
    ResetModeWordsForExit(s.conf, localSelected);
    WriteConfRecord(In(dir, kConfFile), s.conf);
}

}  // namespace zori
