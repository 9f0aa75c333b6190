// The main window as a user meets it: start-up, the data fields with their checks, the mode
// labels, storing a chart, unknown towns, leaving the program, and damaged or missing files.
#include <QComboBox>
#include <filesystem>
#include <fstream>
#include <functional>

#include "aspects/ConfRecord.h"
#include "engine/cp1251.h"
#include "engine/zfile.h"
#include "stores/ChartDatabase.h"
#include "stores/TownFile.h"
#include "window_fixture.h"

using namespace zori;
using namespace zori::ui;
using namespace zori::ui::testing;

namespace {

const std::string kMoscow = Utf8ToCp1251("МОСКВА");

QWidget* Focused() { return QApplication::focusWidget(); }

Bytes FileBytes(const std::string& path) { return ReadWholeFile(path); }

}  // namespace

// ---- start-up ------------------------------------------------------------------------------

TEST_F(WindowTest, FirstStartCreatesTheDatabaseAndCastsItsChart) {
    ASSERT_EQ(Start(), "");
    // One chart, named "name", shown in capitals, at the present moment of the clock.
    EXPECT_EQ(CountEntries(dir_, kOrdinaryPrefix), 1);
    EXPECT_TRUE(FileExists(Path("data1.dta")));
    EXPECT_TRUE(FileExists(Path("info1.dta")));
    EXPECT_EQ(W().Ename->text(), "NAME");
    EXPECT_EQ(W().Einfo->text(), "информация");
    EXPECT_EQ(W().Esex->text(), "М");
    EXPECT_EQ(W().MEdater->storedText(), kToday);
    EXPECT_EQ(W().MEdater->displayText(), "15/03/+2024");
    EXPECT_EQ(W().METimer->storedText(), kNowTime);
    EXPECT_EQ(W().MEnhr->storedText(), "+0300");
    EXPECT_EQ(W().Einds->text(), "N");
    EXPECT_EQ(W().MEdates->storedText(), kToday);
    EXPECT_EQ(W().MEtimes->storedText(), kNowTime);
    EXPECT_EQ(W().MEnhs->storedText(), "+0300");
    for (QLineEdit* place : {W().Eplacer, W().Eplaces, W().Eplacem}) EXPECT_EQ(place->text(), "МОСКВА");
    EXPECT_EQ(W().Lweek->text(), "пт");  // 15 March 2024 was a Friday

    // The stored chart is the one shown.
    DataRecord stored = ReadChart(dir_, kOrdinaryPrefix, ReadEntry(dir_, kOrdinaryPrefix, 1), nullptr);
    EXPECT_EQ(stored.name, "name");
    EXPECT_EQ(stored.birthDate, kToday);
    EXPECT_EQ(stored.birthTime, kNowTime);
    EXPECT_EQ(stored.residence, kMoscow);

    // Cast: the chart state holds the moment and real positions.
    EXPECT_TRUE(S().castDone);
    EXPECT_GT(S().chart.jd, 2460000);
    Ext sun = S().chart.working.positions[9];
    EXPECT_GT(sun, 354);  // the Sun a few days before the equinox
    EXPECT_LT(sun, 356);
    EXPECT_TRUE(W().PBChart->isVisible());
    EXPECT_FALSE(W().Pmenu->isVisible());
    EXPECT_FALSE(W().geopanel->isVisible());
    EXPECT_EQ(Focused(), W().Ename);
    // The shipped settings select the natal variant.
    EXPECT_EQ(W().LNatal->colour(), kFuchsia);
    EXPECT_EQ(W().LLocal->colour(), kYellow);
}

