#pragma once
// A working folder filled with the shipped data files, a fixed clock, a session and the main
// window, driven through keys, clicks and focus changes as a user drives it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "ui/Session.h"
#include "ui/UnitZori2.h"

// Readable failure messages for texts of the window.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace zori::ui::testing {

// The fixed moment the clock of every test session shows.
inline constexpr const char* kToday = "1503+2024";
inline constexpr const char* kNowTime = "093015";
Moment FixedNow();

// Messages the application reported instead of showing its error box; taking them clears them.
std::vector<QString> TakeReports();

// Lets the zero-timers run (focus returned to a refused field, the coordinate panel's focus).
void Settle();

// Types text into a widget key by key, Cyrillic letters included.
void Type(QWidget* w, const QString& text);
// Gives the focus to a widget (and so takes it from the one that had it).
void FocusOn(QWidget* w);
// Selects the whole text of a field and types over it.
void Retype(QLineEdit* e, const QString& text);
// A plain left click in the middle of a widget.
void Click(QWidget* w);

QString U(const std::string& cp1251);   // cp1251 -> QString
std::string C(const QString& s);         // QString -> cp1251
std::string C(const char* utf8);          // UTF-8 literal -> cp1251

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Makes a session and a window on the folder and runs the start-up directly. Returns the
    // error the start-up raised, empty when it ran through.
    std::string Start();
    // The window is closed and forgotten; the folder stays.
    void Stop();

    std::string Path(const std::string& name) const;
    void Remove(const std::string& name) const;

    Session& S() { return *session_; }
    TZori2& W() { return *window_; }
    const DataRecord& Record() { return session_->db.current; }

    QTemporaryDir tmp_;
    std::string dir_;
    std::unique_ptr<Session> session_;
    std::unique_ptr<TZori2> window_;
};

}  // namespace zori::ui::testing
