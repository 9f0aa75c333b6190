// The handlers of the window: start-up, exit, data fields, databases and towns. They read
// the fields, call the core and show the result; the state they change lives in Session.
#include <QApplication>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QScreen>
#include <QTimer>

#include "engine/cp1251.h"
#include "ui/EntryRules.h"
#include "ui/ErrorReport.h"
#include "ui/UnitZori2.h"

namespace zori::ui {

namespace {
QString Q(const std::string& cp1251) { return QString::fromStdString(Cp1251ToUtf8(cp1251)); }
std::string Cp(const QString& s) { return Utf8ToCp1251(s.toStdString()); }
std::string Cut(const std::string& s, std::size_t n) { return s.size() > n ? s.substr(0, n) : s; }
// Clears BusyFlag however the handler that raised it ends: a failed file operation must not
// leave the fields deaf to the user's changes.
struct BusyGuard {
    ConfRecord& c;
    explicit BusyGuard(ConfRecord& conf) : c(conf) {}
    BusyGuard(const BusyGuard&) = delete;
    BusyGuard& operator=(const BusyGuard&) = delete;
    ~BusyGuard() { c.BusyFlag = 0; }
};
// Runs a handler and reports what it throws. Qt's own frames lie between the event loop and
// a slot, a timer or an event filter, and an exception must not unwind through them (their
// cleanup would be skipped): it is caught where Qt called us and shown by the application.
template <class F>
bool Guarded(F&& f) {
    try {
        f();
        return true;
    } catch (const std::exception& e) {
        ZoriApplication::reportError(ErrorText(e));
    } catch (...) {
        ZoriApplication::reportError(QStringLiteral("Неизвестная ошибка"));
    }
    return false;
}
char DecimalSeparator() {
    QString d = QLocale().decimalPoint();
    return d.isEmpty() ? '.' : d[0].toLatin1();
}
}  // namespace

std::string TZori2::Text(const QLineEdit* e) const {
    if (auto* m = qobject_cast<const MaskEdit*>(e)) return m->storedText();
    return Cp(e->text());
}

void TZori2::SetText(QLineEdit* e, const std::string& s) {
    if (auto* m = qobject_cast<MaskEdit*>(e)) m->setStoredText(s);
    else if (e == Ename || e == Esex || e == Eplacer || e == Einds || e == Eplaces || e == Eplacem)
        e->setText(Q(UpperCp1251(s)));  // upper-case fields show every text in capitals
    else e->setText(Q(s));
    e->setCursorPosition(0);
}

QLineEdit* TZori2::PlaceFieldOf(int flag) const {
    switch (flag) {
        case kBirthPlaceFlag: return Eplacer;
        case kEventPlaceFlag: return Eplaces;
        case kResidenceFlag: return Eplacem;
        default: return nullptr;
    }
}

// ---- wiring ------------------------------------------------------------------------------

void TZori2::Connect() {
    connect(Bexit, &QPushButton::clicked, this, [this] { Guarded([this] { BexitClick(); }); });
    connect(Bclosemenu, &QPushButton::clicked, this, [this] { Guarded([this] { BclosemenuClick(); }); });
    connect(Lhoroscopes, &ClickLabel::clicked, this, [this] { Guarded([this] { LhoroscopesClick(); }); });
    connect(LHorar, &ClickLabel::clicked, this, [this] { Guarded([this] { LHorarClick(); }); });
    connect(LNatal, &ClickLabel::clicked, this, [this] { Guarded([this] { LNatalClick(); }); });
    connect(LLocal, &ClickLabel::clicked, this, [this] { Guarded([this] { LLocalClick(); }); });
    connect(LapplH, &ClickLabel::clicked, this, [this] { Guarded([this] { LapplHClick(); }); });
    connect(LseparatingH, &ClickLabel::clicked, this, [this] { Guarded([this] { LseparatingHClick(); }); });
    connect(CBoxHSystem, &QComboBox::activated, this,
            [this](int i) { Guarded([this, i] { CBoxHSystemSelect(i); }); });
    connect(Bdata, &QPushButton::clicked, this, [this] { Guarded([this] { BdataClick(); }); });
    connect(Bhorar, &QPushButton::clicked, this, [this] { Guarded([this] { BhorarClick(); }); });
    connect(Bchart, &QPushButton::clicked, this, [this] { Guarded([this] { BchartClick(); }); });
    connect(Bnew, &QPushButton::clicked, this, [this] { Guarded([this] { BnewClick(); }); });
    connect(Bold, &QPushButton::clicked, this, [this] { Guarded([this] { BoldClick(); }); });
    connect(Bno, &QPushButton::clicked, this, [this] { Guarded([this] { BnoClick(); }); });
    connect(ListNames, &QListWidget::itemClicked, this, [this] { Guarded([this] { ListNamesClick(); }); });
    connect(Bgeook, &QPushButton::clicked, this, [this] { Guarded([this] { BgeookClick(); }); });
    connect(Btheme, &QPushButton::clicked, this, [this] { Guarded([this] { BthemeClick(); }); });
    connect(Btowns, &QPushButton::clicked, this, [this] { CBoxGeo->setFocus(); });
    connect(Bcoord, &QPushButton::clicked, this, [this] { Guarded([this] { BcoordClick(); }); });
    // The rotation label turns the wheel as the settings panel's rotation button does.
    connect(Lrotation, &ClickLabel::clicked, this, [this] {
        Guarded([this] {
            display::BrotationClick(s_.wheel, s_.conf());
            ShowModeLabels();
            PBChart->update();
        });
    });
    connect(LBinds, &QListWidget::itemClicked, this, [this] { Guarded([this] { LBindsTake(false); }); });
    for (QLineEdit* e : {Ename, Einfo, Esex, Eplacer, Einds, Eplaces, Eplacem, static_cast<QLineEdit*>(MEdater),
                         static_cast<QLineEdit*>(METimer), static_cast<QLineEdit*>(MEnhr),
                         static_cast<QLineEdit*>(MEdates), static_cast<QLineEdit*>(MEtimes),
                         static_cast<QLineEdit*>(MEnhs)})
        connect(e, &QLineEdit::textEdited, this, [this, e] { Guarded([this, e] { FieldEdited(e); }); });
    connect(MEgeoatt, &QLineEdit::returnPressed, this, [this] { MEgeolong->setFocus(); });
    connect(MEtheme, &QLineEdit::textEdited, this, [this] {
        int caret = MEtheme->cursorPosition();
        MEtheme->setStoredText(DigitsOnly(MEtheme->storedText(), 5));
        MEtheme->setCursorPosition(caret);
    });
}

void TZori2::InstallFieldFilters() {
    for (QWidget* w : std::initializer_list<QWidget*>{
             Ename, Einfo, Esex, MEdater, METimer, MEnhr, Eplacer, Einds, MEdates, MEtimes, MEnhs, Eplaces, Eplacem,
             LBinds, ListNames, Listplanets, MEtheme, CBoxGeo, Pelect, Bnew, Bold, Bno})
        w->installEventFilter(this);
    if (CBoxGeo->lineEdit()) CBoxGeo->lineEdit()->installEventFilter(this);
}

bool TZori2::eventFilter(QObject* o, QEvent* e) {
    bool handled = false;
    if (Guarded([&] { handled = FieldEvent(o, e); })) return handled;
    // A key whose handler failed goes no further; focus changes take their course.
    return e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease;
}

bool TZori2::FieldEvent(QObject* o, QEvent* e) {
    auto* w = qobject_cast<QWidget*>(o);
    switch (e->type()) {
        case QEvent::FocusOut: {
            auto reason = static_cast<QFocusEvent*>(e)->reason();
            if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) break;
            if (w == Bnew || w == Bold || w == Bno) {
                // Leaving the question panel brings the chart back (once the panel is hidden).
                QTimer::singleShot(0, this, [this] {
                    if (!Pelect->isVisible() && Pelect->property("asked").toBool()) PelectExit();
                });
                break;
            }
            if (w == LBinds) {
                LBindsTake(false);
                LBinds->hide();
                break;
            }
            if (w == ListNames) { ListNames->hide(); break; }
            if (w == Listplanets) { Listplanets->hide(); break; }
            if (w == MEtheme) { MEtheme->hide(); LEtheme->hide(); break; }
            if (!FieldExit(w)) RefuseExit(w);
            else if (auto* e = qobject_cast<QLineEdit*>(w); e && !qobject_cast<MaskEdit*>(w))
                e->setCursorPosition(0);  // a long text shows from its start once left
            break;
        }
        case QEvent::FocusIn:
            FieldEnter(w);
            break;
        case QEvent::MouseButtonRelease:
            if (w == Esex) {
                std::string t = Text(Esex);
                SetText(Esex, std::string(1, SexCycle(t.empty() ? 'x' : t[0])));
                Unsaved(false);
            } else if (w == Ename || w == Eplacer || w == Eplaces || w == Eplacem) {
                qobject_cast<QLineEdit*>(w)->selectAll();
            }
            break;
        case QEvent::KeyPress: {
            auto* k = static_cast<QKeyEvent*>(e);
            bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
            if (w == Einds) {
                EindsKey(k);
                return true;
            }
            if (w == LBinds && enter) {
                LBindsTake(true);
                return true;
            }
            if (w == ListNames && !k->text().isEmpty() && k->key() != Qt::Key_Escape) {
                ListNamesKeyPress();
                return true;
            }
            if (w == Listplanets && enter) {
                ListplanetsEnter();
                return true;
            }
            if (w == MEtheme && enter) {
                MEthemeEnter();
                return true;
            }
            if ((w == CBoxGeo || w == CBoxGeo->lineEdit()) && enter) {
                CBoxGeoEnterKey();
                return true;
            }
            break;
        }
        case QEvent::KeyRelease: {
            auto* k = static_cast<QKeyEvent*>(e);
            if (w == CBoxGeo || w == CBoxGeo->lineEdit()) {
                if (k->key() == Qt::Key_F2) CBoxGeoF2();
                else if (k->key() == Qt::Key_F5) CBoxGeoF5();
                else if (k->key() == Qt::Key_Delete && (k->modifiers() & Qt::ShiftModifier)) CBoxGeoDelete();
            }
            break;
        }
        default:
            break;
    }
    return QWidget::eventFilter(o, e);
}