TEST_F(WindowTest, StartWithAnUnknownResidenceAsksForItsCoordinatesAndCastsNothing) {
    ASSERT_EQ(Start(), "");
    Stop();
    // The stored chart's residence is a town the town file does not hold.
    DataRecord r = ReadChart(dir_, kOrdinaryPrefix, ReadEntry(dir_, kOrdinaryPrefix, 1), nullptr);
    r.residence = C("НЕТАКОГОГРАДА");
    RecordFile(Path("data1.dta"), kDataRecordSize).write(0, EncodeDataRecord(r));

    ASSERT_EQ(Start(), "");
    EXPECT_FALSE(S().castDone);
    EXPECT_TRUE(W().geopanel->isVisible());
    EXPECT_EQ(W().geopanel->y(), W().Eplacem->mapTo(&W(), QPoint(0, 0)).y());
    EXPECT_FALSE(W().Pmenu->isVisible());
    EXPECT_EQ(W().Eplacem->text(), "НЕТАКОГОГРАДА");
}

TEST_F(WindowTest, TheLanguageByteChoosesTheListTexts) {
    WriteWholeFileAtomic(Path("engl.dta"), Bytes{1});
    ASSERT_EQ(Start(), "");
    ASSERT_EQ(W().LBinds->count(), 12);
    ASSERT_EQ(W().Listplanets->count(), 12);
    EXPECT_EQ(W().LBinds->item(0)->text(), "N - no event");
    EXPECT_EQ(W().LBinds->item(11)->text(), "9 - Sun");
    EXPECT_EQ(W().Listplanets->item(0)->text(), "Karma");
    EXPECT_EQ(W().Listplanets->item(11)->text(), "Longitude");
    EXPECT_EQ(W().Lweek->text(), "пт");  // the weekday names stay Russian
}

TEST_F(WindowTest, AChartChosenFromTheListIsShownAndCast) {
    ASSERT_EQ(Start(), "");
    const Ext firstJd = S().chart.jd;
    Retype(W().Ename, "второй");
    Retype(W().MEdater, "0106+1975");
    FocusOn(W().Ename);
    Click(W().Bchart);
    Click(W().Bnew);
    ASSERT_EQ(CountEntries(dir_, kOrdinaryPrefix), 2);
    ASSERT_NE(S().chart.jd, firstJd);

    Click(W().Lhoroscopes);
    Click(W().Bdata);
    ASSERT_TRUE(W().ListNames->isVisible());
    ASSERT_EQ(W().ListNames->count(), 2);
    EXPECT_EQ(W().ListNames->currentItem()->text(), "ВТОРОЙ    1");  // the current chart
    W().ListNames->setCurrentRow(W().ListNames->row(W().ListNames->findItems("name    0", Qt::MatchExactly).value(0)));
    QTest::keyClick(W().ListNames, Qt::Key_Return);
    Settle();
    EXPECT_FALSE(W().ListNames->isVisible());
    EXPECT_EQ(W().Ename->text(), "NAME");
    EXPECT_EQ(W().MEdater->storedText(), kToday);
    EXPECT_EQ(S().chart.jd, firstJd);
    EXPECT_TRUE(W().PBChart->isVisible());
    EXPECT_FALSE(W().Pmenu->isVisible());
    EXPECT_EQ(Focused(), W().Ename);
    EXPECT_EQ(S().conf().CurrentEntry, 1);
}

// ---- the checks of the data fields ----------------------------------------------------------

struct FieldCase {
    const char* field;  // object name of the field
    const char* typed;
    bool accepted;
    const char* stored;  // what the field stores in the record when accepted
};

class FieldCheck : public WindowTest, public ::testing::WithParamInterface<FieldCase> {};

