#include "ui/UnitZori2.h"

#include <QResizeEvent>

namespace zori::ui {

namespace {
constexpr int kDataWidth = 185;  // the left column; the wheel starts right of it
constexpr int kRow = 21;         // height of one row of the data panel
constexpr int kLabelWidth = 64;

QFrame* MakePanel(QWidget* parent, const char* name) {
    auto* p = new QFrame(parent);
    p->setObjectName(QString::fromLatin1(name));
    p->setFrameShape(QFrame::Panel);
    p->setFrameShadow(QFrame::Raised);
    p->setAutoFillBackground(true);
    return p;
}

template <class W>
W* Named(W* w, const char* name) {
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

QLineEdit* UpperEdit(QWidget* parent, const char* name) {
    auto* e = Named(new QLineEdit(parent), name);
    e->setValidator(nullptr);
    return e;
}
}  // namespace

TZori2::TZori2(Session& session, QWidget* parent) : QWidget(parent), s_(session) {
    setObjectName(QStringLiteral("Zori2"));
    setWindowTitle(QStringLiteral("zori-kvant"));
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPixelSize(11);
    setFont(f);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, FromBgr(kSilver));
    setPalette(pal);
    resize(798, 568);

    glyphFonts_ = display::LoadGlyphFonts(QString::fromStdString(s_.dir));
    PBChart = Named(new display::PaintBox(glyphFonts_, this), "PBChart");
    PBChart->SetPaintHandler([this](display::Canvas& c) { PaintChart(c); });
    PBChart->SetLogicalSize(display::kWheelWidth, display::kWheelHeight);
    zoriImage = Named(new QLabel(this), "zoriImage");
    zoriImage->lower();
    BuildPdata();
    BuildPmenu();
    BuildSmallPanels();
    BuildTextPanels();
    LayOut();
    ShowDefaults();
    Connect();
    InstallFieldFilters();
    // The window is left through "Выход" or Escape only.
    setWindowFlag(Qt::WindowCloseButtonHint, false);
}

void TZori2::ShowDefaults() {
    Ename->setText(QStringLiteral("ИМЯ"));
    Einfo->setText(QStringLiteral("информация о субъекте"));
    Esex->setText(QStringLiteral("M"));
    MEdater->setStoredText("0101+2001");
    METimer->setStoredText("120000");
    MEnhr->setStoredText("+0300");
    Einds->setText(QStringLiteral("B"));
    MEdates->setStoredText("0101+2001");
    MEtimes->setStoredText("120000");
    MEnhs->setStoredText("+0300");
    for (QLineEdit* e : {Eplacer, Eplaces, Eplacem}) e->setText(QStringLiteral("НАСЕЛЁННЫЙ ПУНКТ"));
    MEgeoatt->setStoredText("+0000");
    MEgeolong->setStoredText("+00000");
}

void TZori2::BuildPdata() {
    Pdata = MakePanel(this, "Pdata");
    int y = 3;
    auto row = [&](const QString& caption, QWidget* field, int fieldWidth = kDataWidth - kLabelWidth - 6) {
        if (!caption.isEmpty()) {
            auto* l = new QLabel(caption, Pdata);
            l->setGeometry(3, y + 2, kLabelWidth, kRow - 4);
        }
        field->setGeometry(kLabelWidth + 3, y, fieldWidth, kRow - 2);
        y += kRow;
    };
    LGeoPoint = Named(new QLabel(QStringLiteral("Населенный пункт"), Pdata), "LGeoPoint");
    LGeoPoint->setGeometry(3, y, kDataWidth - 6, kRow - 4);
    y += kRow - 4;
    CBoxGeo = Named(new QComboBox(Pdata), "CBoxGeo");
    CBoxGeo->setEditable(true);
    CBoxGeo->setInsertPolicy(QComboBox::NoInsert);
    CBoxGeo->setGeometry(3, y, kDataWidth - 6, kRow - 1);
    y += kRow + 2;

    Ename = UpperEdit(Pdata, "Ename");
    row(QStringLiteral("Имя"), Ename);
    Einfo = Named(new QLineEdit(Pdata), "Einfo");
    Einfo->setMaxLength(255);
    row(QStringLiteral("Инфо"), Einfo);
    Esex = UpperEdit(Pdata, "Esex");
    row(QStringLiteral("Пол"), Esex, 22);
    MEdater = Named(new MaskEdit(QStringLiteral("00/00/#0000"), Pdata), "MEdater");
    row(QStringLiteral("Дата"), MEdater, 80);
    Lweek = Named(new QLabel(Pdata), "Lweek");
    Lweek->setGeometry(kLabelWidth + 87, y - kRow + 2, 30, kRow - 4);
    METimer = Named(new MaskEdit(QStringLiteral("00:00:00"), Pdata), "METimer");
    row(QStringLiteral("Время"), METimer, 60);
    MEnhr = Named(new MaskEdit(QStringLiteral("#00:00"), Pdata), "MEnhr");
    row(QStringLiteral("Пояс"), MEnhr, 50);
    Eplacer = UpperEdit(Pdata, "Eplacer");
    row(QStringLiteral("Место"), Eplacer);
    Einds = UpperEdit(Pdata, "Einds");
    row(QStringLiteral("Событие"), Einds, 22);
    MEdates = Named(new MaskEdit(QStringLiteral("00/00/#0000"), Pdata), "MEdates");
    row(QStringLiteral("Дата соб."), MEdates, 80);
    MEtimes = Named(new MaskEdit(QStringLiteral("00:00:00"), Pdata), "MEtimes");
    row(QStringLiteral("Время соб."), MEtimes, 60);
    MEnhs = Named(new MaskEdit(QStringLiteral("#00:00"), Pdata), "MEnhs");
    row(QStringLiteral("Пояс соб."), MEnhs, 50);
    Eplaces = UpperEdit(Pdata, "Eplaces");
    row(QStringLiteral("Место соб."), Eplaces);
    Eplacem = UpperEdit(Pdata, "Eplacem");
    row(QStringLiteral("Жительство"), Eplacem);

    CBoxHSystem = Named(new QComboBox(Pdata), "CBoxHSystem");
    CBoxHSystem->addItems({QStringLiteral("Кох"), QStringLiteral("Плацидус"), QStringLiteral("Равнодомная от МС"),
                           QStringLiteral("Равнодомная от Асц")});
    CBoxHSystem->setGeometry(3, y, kDataWidth - 6, kRow - 1);
    y += kRow + 2;

    const int half = (kDataWidth - 9) / 2;
    auto pair = [&](QWidget* a, QWidget* b) {
        a->setGeometry(3, y, half, kRow - 3);
        if (b) b->setGeometry(6 + half, y, half, kRow - 3);
        y += kRow;
    };
    LNatal = Named(new ClickLabel(QStringLiteral("Натал"), Pdata), "LNatal");
    LLocal = Named(new ClickLabel(QStringLiteral("Локал"), Pdata), "LLocal");
    pair(LNatal, LLocal);
    Lrotation = Named(new ClickLabel(QStringLiteral("вращение+"), Pdata), "Lrotation");
    Lconf = Named(new ClickLabel(QStringLiteral("орбы"), Pdata), "Lconf");
    pair(Lrotation, Lconf);
    Lappl_sep = Named(new QLabel(QStringLiteral("Аспекты"), Pdata), "Lappl_sep");
    LapplH = Named(new ClickLabel(QStringLiteral("Cx."), Pdata), "LapplH");
    LseparatingH = Named(new ClickLabel(QStringLiteral("Pacx."), Pdata), "LseparatingH");
    const int third = (kDataWidth - 12) / 3;
    Lappl_sep->setGeometry(3, y, third, kRow - 3);
    LapplH->setGeometry(6 + third, y, third, kRow - 3);
    LseparatingH->setGeometry(9 + 2 * third, y, third, kRow - 3);
    y += kRow;
    Btowns = Named(new QPushButton(QStringLiteral("Города"), Pdata), "Btowns");
    Bcoord = Named(new QPushButton(QStringLiteral("Координаты"), Pdata), "Bcoord");
    pair(Btowns, Bcoord);
    Lprognos = Named(new ClickLabel(QStringLiteral("Прогнозирование"), Pdata), "Lprognos");
    Lprognos->setGeometry(3, y, kDataWidth - 6, kRow - 3);
    y += kRow;
    Lhoroscopes = Named(new ClickLabel(QStringLiteral("Гороскопы"), Pdata), "Lhoroscopes");
    LHorar = Named(new ClickLabel(QStringLiteral("Хорар"), Pdata), "LHorar");
    pair(Lhoroscopes, LHorar);
    Bsavechart = Named(new QPushButton(QStringLiteral("Записать"), Pdata), "Bsavechart");
    Bpsy = Named(new QPushButton(QStringLiteral("характер"), Pdata), "Bpsy");
    pair(Bsavechart, Bpsy);
    Bexit = Named(new QPushButton(QStringLiteral("Выход"), Pdata), "Bexit");
    Bprint = Named(new QPushButton(QStringLiteral("Печать"), Pdata), "Bprint");
    pair(Bexit, Bprint);

    for (ClickLabel* l : {Lrotation, Lconf, Lprognos, Lhoroscopes, LHorar}) l->setColour(kAqua);
    for (ClickLabel* l : {LNatal, LapplH, LseparatingH}) l->setColour(kFuchsia);
    LLocal->setColour(kYellow);
    for (QLabel* l : std::initializer_list<QLabel*>{LNatal, LLocal, Lrotation, Lconf, LapplH, LseparatingH, Lprognos,
                                                    Lhoroscopes, LHorar, Lappl_sep})
        l->setAlignment(Qt::AlignCenter);
}

void TZori2::BuildPmenu() {
    Pmenu = MakePanel(this, "Pmenu");
    Pmenu->hide();
    int y = 3;
    const int w = 120;
    auto button = [&](QPushButton*& b, const char* name, const QString& text) {
        b = Named(new QPushButton(text, Pmenu), name);
        b->setGeometry(3, y, w, 22);
        y += 24;
    };
    // Six buttons in two rows of three above the lists.
    button(Bclosemenu, "Bclosemenu", QStringLiteral("Закрыть"));
    button(Banalys, "Banalys", QStringLiteral("Анализ"));
    button(Bhorar, "Bhorar", QStringLiteral("Хорары"));
    y = 3;
    auto button2 = [&](QPushButton*& b, const char* name, const QString& text) {
        b = Named(new QPushButton(text, Pmenu), name);
        b->setGeometry(6 + w, y, w, 22);
        y += 24;
    };
    button2(Bchart, "Bchart", QStringLiteral("Карта"));
    button2(Bdata, "Bdata", QStringLiteral("Данные"));
    button2(Btheme, "Btheme", QStringLiteral("Тема"));
    ListNames = Named(new QListWidget(Pmenu), "ListNames");
    Listplanets = Named(new QListWidget(Pmenu), "Listplanets");
    Listplanets->hide();
    LEtheme = Named(new QLabel(QStringLiteral("Долгота Асц."), Pmenu), "LEtheme");
    LEtheme->hide();
    MEtheme = Named(new MaskEdit(QStringLiteral("000:00"), Pmenu), "MEtheme");
    MEtheme->hide();
}

void TZori2::BuildSmallPanels() {
    geopanel = MakePanel(this, "geopanel");
    geopanel->hide();
    geopanel->resize(170, 68);
    Lgeocoord = Named(new QLabel(QStringLiteral("Широта   Долгота"), geopanel), "Lgeocoord");
    Lgeocoord->setGeometry(4, 3, 160, 16);
    MEgeoatt = Named(new MaskEdit(QStringLiteral("#00°00'"), geopanel), "MEgeoatt");
    MEgeoatt->setGeometry(4, 21, 62, 20);
    MEgeolong = Named(new MaskEdit(QStringLiteral("#000°00'"), geopanel), "MEgeolong");
    MEgeolong->setGeometry(70, 21, 70, 20);
    Bgeook = Named(new QPushButton(QStringLiteral("ok"), geopanel), "Bgeook");
    Bgeook->setGeometry(4, 44, 60, 21);

    LBinds = Named(new QListWidget(this), "LBinds");
    LBinds->hide();

    Pelect = MakePanel(this, "Pelect");
    Pelect->hide();
    Pelect->resize(170, 110);
    Lelect = Named(new QLabel(QStringLiteral("Записать?"), Pelect), "Lelect");
    Lelect->setGeometry(6, 4, 158, 18);
    Lelect->setAlignment(Qt::AlignCenter);
    int y = 26;
    for (auto [b, name, text] : {std::tuple{&Bnew, "Bnew", QStringLiteral("На новое место")},
                                 std::tuple{&Bold, "Bold", QStringLiteral("На старое место")},
                                 std::tuple{&Bno, "Bno", QStringLiteral("Не записывать")}}) {
        *b = Named(new QPushButton(text, Pelect), name);
        (*b)->setGeometry(6, y, 158, 24);
        y += 27;
    }

    Pprognos = MakePanel(this, "Pprognos");
    Pprognos->hide();
    Pprognos->resize(185, 380);
    Pconf = MakePanel(this, "Pconf");
    Pconf->hide();
    Pplanets = MakePanel(this, "Pplanets");
    Pplanets->hide();
}

void TZori2::BuildTextPanels() {
    Ptext = MakePanel(this, "Ptext");
    Ptext->hide();
    Mprognos = Named(new QPlainTextEdit(Ptext), "Mprognos");
    Pstars = MakePanel(this, "Pstars");
    Pstars->hide();
    Lstars = Named(new QLabel(Pstars), "Lstars");
    Mstars = Named(new QPlainTextEdit(Pstars), "Mstars");
    QFont mono(QStringLiteral("Liberation Mono"));
    mono.setPixelSize(12);
    Mprognos->setFont(mono);
    Mstars->setFont(mono);
}

void TZori2::LayOut() {
    const int cw = width(), ch = height();
    Pdata->setGeometry(0, 1, kDataWidth, ch - 1);
    Pmenu->setGeometry(kDataWidth + 1, 1, 250, ch - 1);
    ListNames->setGeometry(3, 76, Pmenu->width() - 6, Pmenu->height() - 76 - 3);
    Listplanets->setGeometry(3, 76, Pmenu->width() - 6, 12 * 17 + 6);
    LEtheme->setGeometry(3, Listplanets->geometry().bottom() + 1, 120, 16);
    MEtheme->setGeometry(3, LEtheme->geometry().bottom() + 1, 70, 20);
    PBChart->setGeometry(kDataWidth + 1, 1, cw - kDataWidth - 1, ch - 1);
    zoriImage->setGeometry(PBChart->geometry());
    Pprognos->move(1, ch - Pprognos->height() - 25);
    Pelect->move(kDataWidth + 1, 76);
    Pstars->setGeometry(1, 1, cw - 2, ch - 25);
    Lstars->setGeometry(2, 2, Pstars->width() - 4, 18);
    Mstars->setGeometry(1, Lstars->height() + 1, Pstars->width() - 1, Pstars->height() - Lstars->height() - 2);
    Ptext->setGeometry(1, 1, 600, Pdata->height());
    Mprognos->setGeometry(0, 0, Ptext->width() - 1, Ptext->height() - 30);
    Pconf->setGeometry(0, 1, cw, ch - 1);
    Pplanets->setGeometry(1, 1, 130, ch);
    LBinds->setGeometry(Einds->mapTo(this, QPoint(0, 0)).x(), Einds->mapTo(this, QPoint(0, Einds->height())).y(),
                        120, 12 * 17 + 6);
}

void TZori2::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    LayOut();
}

}  // namespace zori::ui