void TZori2::RefuseExit(QWidget* w) {
    refused_ = w;
    QTimer::singleShot(0, this, [this, w] {
        if (refused_ == w) {
            w->setFocus();
            refused_ = nullptr;
        }
    });
}

// ---- data fields -------------------------------------------------------------------------

void TZori2::Unsaved(bool withBusyTest) {
    ConfRecord& c = s_.conf();
    if (c.UnsavedFlag != 0) return;
    if (withBusyTest && c.BusyFlag != 0) return;
    PBChart->hide();
    Pmenu->show();
    c.UnsavedFlag = 1;
}

void TZori2::FieldEdited(QWidget* w) {
    if (filling_) return;
    auto* e = qobject_cast<QLineEdit*>(w);
    int caret = e->cursorPosition();
    auto upper = [&] {
        std::string t = UpperCp1251(Text(e));
        if (t != Text(e)) {
            SetText(e, t);
            e->setCursorPosition(caret);
        }
    };
    if (w == Ename || w == Eplacer || w == Eplaces || w == Eplacem) {
        upper();
        Unsaved(false);
    } else if (w == Einfo) {
        Unsaved(false);
    } else if (w == Esex) {
        Unsaved(false);
        std::string t = Text(Esex);
        SetText(Esex, std::string(1, t.empty() ? '0' : SexFromTyped(t[0])));
    } else if (w == MEdater || w == MEdates) {
        auto* m = static_cast<MaskEdit*>(w);
        // The mask moves the caret over the "/" after the month at once, onto the sign: that
        // is the place right after the month, from where the sign is skipped.
        if (caret == 6) caret = 5;
        std::string fixed = FixDateOnChange(m->storedText(), caret);
        m->setStoredText(fixed);
        m->setCursorPosition(caret);
        Unsaved(w == MEdater);
    } else if (w == METimer || w == MEtimes) {
        auto* m = static_cast<MaskEdit*>(w);
        m->setStoredText(DigitsOnly(m->storedText(), 6));
        m->setCursorPosition(caret);
        Unsaved(w == METimer);
    } else if (w == MEnhr || w == MEnhs) {
        auto* m = static_cast<MaskEdit*>(w);
        m->setStoredText(DigitsOnly(FixZoneText(m->storedText()), 5));
        m->setCursorPosition(caret);
        Unsaved(false);
    }
}