TEST_P(FieldCheck, InvalidValuesKeepTheFocusAndTheRecord) {
    const FieldCase& fc = GetParam();
    ASSERT_EQ(Start(), "");
    auto* field = W().findChild<MaskEdit*>(QString::fromLatin1(fc.field));
    ASSERT_NE(field, nullptr);
    // The event fields write both event blocks.
    auto recordValue = [&]() -> std::string {
        const DataRecord& r = Record();
        if (field == W().MEdater) return r.birthDate;
        if (field == W().METimer) return r.birthTime;
        if (field == W().MEnhr) return r.birthZone;
        if (field == W().MEdates) return r.event.date == r.event2.date ? r.event.date : "(blocks differ)";
        if (field == W().MEtimes) return r.event.time == r.event2.time ? r.event.time : "(blocks differ)";
        return r.event.zone == r.event2.zone ? r.event.zone : "(blocks differ)";
    };
    const std::string before = recordValue();

    Retype(field, QString::fromUtf8(fc.typed));
    FocusOn(W().Ename);  // try to leave it
    if (fc.accepted) {
        EXPECT_EQ(Focused(), W().Ename) << fc.typed;
        EXPECT_EQ(recordValue(), fc.stored) << fc.typed;
    } else {
        EXPECT_EQ(Focused(), field) << fc.typed << " left the field";
        EXPECT_EQ(recordValue(), before) << fc.typed;
        // A second attempt is refused as well; a valid value then lets the user go on.
        FocusOn(W().Einfo);
        EXPECT_EQ(Focused(), field) << fc.typed;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Window, FieldCheck,
    ::testing::Values(FieldCase{"MEdater", "2902+2000", true, "2902+2000"},
                      FieldCase{"MEdater", "2902+1900", false, ""},
                      FieldCase{"MEdater", "3104+2023", false, ""},
                      FieldCase{"MEdater", "3104+1999", false, ""},
                      FieldCase{"MEdater", "3201+2023", false, ""},
                      FieldCase{"MEdater", "3101+2023", true, "3101+2023"},
                      FieldCase{"MEdater", "0005+2023", false, ""},
                      FieldCase{"MEdater", "1500+2023", false, ""},
                      FieldCase{"MEdater", "1513+2023", false, ""},
                      FieldCase{"METimer", "240000", true, "240000"},
                      FieldCase{"METimer", "240001", false, ""},
                      FieldCase{"METimer", "236000", false, ""},
                      FieldCase{"METimer", "235959", true, "235959"},
                      FieldCase{"MEnhr", "-1200", true, "-1200"},
                      FieldCase{"MEnhr", "+2500", false, ""},
                      FieldCase{"MEnhr", "+0360", false, ""},
                      FieldCase{"MEdates", "2902+2000", true, "2902+2000"},
                      FieldCase{"MEdates", "3104+2023", false, ""},
                      FieldCase{"MEtimes", "240000", true, "240000"},
                      FieldCase{"MEtimes", "236000", false, ""},
                      FieldCase{"MEnhs", "-1200", true, "-1200"},
                      FieldCase{"MEnhs", "+2500", false, ""}));

TEST_F(WindowTest, ADateTypedAsEightDigitsKeepsItsYear) {
    ASSERT_EQ(Start(), "");
    // The sign is skipped after the month: the digits that follow are the year.
    Retype(W().MEdater, "15031985");
    EXPECT_EQ(W().MEdater->storedText(), "1503+1985");
    FocusOn(W().METimer);
    EXPECT_EQ(Record().birthDate, "1503+1985");
    EXPECT_EQ(W().Lweek->text(), "пт");  // 15 March 1985 was a Friday

    Retype(W().MEdates, "01022001");
    FocusOn(W().MEtimes);
    EXPECT_EQ(Record().event.date, "0102+2001");
    EXPECT_EQ(Record().event2.date, "0102+2001");
}

TEST_F(WindowTest, AChangedFieldHidesTheChartAndOffersTheMenu) {
    ASSERT_EQ(Start(), "");
    ASSERT_TRUE(W().PBChart->isVisible());
    Retype(W().METimer, "101010");
    EXPECT_FALSE(W().PBChart->isVisible());
    EXPECT_TRUE(W().Pmenu->isVisible());
    EXPECT_TRUE(W().Bchart->isVisible());
}

// ---- sex and event index ---------------------------------------------------------------------

TEST_F(WindowTest, SexKeysOfEitherLayoutMapToTheStoredCode) {
    ASSERT_EQ(Start(), "");
    struct Case {
        const char* typed;
        const char* shown;
    };
    for (Case c : {Case{"v", "М"}, Case{"ь", "М"}, Case{"m", "М"}, Case{"w", "Ж"}, Case{";", "Ж"}, Case{"ж", "Ж"},
                   Case{"x", "0"}, Case{"0", "0"}}) {
        Retype(W().Esex, QString::fromUtf8(c.typed));
        EXPECT_EQ(W().Esex->text(), QString::fromUtf8(c.shown)) << c.typed;
        FocusOn(W().MEdater);
        EXPECT_EQ(Record().sex, C(c.shown)[0]) << c.typed;
    }
}

TEST_F(WindowTest, ClickingTheSexFieldCyclesThroughTheCodes) {
    ASSERT_EQ(Start(), "");
    ASSERT_EQ(W().Esex->text(), "М");
    Click(W().Esex);
    EXPECT_EQ(W().Esex->text(), "Ж");
    Click(W().Esex);
    EXPECT_EQ(W().Esex->text(), "0");
    Click(W().Esex);
    EXPECT_EQ(W().Esex->text(), "М");
    // Any other value becomes "0" at the next click.
    W().Esex->setText("Q");
    Click(W().Esex);
    EXPECT_EQ(W().Esex->text(), "0");
    FocusOn(W().MEdater);
    EXPECT_EQ(Record().sex, '0');
}

TEST_F(WindowTest, EventIndexKeysAndTheChoiceList) {
    ASSERT_EQ(Start(), "");
    struct Case {
        const char* typed;
        const char* shown;
        bool listOpens;
    };
    for (Case c : {Case{"И", "B", false}, Case{"B", "B", false}, Case{"7", "7", false}, Case{"Т", "N", false},
                   Case{"b", "N", true}, Case{"x", "N", true}}) {
        SCOPED_TRACE(c.typed);
        Retype(W().Einds, QString::fromUtf8(c.typed));
        EXPECT_EQ(W().Einds->text(), QString::fromUtf8(c.shown));
        if (!c.listOpens) {
            EXPECT_FALSE(W().LBinds->isVisible());
            FocusOn(W().MEdates);
            EXPECT_EQ(Record().event.index, c.shown[0]);
            EXPECT_EQ(Record().event2.index, c.shown[0]);
            continue;
        }
        // A refused key opens the list on its first row, with the focus in it.
        EXPECT_TRUE(W().LBinds->isVisible());
        EXPECT_EQ(Focused(), W().LBinds);
        EXPECT_EQ(W().LBinds->currentRow(), 0);
        EXPECT_EQ(W().LBinds->count(), 12);
        // Choosing "5 - Марс" with the keys and Enter takes its code and moves on to the event date.
        for (int i = 0; i < 7; ++i) QTest::keyClick(W().LBinds, Qt::Key_Down);
        QTest::keyClick(W().LBinds, Qt::Key_Return);
        Settle();
        EXPECT_EQ(W().Einds->text(), "5");
        EXPECT_FALSE(W().LBinds->isVisible());
        EXPECT_EQ(Focused(), W().MEdates);
        EXPECT_EQ(Record().event.index, '5');
        EXPECT_EQ(Record().event2.index, '5');
    }
}

// ---- places --------------------------------------------------------------------------------

TEST_F(WindowTest, AnEmptyPlaceTakesTheDefaultTownAndKeepsTheFocus) {
    ASSERT_EQ(Start(), "");
    // The default town chosen in the town box with F2.
    FocusOn(W().CBoxGeo);
    W().CBoxGeo->setEditText("ЛОНДОН");
    QTest::keyClick(W().CBoxGeo, Qt::Key_F2);
    Settle();
    EXPECT_EQ(S().conf().DefaultTown, C("ЛОНДОН"));
    const std::string london = C("ЛОНДОН");
    EXPECT_EQ(ReadWholeFile(Path("town.txt")), Bytes(london.begin(), london.end()));

    Retype(W().Eplacer, "");
    FocusOn(W().Einds);
    EXPECT_EQ(W().Eplacer->text(), "ЛОНДОН");
    EXPECT_EQ(Focused(), W().Eplacer);
    EXPECT_EQ(Record().birthPlace, C("ЛОНДОН"));
    EXPECT_FALSE(W().geopanel->isVisible());
}

TEST_F(WindowTest, AKnownTownTypedWithBlanksIsFound) {
    ASSERT_EQ(Start(), "");
    Retype(W().Eplaces, "  пекин ");
    FocusOn(W().Eplacem);
    EXPECT_EQ(Focused(), W().Eplacem);
    EXPECT_FALSE(W().geopanel->isVisible());
    EXPECT_EQ(Record().event.place, C("ПЕКИН"));
    EXPECT_EQ(Record().event2.place, C("ПЕКИН"));
    EXPECT_NEAR(static_cast<double>(S().places.event.latitude), 39.9, 0.1);
    EXPECT_NEAR(static_cast<double>(S().places.event2.longitude), 116.4, 0.1);
}

TEST_F(WindowTest, AnUnknownResidenceIsAddedThroughTheCoordinatePanel) {
    ASSERT_EQ(Start(), "");
    const std::string town = C("ЗОРИ-КВАНТОВО");
    ASSERT_FALSE(FindTown(dir_, town).found);

    Retype(W().Eplacem, "зори-квантово");
    FocusOn(W().Ename);
    EXPECT_TRUE(W().geopanel->isVisible());
    EXPECT_EQ(W().geopanel->y(), W().Eplacem->mapTo(&W(), QPoint(0, 0)).y());
    EXPECT_EQ(Focused(), W().MEgeoatt);

    // Without its coordinates the chart is neither cast nor stored.
    const Ext jd = S().chart.jd;
    ASSERT_TRUE(W().Pmenu->isVisible());
    Click(W().Bchart);
    ASSERT_TRUE(W().Pelect->isVisible());
    Click(W().Bnew);
    EXPECT_EQ(CountEntries(dir_, kOrdinaryPrefix), 1);
    EXPECT_EQ(S().chart.jd, jd);
    EXPECT_TRUE(W().geopanel->isVisible());

    Retype(W().MEgeoatt, "+5530");
    Retype(W().MEgeolong, "+03745");
    Click(W().Bgeook);
    EXPECT_FALSE(W().geopanel->isVisible());
    TownLookup found = FindTown(dir_, town);
    ASSERT_TRUE(found.found);
    EXPECT_NEAR(static_cast<double>(found.latitude), 55.5, 1e-9);
    EXPECT_NEAR(static_cast<double>(found.longitude), 37.75, 1e-9);
    EXPECT_GE(W().CBoxGeo->findText("ЗОРИ-КВАНТОВО"), 0);

    // Now the chart can be stored, with the new town as its residence.
    Click(W().Lhoroscopes);
    Click(W().Bchart);
    ASSERT_TRUE(W().Pelect->isVisible());
    Click(W().Bnew);
    EXPECT_EQ(CountEntries(dir_, kOrdinaryPrefix), 2);
    EXPECT_EQ(ReadChart(dir_, kOrdinaryPrefix, ReadEntry(dir_, kOrdinaryPrefix, 2), nullptr).residence, town);
    EXPECT_TRUE(W().PBChart->isVisible());
}

// ---- mode labels -------------------------------------------------------------------------------

TEST_F(WindowTest, ClickingTheSelectedNatalLabelOnlyMovesTheFocus) {
    ASSERT_EQ(Start(), "");
    ASSERT_EQ(W().LNatal->colour(), kFuchsia);
    const auto shown = S().chart.shownCusps;
    FocusOn(W().Ename);
    Click(W().LNatal);
    EXPECT_EQ(Focused(), W().Eplacer);
    EXPECT_EQ(W().LNatal->colour(), kFuchsia);
    EXPECT_EQ(W().LLocal->colour(), kYellow);
    EXPECT_EQ(S().chart.shownCusps, shown);

    // The switch to the local variant and back.
    Click(W().LLocal);
    EXPECT_EQ(W().LLocal->colour(), kFuchsia);
    EXPECT_EQ(W().LNatal->colour(), kYellow);
    EXPECT_EQ(S().conf().NatalSelected, 0);
    Click(W().LNatal);
    EXPECT_EQ(W().LNatal->colour(), kFuchsia);
    EXPECT_EQ(S().conf().NatalSelected, 1);
}

// ---- leaving the program ---------------------------------------------------------------------

class ExitTest : public WindowTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ExitTest, ExitStoresTheSettingsWithTheModeWordsReset) {
    const bool local = GetParam();
    // Settings left in a busy mode by an earlier run.
    ConfRecord old = LoadConfRecord(Path("conf.rec"));
    old.Rotation = -1;
    old.KeepAsNatal = 0;
    old.Word040 = 3;
    old.SecondChartCount = 2;
    old.DetectorMode = 1;
    old.SecondChartOn = 1;
    WriteConfRecord(Path("conf.rec"), old);

