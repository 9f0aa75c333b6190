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

#include "ui/MaskEdit.h"
#include "ui/Widgets.h"

namespace zori::ui {

class TZori2 : public QWidget {
    Q_OBJECT
public:
    explicit TZori2(QWidget* parent = nullptr);

    // Panels and large controls.
    QFrame* Pdata = nullptr;
    QFrame* Pmenu = nullptr;
    QWidget* PBChart = nullptr;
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

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void BuildPdata();
    void BuildPmenu();
    void BuildSmallPanels();
    void BuildTextPanels();
};

}  // namespace zori::ui