void TZori2::FieldEnter(QWidget* w) {
    ConfRecord& c = s_.conf();
    auto focusWords = [&](int birth, int event, int residence) {
        c.BirthPlaceFocus = birth;
        c.EventPlaceFocus = event;
        c.ResidencePlaceFocus = residence;
    };
    if (w == Eplacer) {
        Eplacer->selectAll();
        focusWords(1, 0, 0);
    } else if (w == Eplaces) {
        Eplaces->selectAll();
        focusWords(0, 1, 0);
        s_.places.event.longitude = kUnknownLongitude;
        s_.places.event2.longitude = kUnknownLongitude;
    } else if (w == Eplacem) {
        Eplacem->selectAll();
        focusWords(0, 0, 1);
    } else if (w == CBoxGeo) {
        // Entered with an empty first item: the editor starts again from the present caption.
        if (CBoxGeo->count() > 0 && CBoxGeo->itemText(0).isEmpty())
            s_.townBox.Reset(Cp(LGeoPoint->text()));
    }
}

bool TZori2::FieldExit(QWidget* w) {
    DataRecord& r = s_.db.current;
    ConfRecord& c = s_.conf();
    try {
        if (w == Ename) {
            r.name = Cut(Trim(Text(Ename)), 30);
        } else if (w == Einfo) {
            s_.db.info = Cut(Text(Einfo), 255);
        } else if (w == Esex) {
            std::string t = Text(Esex);
            r.sex = t.empty() ? '0' : t[0];
        } else if (w == MEdater || w == MEdates) {
            std::string d = static_cast<MaskEdit*>(w)->storedText();
            if (!ValidDate(d)) return false;
            if (w == MEdater) {
                if (c.UnsavedFlag == 1) r.birthDate = d;
                ShowWeekday();
            } else {
                r.event.date = r.event2.date = d;
            }
        } else if (w == METimer || w == MEtimes) {
            std::string t = static_cast<MaskEdit*>(w)->storedText();
            if (!ValidTime(t)) return false;
            if (w == METimer) r.birthTime = t;
            else r.event.time = r.event2.time = t;
        } else if (w == MEnhr || w == MEnhs) {
            std::string z = static_cast<MaskEdit*>(w)->storedText();
            if (!ValidZone(z)) return false;
            if (w == MEnhr) r.birthZone = z;
            else r.event.zone = r.event2.zone = z;
        } else if (w == Eplacer) {
            return PlaceExit(Eplacer, PlaceField::Birth);
        } else if (w == Eplaces) {
            return PlaceExit(Eplaces, PlaceField::Event);
        } else if (w == Eplacem) {
            return PlaceExit(Eplacem, PlaceField::Residence);
        } else if (w == Einds) {
            std::string t = Text(Einds);
            r.event.index = r.event2.index = t.empty() ? 'N' : t[0];
        }
    } catch (const ConvertError&) {
        return false;  // digits that do not read as a number: the field keeps the focus
    }
    return true;
}