    ASSERT_EQ(Start(), "");
    // The horary database is opened during the run.
    Click(W().Lhoroscopes);
    Click(W().Bhorar);
    EXPECT_EQ(S().conf().HoraryMode, 1);
    FocusOn(W().Ename);
    if (local) Click(W().LLocal);
    Click(W().Bexit);
    EXPECT_FALSE(W().isVisible());

    ConfRecord c = LoadConfRecord(Path("conf.rec"));
    EXPECT_EQ(c.HoraryMode, 0);
    EXPECT_EQ(c.Rotation, 1);
    EXPECT_EQ(c.KeepAsNatal, 1);
    EXPECT_EQ(c.BusyFlag, 1);
    EXPECT_EQ(c.UnsavedFlag, 0);
    EXPECT_EQ(c.Word040, 0);
    EXPECT_EQ(c.SecondChartCount, 0);
    EXPECT_EQ(c.DetectorMode, 0);
    EXPECT_EQ(c.SecondChartOn, 0);
    EXPECT_EQ(c.Word100, 1);
    EXPECT_EQ(c.NatalSelected, local ? 0 : 1);
    EXPECT_EQ(c.DefaultTown, kMoscow);
    EXPECT_EQ(c.Radius1, old.Radius1);  // layout words are carried

    // The next run begins in the ordinary database, with the variant chosen.
    ASSERT_EQ(Start(), "");
    EXPECT_EQ(W().Ename->text(), "NAME");
    EXPECT_EQ(W().LLocal->colour(), local ? kFuchsia : kYellow);
}

