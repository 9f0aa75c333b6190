#pragma once
// The one window of the program: every function lives on panels of this window that are
// shown and hidden in turn. Component names are the system's own (kind prefix + role).
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>

#include "display/PaintBox.h"
#include "display/QtGlyphFont.h"
#include "ui/MaskEdit.h"
#include "ui/Session.h"
#include "ui/Widgets.h"

namespace zori::ui {

class TZori2 : public QWidget {
    Q_OBJECT
public:
    explicit TZori2(Session& session, QWidget* parent = nullptr);
    Session& session() { return s_; }

    // Panels and large controls.
    QFrame* Pdata = nullptr;
    QFrame* Pmenu = nullptr;
    display::PaintBox* PBChart = nullptr;
    QLabel* zoriImage = nullptr;
    QFrame* geopanel = nullptr;
    QListWidget* LBinds = nullptr;
    QFrame* Pelect = nullptr;
    QFrame* Pprognos = nullptr;
    QFrame* Ptext = nullptr;
    QFrame* Pstars = nullptr;
    QFrame* Pconf = nullptr;
    QFrame* Pplanets = nullptr;

    // Pdata: the town box and the data fields.
    QLabel* LGeoPoint = nullptr;
    QComboBox* CBoxGeo = nullptr;
    QLineEdit* Ename = nullptr;
    QLineEdit* Einfo = nullptr;
    QLineEdit* Esex = nullptr;
    MaskEdit* MEdater = nullptr;
    QLabel* Lweek = nullptr;
    MaskEdit* METimer = nullptr;
    MaskEdit* MEnhr = nullptr;
    QLineEdit* Eplacer = nullptr;
    QLineEdit* Einds = nullptr;
    MaskEdit* MEdates = nullptr;
    MaskEdit* MEtimes = nullptr;
    MaskEdit* MEnhs = nullptr;
    QLineEdit* Eplaces = nullptr;
    QLineEdit* Eplacem = nullptr;
    QComboBox* CBoxHSystem = nullptr;
    ClickLabel* LNatal = nullptr;
    ClickLabel* LLocal = nullptr;
    ClickLabel* Lrotation = nullptr;
    ClickLabel* Lconf = nullptr;
    QLabel* Lappl_sep = nullptr;
    ClickLabel* LapplH = nullptr;
    ClickLabel* LseparatingH = nullptr;
    QPushButton* Btowns = nullptr;
    QPushButton* Bcoord = nullptr;
    ClickLabel* Lprognos = nullptr;
    ClickLabel* Lhoroscopes = nullptr;
    ClickLabel* LHorar = nullptr;
    QPushButton* Bsavechart = nullptr;
    QPushButton* Bpsy = nullptr;
    QPushButton* Bexit = nullptr;
    QPushButton* Bprint = nullptr;

    // Pmenu.
    QPushButton* Bclosemenu = nullptr;
    QPushButton* Banalys = nullptr;
    QPushButton* Bhorar = nullptr;
    QPushButton* Bchart = nullptr;
    QPushButton* Bdata = nullptr;
    QPushButton* Btheme = nullptr;
    QListWidget* ListNames = nullptr;
    QListWidget* Listplanets = nullptr;
    QLabel* LEtheme = nullptr;
    MaskEdit* MEtheme = nullptr;

    // geopanel.
    QLabel* Lgeocoord = nullptr;
    MaskEdit* MEgeoatt = nullptr;
    MaskEdit* MEgeolong = nullptr;
    QPushButton* Bgeook = nullptr;

    // Pelect.
    QLabel* Lelect = nullptr;
    QPushButton* Bnew = nullptr;
    QPushButton* Bold = nullptr;
    QPushButton* Bno = nullptr;

    // Text panels.
    QPlainTextEdit* Mprognos = nullptr;
    QLabel* Lstars = nullptr;
    QPlainTextEdit* Mstars = nullptr;

    // Lays the panels out for the present client size (start-up and every resize).
    void LayOut();

    // The start-up sequence; runs once, on the first activation of the window. A file that
    // fails stops it there (the error is reported) and the window stays usable.
    void FormActivate();
    bool started() const { return activated_; }

    // Handlers, named after their component and event.
    void BexitClick();
    void Leave();  // closes the window and ends the run
    void BclosemenuClick();
    void LhoroscopesClick();
    void LHorarClick();
    void LNatalClick();
    void LLocalClick();
    void LapplHClick();
    void LseparatingHClick();
    void CBoxHSystemSelect(int index);
    void BdataClick();
    void BhorarClick();
    void BchartClick();
    void BnewClick();
    void BoldClick();
    void BnoClick();
    void PelectExit();
    void ListNamesClick();
    void ListNamesKeyPress();
    void BgeookClick();
    void BthemeClick();
    void ListplanetsEnter();
    void MEthemeEnter();
    void CBoxGeoEnterKey();
    void CBoxGeoF2();
    void BcoordClick();
    void CBoxGeoF5();
    void CBoxGeoDelete();

    // Shows a data record in the fields (the program writes them: BusyFlag is set meanwhile).
    void ShowRecordInFields(const DataRecord& r, const std::string& info);
    // The field texts into the current record, as "Карта" collects them.
    void CollectFields();
    // Opens the coordinate panel beside the first place whose town is unknown.
    void AskForUnknownPlace();
    // Resolves and casts the current record; shows the chart or asks for a place.
    bool CastAndShow();

protected:
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void BuildPdata();
    void BuildPmenu();
    void BuildSmallPanels();
    void BuildTextPanels();
    void ShowDefaults();
    void Connect();
    void InstallFieldFilters();
    // The handlers of the data fields, lists and panels behind the event filter.
    bool FieldEvent(QObject* o, QEvent* e);

    // The unsaved-changes rule of the data fields.
    void Unsaved(bool withBusyTest);
    // Exit checks of the fields; false keeps the focus in the field.
    bool FieldExit(QWidget* w);
    void FieldEnter(QWidget* w);
    void FieldEdited(QWidget* w);
    bool PlaceExit(QLineEdit* field, PlaceField which);
    void EindsKey(QKeyEvent* e);
    void LBindsTake(bool moveOn);
    void RefuseExit(QWidget* w);
    void ShowWeekday();
    void ShowList(const ChartList& list);
    void ShowModeLabels();
    void FillTownBoxItems();
    void PaintChart(display::Canvas& c);
    void PullDatabaseState();
    void PushDatabaseState();
    std::string Text(const QLineEdit* e) const;
    void SetText(QLineEdit* e, const std::string& cp1251);
    QLineEdit* PlaceFieldOf(int flag) const;

    Session& s_;
    display::GlyphFonts glyphFonts_;
    bool activated_ = false;
    bool exiting_ = false;
    bool confLoaded_ = false;    // "conf.rec" was read at start-up: only then is it stored on exit
    bool filling_ = false;       // the program itself writes the fields
    QWidget* refused_ = nullptr; // field whose exit was refused: focus goes back there
    std::string listPrefix_;     // database whose name file filled ListNames
};

}  // namespace zori::ui