bool TZori2::PlaceExit(QLineEdit* field, PlaceField which) {
    DataRecord& r = s_.db.current;
    std::string t = Trim(Text(field));
    if (t.empty()) {
        std::string town = Cut(s_.conf().DefaultTown, 30);
        SetText(field, town);
        if (which == PlaceField::Birth) r.birthPlace = town;
        else if (which == PlaceField::Event) r.event.place = r.event2.place = town;
        else r.residence = town;
        return false;
    }
    std::string& stored = which == PlaceField::Birth ? r.birthPlace
                          : which == PlaceField::Event ? r.event.place
                                                       : r.residence;
    int flag = which == PlaceField::Birth ? kBirthPlaceFlag : which == PlaceField::Event ? kEventPlaceFlag : kResidenceFlag;
    if (t != Trim(stored)) {
        TownLookup found = FindTown(s_.dir, t);
        PlaceCoord& coord = which == PlaceField::Birth ? s_.places.birth
                            : which == PlaceField::Event ? s_.places.event
                                                         : s_.places.residence;
        coord.longitude = found.longitude;
        coord.latitude = found.latitude;
        s_.places.unknown[static_cast<std::size_t>(flag)] = !found.found;
        if (!found.found) {
            geopanel->move(geopanel->x(), field->mapTo(this, QPoint(0, 0)).y());
            geopanel->show();
            geopanel->raise();
            QTimer::singleShot(0, this, [this] { MEgeoatt->setFocus(); });
        }
    }
    stored = Cut(t, 30);
    if (which == PlaceField::Event) {
        r.event2.place = r.event.place;
        s_.places.event2 = s_.places.event;
    }
    return true;
}

void TZori2::EindsKey(QKeyEvent* k) {
    if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) {
        focusNextPrevChild(k->key() == Qt::Key_Tab);
        return;
    }
    QString typed = k->text();
    if (typed.isEmpty() || !typed[0].isPrint()) return;
    bool openList = false;
    char code = IndexFromKey(Cp(typed.left(1))[0], openList);
    SetText(Einds, std::string(1, code));
    Unsaved(false);
    if (openList) {
        LBinds->setGeometry(Einds->mapTo(this, QPoint(0, 0)).x(), Einds->mapTo(this, QPoint(0, Einds->height())).y(),
                            100, 12 * 17 + 6);
        LBinds->show();
        LBinds->raise();
        LBinds->setCurrentRow(0);
        LBinds->setFocus();
    }
}

void TZori2::LBindsTake(bool moveOn) {
    if (!LBinds->currentItem()) return;
    std::string row = Cp(LBinds->currentItem()->text());
    char code = row.empty() ? 'N' : row[0];
    SetText(Einds, std::string(1, code));
    s_.db.current.event.index = s_.db.current.event2.index = code;
    LBinds->hide();
    if (moveOn) MEdates->setFocus();
}

void TZori2::ShowWeekday() {
    try {
        Ext jd = 0;
        const DataRecord& r = s_.db.current;
        int wd = JulianDayFromText(MEdater->storedText(), r.birthZone, r.birthTime, jd);
        Lweek->setText(Q(WeekdayName(wd)));
    } catch (const ConvertError&) {
        Lweek->clear();
    }
}

void TZori2::ShowRecordInFields(const DataRecord& r, const std::string& info) {
    ConfRecord& c = s_.conf();
    int busy = c.BusyFlag;
    c.BusyFlag = 1;
    filling_ = true;
    FieldTexts f = ShowRecord(r, info);
    SetText(Ename, f.name);
    SetText(Einfo, f.info);
    SetText(Esex, f.sex);
    SetText(MEdater, f.birthDate);
    SetText(METimer, f.birthTime);
    SetText(MEnhr, f.birthZone);
    SetText(Eplacer, f.birthPlace);
    SetText(Einds, f.eventIndex);
    SetText(MEdates, f.eventDate);
    SetText(MEtimes, f.eventTime);
    SetText(MEnhs, f.eventZone);
    SetText(Eplaces, f.eventPlace);
    SetText(Eplacem, f.residence);
    Lweek->setText(f.weekday ? Q(WeekdayName(f.weekday)) : QString());
    filling_ = false;
    c.BusyFlag = busy;
}

void TZori2::CollectFields() {
    FieldTexts f;
    f.name = Text(Ename);
    f.info = Text(Einfo);
    f.sex = Text(Esex);
    f.birthDate = Text(MEdater);
    f.birthTime = Text(METimer);
    f.birthZone = Text(MEnhr);
    f.birthPlace = Text(Eplacer);
    f.eventIndex = Text(Einds);
    f.eventDate = Text(MEdates);
    f.eventTime = Text(MEtimes);
    f.eventZone = Text(MEnhs);
    f.eventPlace = Text(Eplaces);
    f.residence = Text(Eplacem);
    s_.db.current = CollectRecord(f, s_.db.info);
}

// ---- mode labels ---------------------------------------------------------------------------