INSTANTIATE_TEST_SUITE_P(Window, ExitTest, ::testing::Bool());

TEST_F(WindowTest, EscapeClosesWithoutStoringAndTheCloseBoxDoesNothing) {
    ASSERT_EQ(Start(), "");
    Click(W().LLocal);  // a change that "Выход" would store
    const Bytes before = FileBytes(Path("conf.rec"));

    // The title bar's close box (or its keyboard equivalent) is ignored.
    W().close();
    Settle();
    EXPECT_TRUE(W().isVisible());

    // Escape typed into a data field belongs to the field: the window stays.
    FocusOn(W().Ename);
    QTest::keyClick(W().Ename, Qt::Key_Escape);
    Settle();
    EXPECT_TRUE(W().isVisible());

    // With no control focused the window sees Escape and closes without storing.
    W().Ename->clearFocus();
    Settle();
    QTest::keyClick(&W(), Qt::Key_Escape);
    Settle();
    EXPECT_FALSE(W().isVisible());
    EXPECT_EQ(FileBytes(Path("conf.rec")), before);
}

// ---- a new person, end to end ----------------------------------------------------------------

TEST_F(WindowTest, ANewPersonIsStoredAndShownAgainAfterARestart) {
    ASSERT_EQ(Start(), "");
    Retype(W().Ename, "петрова");
    EXPECT_EQ(W().Ename->text(), "ПЕТРОВА");
    Retype(W().Einfo, "клиентка");
    Retype(W().Esex, "ж");
    Retype(W().MEdater, "0102+1990");
    Retype(W().METimer, "143000");
    Retype(W().Eplacer, "ЛОНДОН");
    Retype(W().Eplacem, "ПЕКИН");
    FocusOn(W().Ename);
    EXPECT_FALSE(W().geopanel->isVisible());
    ASSERT_TRUE(W().Pmenu->isVisible());

    Click(W().Bchart);
    ASSERT_TRUE(W().Pelect->isVisible());
    EXPECT_EQ(Focused(), W().Bno);
    Click(W().Bnew);
    EXPECT_FALSE(W().Pelect->isVisible());
    EXPECT_FALSE(W().Pmenu->isVisible());
    EXPECT_TRUE(W().PBChart->isVisible());
    EXPECT_EQ(Focused(), W().Ename);
    EXPECT_EQ(CountEntries(dir_, kOrdinaryPrefix), 2);
    const Ext jd = S().chart.jd;
    EXPECT_NEAR(static_cast<double>(jd), 2447923.979167, 1e-5);  // 1 Feb 1990 11:30 UT

    Click(W().Bexit);
    EXPECT_FALSE(W().isVisible());

    ASSERT_EQ(Start(), "");
    EXPECT_EQ(W().Ename->text(), "ПЕТРОВА");
    EXPECT_EQ(W().Einfo->text(), "клиентка");
    EXPECT_EQ(W().Esex->text(), "Ж");
    EXPECT_EQ(W().MEdater->storedText(), "0102+1990");
    EXPECT_EQ(W().METimer->storedText(), "143000");
    EXPECT_EQ(W().Eplacer->text(), "ЛОНДОН");
    EXPECT_EQ(W().Eplacem->text(), "ПЕКИН");
    EXPECT_TRUE(S().castDone);
    EXPECT_EQ(S().chart.jd, jd);
    // The first chart is still there.
    EXPECT_EQ(ReadEntry(dir_, kOrdinaryPrefix, 1).name, "name");
}

TEST_F(WindowTest, AStoreThatFailsIsReportedAndAskedForAgain) {
    ASSERT_EQ(Start(), "");
    const Bytes info = FileBytes(Path("info1.dta"));
    // The info file cannot be written: a folder stands in its place.
    Remove("info1.dta");
    std::filesystem::create_directory(Path("info1.dta"));

    Retype(W().Ename, "орлов");
    FocusOn(W().Einfo);
    Click(W().Bchart);
    ASSERT_TRUE(W().Pelect->isVisible());
    Click(W().Bnew);
    std::vector<QString> reports = TakeReports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_TRUE(reports[0].contains("info1.dta")) << reports[0].toStdString();
    EXPECT_EQ(CountEntries(dir_, kOrdinaryPrefix), 1);
    EXPECT_EQ(S().conf().BusyFlag, 0);
    EXPECT_FALSE(W().PBChart->isVisible());

    // Once the file is back, "Карта" asks again and the chart is stored.
    std::filesystem::remove(Path("info1.dta"));
    WriteWholeFileAtomic(Path("info1.dta"), info);
    ASSERT_TRUE(W().Bchart->isVisible());
    Click(W().Bchart);
    ASSERT_TRUE(W().Pelect->isVisible());
    Click(W().Bnew);
    EXPECT_EQ(CountEntries(dir_, kOrdinaryPrefix), 2);
    EXPECT_EQ(ReadEntry(dir_, kOrdinaryPrefix, 2).name, C("ОРЛОВ"));
    EXPECT_TRUE(W().PBChart->isVisible());
}