void TZori2::ShowModeLabels() {
    const ConfRecord& c = s_.conf();
    LNatal->setColour(s_.chart.natalShown ? kFuchsia : kYellow);
    LLocal->setColour(s_.chart.natalShown ? kYellow : kFuchsia);
    LapplH->setColour(c.ApplyingOn == 1 ? kFuchsia : kYellow);
    LseparatingH->setColour(c.SeparatingOn == 1 ? kFuchsia : kYellow);
    Lrotation->setText(c.Rotation == -1 ? QStringLiteral("вращение-") : QStringLiteral("вращение+"));
}

void TZori2::LNatalClick() {
    s_.conf().NatalSelected = 1;
    if (s_.chart.natalShown) {
        Eplacer->setFocus();
        return;
    }
    ShowVariant(s_.chart, true);
    ShowModeLabels();
    PBChart->update();
    PBChart->show();
}

void TZori2::LLocalClick() {
    s_.conf().NatalSelected = 0;
    if (!s_.chart.natalShown) {
        Eplacem->setFocus();
        return;
    }
    ShowVariant(s_.chart, false);
    ShowModeLabels();
    PBChart->update();
    PBChart->show();
}

void TZori2::LapplHClick() {
    s_.conf().ApplyingOn = s_.conf().ApplyingOn == 1 ? 0 : 1;
    ShowModeLabels();
    PBChart->update();
}

void TZori2::LseparatingHClick() {
    s_.conf().SeparatingOn = s_.conf().SeparatingOn == 1 ? 0 : 1;
    ShowModeLabels();
    PBChart->update();
}

void TZori2::CBoxHSystemSelect(int index) {
    s_.settings.houseSystem = index;
    s_.conf().UnsavedFlag = 1;
    if (PBChart->isVisible()) {
        PBChart->hide();
        Pmenu->show();
        Bchart->setFocus();
    }
}

// ---- panels ------------------------------------------------------------------------------

void TZori2::BclosemenuClick() {
    Pmenu->hide();
    Pdata->show();
}

void TZori2::LhoroscopesClick() {
    Pmenu->show();
    Bdata->setFocus();
    PBChart->hide();
}

void TZori2::PullDatabaseState() {
    const ConfRecord& c = s_.conf();
    s_.db.currentEntry = c.CurrentEntry < 1 ? 1 : c.CurrentEntry;
    s_.db.currentFile = c.CurrentFile;
    s_.db.currentRecord = c.CurrentRecord;
    s_.db.horaryMode = c.HoraryMode;
}

void TZori2::PushDatabaseState() {
    ConfRecord& c = s_.conf();
    c.CurrentEntry = s_.db.currentEntry;
    c.CurrentFile = s_.db.currentFile;
    c.CurrentRecord = s_.db.currentRecord;
    c.HoraryMode = s_.db.horaryMode;
}

bool TZori2::CastAndShow() {
    s_.headerName.clear();
    if (!s_.CastCurrent()) {
        AskForUnknownPlace();
        return false;
    }
    geopanel->hide();
    ShowModeLabels();
    PBChart->update();
    PBChart->show();
    return true;
}

void TZori2::AskForUnknownPlace() {
    int flag = s_.places.firstUnknown();
    QLineEdit* field = PlaceFieldOf(flag);
    if (!field) return;
    geopanel->move(geopanel->x(), field->mapTo(this, QPoint(0, 0)).y());
    Pmenu->hide();
    geopanel->show();
    geopanel->raise();
    field->setFocus();
}

void TZori2::BdataClick() {
    PullDatabaseState();
    ChartList list = ShowOrdinaryList(s_.dir, s_.db);
    PushDatabaseState();
    listPrefix_ = kOrdinaryPrefix;
    ShowList(list);
}

void TZori2::ShowList(const ChartList& list) {
    if (list.loaded) ShowRecordInFields(s_.db.loaded, s_.db.info);
    ListNames->clear();
    for (const auto& it : list.items) ListNames->addItem(Q(it));
    if (list.selected >= 0) ListNames->setCurrentRow(list.selected);
    Listplanets->hide();
    ListNames->show();
    ListNames->setFocus();
    // A damaged current chart does not hide the list: the user may pick another one.
    if (!list.error.empty()) throw std::runtime_error(list.error);
}

void TZori2::BhorarClick() {
    PullDatabaseState();
    ChartList list = ShowHoraryList(s_.dir, s_.db, s_.conf().DefaultTown, s_.now());
    PushDatabaseState();
    listPrefix_ = kHoraryPrefix;
    s_.chart.natalName = s_.chart.localName = s_.db.currentName;
    ShowList(list);
}

void TZori2::ListNamesClick() {
    if (!ListNames->currentItem()) return;
    ChooseEntry(s_.dir, listPrefix_, Cp(ListNames->currentItem()->text()), s_.db);
    PushDatabaseState();
    ShowRecordInFields(s_.db.loaded, s_.db.info);
}