// ---- missing and damaged files -----------------------------------------------------------------

class MissingSettingsFile : public WindowTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(MissingSettingsFile, StartUpReportsItAndTheWindowStaysUsable) {
    Remove(GetParam());
    std::string error = Start();
    EXPECT_NE(error.find(GetParam()), std::string::npos) << error;

    // The fields are there and take input.
    Retype(W().Ename, "сидоров");
    EXPECT_EQ(W().Ename->text(), "СИДОРОВ");
    FocusOn(W().Einfo);
    EXPECT_EQ(Record().name, C("СИДОРОВ"));
    Retype(W().METimer, "120000");
    FocusOn(W().MEnhr);
    EXPECT_EQ(Record().birthTime, "120000");
}

TEST_F(WindowTest, ExitAfterAFailedStartStoresOnlySettingsItHasRead) {
    // Without "conf.rec" there are no settings to store: the file stays absent rather than
    // coming back blank (no default town, no wheel layout).
    Remove("conf.rec");
    EXPECT_NE(Start().find("conf.rec"), std::string::npos);
    Click(W().Bexit);
    EXPECT_FALSE(W().isVisible());
    EXPECT_FALSE(FileExists(Path("conf.rec")));

    // With "conf.rec" read and a later file missing, the settings are stored as usual.
    WriteWholeFileAtomic(Path("conf.rec"), FileBytes(std::string(ZORI_TEST_DATA_DIR) + "/conf.rec"));
    Remove("ps.dta");
    EXPECT_NE(Start().find("ps.dta"), std::string::npos);
    Click(W().Bexit);
    ConfRecord c = LoadConfRecord(Path("conf.rec"));
    EXPECT_EQ(c.DefaultTown, kMoscow);
    EXPECT_EQ(c.KeepAsNatal, 1);
}