void TZori2::ListNamesKeyPress() {
    if (!ListNames->currentItem()) return;
    ConfRecord& c = s_.conf();
    c.BusyFlag = 1;
    BusyGuard busy(c);
    ChooseEntry(s_.dir, listPrefix_, Cp(ListNames->currentItem()->text()), s_.db);
    PushDatabaseState();
    for (std::size_t off : {0x44u, 0x48u, 0x4Cu, 0x50u, 0x54u, 0x58u}) c.At(off) = 0;
    ListNames->hide();
    ShowRecordInFields(s_.db.loaded, s_.db.info);
    if (CastAndShow()) Pmenu->hide();
    c.BusyFlag = 0;
    c.UnsavedFlag = 0;
    Ename->setFocus();
    Ename->selectAll();
}

void TZori2::LHorarClick() {
    NewHoraryChart(s_.db, s_.conf().DefaultTown, s_.now());
    PushDatabaseState();
    ShowRecordInFields(s_.db.current, s_.db.info);
    PBChart->hide();
    Pmenu->show();
    Bchart->setFocus();
}

// ---- "Карта" and the question "Записать?" -------------------------------------------------

void TZori2::BchartClick() {
    ConfRecord& c = s_.conf();
    CollectFields();
    if (c.UnsavedFlag == 1) {
        Pelect->setProperty("asked", true);
        Pelect->show();
        Pelect->raise();
        Bno->setFocus();
        c.UnsavedFlag = 0;
        return;
    }
    c.BusyFlag = 1;
    s_.headerName.clear();
    if (s_.castDone) {
        // The natal houses come back too, after a theme chart moved them.
        RestoreSnapshot(s_.chart, s_.chart.natal.natalCusps, s_.chart.natal.localCusps, s_.db.current);
        filling_ = true;
        SetText(METimer, s_.db.current.birthTime);
        SetText(MEdater, s_.db.current.birthDate);
        filling_ = false;
    }
    c.UnsavedFlag = 0;
    Pmenu->hide();
    c.BusyFlag = 0;
    c.Rotation = 1;
    ShowVariant(s_.chart, s_.chart.natalShown);
    ShowModeLabels();
    PBChart->update();
    PBChart->show();
}

namespace {
void Answer(TZori2& w, Session& s, StoreAnswer a) {
    w.Pelect->hide();
    ConfRecord& c = s.conf();
    c.BusyFlag = 1;
    BusyGuard busy(c);
    // Without the coordinates of every place the chart cannot be cast, and nothing is stored:
    // the coordinate panel asks for them and the chart stays unsaved.
    ResolvePlaces(s.dir, s.db.current, s.places);
    if (s.places.anyUnknown()) {
        c.BusyFlag = 0;
        c.UnsavedFlag = 1;
        w.Pelect->setProperty("asked", false);
        w.AskForUnknownPlace();
        return;
    }
    try {
        AnswerStore(s.dir, s.db, a, s.db.info, [&s](DataRecord&) { s.CastCurrent(); });
    } catch (...) {
        // Nothing was stored: the chart stays unsaved, so that the next "Карта" asks again,
        // and the question panel's exit must not bring the chart back as if it were stored.
        c.UnsavedFlag = 1;
        w.Pelect->setProperty("asked", false);
        throw;
    }
    c.CurrentEntry = s.db.currentEntry;
    c.CurrentFile = s.db.currentFile;
    c.CurrentRecord = s.db.currentRecord;
    c.HoraryMode = s.db.horaryMode;
    w.ShowRecordInFields(s.db.current, s.db.info);
    c.BusyFlag = 0;
    w.PelectExit();
}
}  // namespace

void TZori2::BnewClick() { Answer(*this, s_, StoreAnswer::New); }
void TZori2::BoldClick() { Answer(*this, s_, StoreAnswer::Old); }
void TZori2::BnoClick() { Answer(*this, s_, StoreAnswer::No); }

void TZori2::PelectExit() {
    Pelect->setProperty("asked", false);
    Pelect->hide();
    Pmenu->hide();
    Ename->setFocus();
    s_.conf().UnsavedFlag = 0;
    ShowModeLabels();
    PBChart->update();
    PBChart->show();
}

// ---- towns -------------------------------------------------------------------------------

void TZori2::FillTownBoxItems() {
    auto names = FillTownBox(s_.dir);
    QStringList items;
    items.reserve(static_cast<int>(names.size()));
    for (const auto& n : names) items << Q(n);
    items.sort(Qt::CaseInsensitive);
    QString text = CBoxGeo->currentText();
    CBoxGeo->clear();
    CBoxGeo->addItems(items);
    CBoxGeo->setEditText(text);
}

void TZori2::BgeookClick() {
    PlaceFieldTexts f{Text(Eplacer), Text(Eplaces), Text(Eplacem)};
    int handled = AddUnknownTown(s_.dir, s_.places, f, Trim(MEgeoatt->storedText()), Trim(MEgeolong->storedText()));
    if (handled < 0) {
        geopanel->hide();
        return;
    }
    FillTownBoxItems();
    geopanel->hide();
    if (s_.places.anyUnknown()) AskForUnknownPlace();
}

void TZori2::CBoxGeoEnterKey() {
    auto view = s_.townBox.Enter(s_.dir, Cp(CBoxGeo->currentText()), DecimalSeparator());
    LGeoPoint->setText(Q(view.caption));
    CBoxGeo->setEditText(Q(view.boxText));
}

void TZori2::BcoordClick() {
    // The coordinates of the place entered last, in the town box's editor: its first Enter
    // shows the latitude, the next ones take the corrected values.
    const ConfRecord& c = s_.conf();
    QLineEdit* field = c.EventPlaceFocus == 1 ? Eplaces : c.ResidencePlaceFocus == 1 ? Eplacem : Eplacer;
    s_.townBox.Reset(Cp(LGeoPoint->text()));
    CBoxGeo->setEditText(field->text().trimmed());
    CBoxGeo->setFocus();
    CBoxGeoEnterKey();
}

void TZori2::CBoxGeoF2() {
    std::string town = s_.conf().DefaultTown;
    if (ChooseDefaultTown(s_.dir, Cp(CBoxGeo->currentText()), town)) {
        s_.conf().DefaultTown = town;
        CBoxGeo->setEditText(QString());
    }
}

void TZori2::CBoxGeoF5() {
    const ConfRecord& c = s_.conf();
    PlaceField which = c.EventPlaceFocus == 1 ? PlaceField::Event
                       : c.ResidencePlaceFocus == 1 ? PlaceField::Residence
                                                    : PlaceField::Birth;
    if (c.BirthPlaceFocus != 1 && c.EventPlaceFocus != 1 && c.ResidencePlaceFocus != 1) return;
    TakeTownIntoPlace(s_.dir, Cp(CBoxGeo->currentText()), which, s_.db.current, s_.places);
    QLineEdit* field = which == PlaceField::Birth ? Eplacer : which == PlaceField::Event ? Eplaces : Eplacem;
    filling_ = true;
    SetText(field, which == PlaceField::Birth ? s_.db.current.birthPlace
                   : which == PlaceField::Event ? s_.db.current.event.place
                                                : s_.db.current.residence);
    filling_ = false;
    if (PBChart->isVisible()) {
        PBChart->hide();
        Pmenu->show();
    }
}

void TZori2::CBoxGeoDelete() {
    // Shift+Delete in the town box deletes the town named there from the town file.
    if (DeleteTown(s_.dir, Trim(Cp(CBoxGeo->currentText())))) {
        CBoxGeo->setEditText(QString());
        FillTownBoxItems();
    }
}

// ---- theme chart ---------------------------------------------------------------------------

void TZori2::BthemeClick() {
    ListNames->hide();
    Listplanets->show();
    Listplanets->setCurrentRow(0);
    Listplanets->setFocus();
}

void TZori2::ListplanetsEnter() {
    int r = Listplanets->currentRow();
    Listplanets->hide();
    if (r == 11) {
        MEtheme->setStoredText("00000");
        LEtheme->show();
        MEtheme->show();
        MEtheme->setFocus();
        return;
    }
    if (r < 0 || !s_.castDone) return;
    int object = r == 0 ? 13 : 10 - r;  // "Карма" is the mean node, then the Sun .. Pluto
    ThemeChart(s_.chart, s_.places, s_.settings.houseSystem, s_.chart.working.positions[object], s_.db.current);
    if (r == 0) s_.conf().Rotation = -1;
    s_.headerName = Cut(s_.db.current.name + " " + ThemePlanetRow(s_.language, r), 30);
    Pmenu->hide();
    PBChart->update();
    PBChart->show();
}

void TZori2::MEthemeEnter() {
    std::string t = DigitsOnly(MEtheme->storedText(), 5);
    MEtheme->hide();
    LEtheme->hide();
    if (s_.castDone && t.size() == 5) {
        Ext degrees = static_cast<Ext>(StrToInt(t.substr(0, 3))) + static_cast<Ext>(StrToInt(t.substr(3, 2))) / 60;
        while (degrees > 360) degrees -= 360;
        ThemeChart(s_.chart, s_.places, s_.settings.houseSystem, degrees, s_.db.current);
    }
    Pmenu->hide();
    PBChart->update();
    PBChart->show();
}

// ---- start-up and exit ---------------------------------------------------------------------

void TZori2::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (!activated_) {
        activated_ = true;
        // After the window is on screen, so that an error of the start-up shows over it.
        QTimer::singleShot(0, this, [this] { Guarded([this] { FormActivate(); }); });
    }
}