INSTANTIATE_TEST_SUITE_P(Window, MissingSettingsFile,
                         ::testing::Values("fon.dta", "engl.dta", "conf.rec", "ps.dta", "sg0.dta", "aspects.dta",
                                           "minor.ttt", "galaxy.dta", "chiron.dta", "hsystem.dta", "geo.dta"));

TEST_F(WindowTest, AStartUpErrorInTheEventLoopIsReported) {
    Remove("ps.dta");
    session_ = std::make_unique<Session>(dir_);
    session_->now = FixedNow;
    window_ = std::make_unique<TZori2>(*session_);
    window_->show();  // the start-up runs from the event loop once the window is shown
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    Settle();
    std::vector<QString> reports = TakeReports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_TRUE(reports[0].contains("ps.dta")) << reports[0].toStdString();
    EXPECT_TRUE(W().isVisible());
    Retype(W().Ename, "x");
    EXPECT_EQ(W().Ename->text(), "X");
}

struct Damage {
    const char* what;
    std::function<void(const std::string& dir)> apply;
    friend void PrintTo(const Damage& d, std::ostream* os) { *os << d.what; }
};

class DamagedDatabase : public WindowTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedDatabase, StartUpAndTheChartListReportWithoutCrashing) {
    ASSERT_EQ(Start(), "");
    Stop();
    GetParam().apply(dir_);

    std::string error = Start();
    EXPECT_NE(error.find("data1.dta"), std::string::npos) << error;
    EXPECT_FALSE(S().castDone);

    // "Данные" lists the charts and reports the one that cannot be read.
    Click(W().Lhoroscopes);
    ASSERT_TRUE(W().Bdata->isVisible());
    Click(W().Bdata);
    std::vector<QString> reports = TakeReports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_TRUE(reports[0].contains("data1.dta")) << reports[0].toStdString();
    EXPECT_TRUE(W().ListNames->isVisible());
    ASSERT_EQ(W().ListNames->count(), 1);

    // Choosing it with the keyboard reports again and leaves the fields working.
    FocusOn(W().ListNames);
    W().ListNames->setCurrentRow(0);
    QTest::keyClick(W().ListNames, Qt::Key_Return);
    Settle();
    reports = TakeReports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_TRUE(reports[0].contains("data1.dta")) << reports[0].toStdString();
    EXPECT_FALSE(S().castDone);
    EXPECT_EQ(S().conf().BusyFlag, 0);
    Retype(W().METimer, "101010");
    EXPECT_FALSE(W().PBChart->isVisible());
    EXPECT_TRUE(W().Pmenu->isVisible());
}

INSTANTIATE_TEST_SUITE_P(
    Window, DamagedDatabase,
    ::testing::Values(Damage{"EntryPastTheData",
                             [](const std::string& dir) {
                                 NameEntry e = ReadEntry(dir, kOrdinaryPrefix, 1);
                                 e.record = 7;
                                 RecordFile(NamesPath(dir, kOrdinaryPrefix), kNameEntrySize).write(0, EncodeNameEntry(e));
                             }},
                      Damage{"TruncatedData",
                             [](const std::string& dir) {
                                 std::filesystem::resize_file(DataPath(dir, kOrdinaryPrefix, 1), 100);
                             }}),
    [](const ::testing::TestParamInfo<Damage>& i) { return std::string(i.param.what); });