void TZori2::FormActivate() {
    activated_ = true;
    ConfRecord& c = s_.conf();
    // 2. Full screen height at the top left; the width stays.
    if (QScreen* scr = screen()) {
        QRect g = scr->availableGeometry();
        setGeometry(g.left() + 1, g.top() + 1, 798, std::max(568, g.height() - 25));
    }
    // 3. Background colour.
    LoadBackColourSetting(s_.dir, s_.settings, &s_.grids);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, FromBgr(static_cast<std::uint32_t>(s_.settings.backColour.colour)));
    setPalette(pal);
    PBChart->SetBackground(static_cast<display::Colour>(s_.settings.backColour.colour));
    // 5. Language of the two lists.
    Bytes lang = RecordFile(JoinPath(s_.dir, "engl.dta"), 1).read(0);
    s_.language = lang[0];
    LBinds->clear();
    Listplanets->clear();
    for (int r = 0; r < 12; ++r) {
        LBinds->addItem(Q(EventIndexRow(s_.language, r)));
        Listplanets->addItem(Q(ThemePlanetRow(s_.language, r)));
    }
    // 6. Layout.
    LayOut();
    // 7. The layout and mode record.
    LoadConfSetting(s_.dir, s_.settings);
    // 8. The wheel's glyph slots; the slot step is always 8.
    s_.layout = display::LoadSlotLayout(JoinPath(s_.dir, "arcxy600.dta"));
    c.SlotDY = 8;
    // 9. The wheel's working tables start empty.
    s_.wheel = display::WheelState();
    confLoaded_ = true;
    // 10. Orb, colour and aspect tables.
    LoadOrbAndAspectTables(s_.dir, s_.settings, &s_.grids, DecimalSeparator());
    // 11, 12. Galaxies and Chiron.
    LoadGalaxyCatalogue(s_.ctx.galaxies, s_.dir);
    LoadChironTables(s_.ctx.chiron, s_.dir);
    // 14. The town box starts from the caption of its label.
    s_.townBox.Reset(Cp(LGeoPoint->text()));
    // 15. House system.
    LoadHouseSystemSetting(s_.dir, s_.settings);
    CBoxHSystem->setCurrentIndex(std::clamp(s_.settings.houseSystem, 0, 3));
    // 16. Database of the mode; the natal chart is the one on show.
    s_.chart.natalShown = c.NatalSelected != 0;
    std::string prefix = c.HoraryMode == 1 ? kHoraryPrefix : kOrdinaryPrefix;
    // 17. Towns.
    CompactTowns(s_.dir);
    FillTownBoxItems();
    // 18. The chart database and its current chart.
    PullDatabaseState();
    OpenDatabase(s_.dir, prefix, s_.db, c.DefaultTown, s_.now());
    LoadCurrent(s_.dir, prefix, s_.db);
    PushDatabaseState();
    s_.db.current = s_.db.loaded;
    ShowRecordInFields(s_.db.loaded, s_.db.info);
    s_.chart.natalName = s_.chart.localName = s_.db.currentName;
    // 20. The coordinate panel's place.
    // Beside the data panel, so that it never covers the place name it asks about.
    geopanel->move(Pdata->width() + 1, geopanel->y());
    // 21, 22. Places; an unknown one is asked for and nothing is cast.
    ResolvePlaces(s_.dir, s_.db.current, s_.places);
    if (s_.places.anyUnknown()) {
        AskForUnknownPlace();
        return;
    }
    // 23. Cast, write the chart back over its own entry, show the modes.
    geopanel->hide();
    CastAndWriteBack(s_.dir, s_.db, [this](DataRecord&) { s_.CastCurrent(); });
    filling_ = true;
    SetText(MEdater, s_.db.current.birthDate);
    SetText(METimer, s_.db.current.birthTime);
    filling_ = false;
    ShowModeLabels();
    c.BusyFlag = 0;
    c.UnsavedFlag = 0;
    s_.db.newHorary = false;
    // 24. The chart on show.
    PBChart->update();
    PBChart->show();
    Ename->setFocus();
}

void TZori2::BexitClick() {
    // A record that was never read (the start-up failed before it) would put blank settings
    // in place of the user's: it is not stored then.
    if (confLoaded_) StoreConfOnExit(s_.dir, s_.settings, !s_.chart.natalShown);
    Leave();
}

void TZori2::Leave() {
    exiting_ = true;
    close();
}

void TZori2::closeEvent(QCloseEvent* e) {
    // The title bar's close box does nothing: the program is left through "Выход" or Escape.
    if (exiting_) e->accept();
    else e->ignore();
}

void TZori2::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        // The window sees Escape only when none of its controls has the focus; typed into a
        // field it reaches here unhandled and must not throw away what is being typed.
        QWidget* f = QApplication::focusWidget();
        if (f && f != this) {
            e->ignore();
            return;
        }
        Leave();  // without storing the settings
        return;
    }
    QWidget::keyPressEvent(e);
}

// ---- the chart -----------------------------------------------------------------------------

void TZori2::PaintChart(display::Canvas& c) {
    if (!s_.castDone) return;  // nothing cast yet: the background only
    display::WheelInput in;
    display::FillWheelChart(in, s_.chart.working, s_.chart.shownCusps, s_.chart.computed, s_.ctx.galaxies);
    in.record = s_.chart.natalRecord;
    if (!s_.headerName.empty()) in.record.name = s_.headerName;
    in.natalSelected = s_.chart.natalShown;
    const PlaceCoord& place = s_.chart.natalShown ? s_.places.birth : s_.places.residence;
    in.latitude = place.latitude;
    in.longitude = place.longitude;
    in.houseSystem = s_.settings.houseSystem;
    in.dayFlag = s_.chart.computed.dayFlag;
    in.conf = &s_.conf();
    in.tables = &s_.settings.tables;
    in.layout = &s_.layout;
    in.backColour = static_cast<display::Colour>(s_.settings.backColour.colour);
    display::PBChartPaint(c, in, s_.wheel);
    Lrotation->setText(Q(s_.wheel.rotationCaption));
}

}  // namespace zori::ui
