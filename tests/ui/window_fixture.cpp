#include "window_fixture.h"

#include <QDir>
#include <QFile>
#include <filesystem>

#include "engine/cp1251.h"
#include "engine/errors.h"
#include "engine/zfile.h"
#include "ui/ErrorReport.h"

namespace zori::ui::testing {

namespace {
std::vector<QString>& Reports() {
    static std::vector<QString> reports;
    return reports;
}
void CollectReport(const QString& text) { Reports().push_back(text); }

// The window tests need the program's own application: it is the one that reports what the
// event loop throws. Made before any test, so the other window tests find it in place.
// The one application of the window test program, made before any test runs: every test
// file of tests/ui relies on it.
class ApplicationEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        static int argc = 1;
        static char name[] = "test_ui";
        static char* argv[] = {name, nullptr};
        ZoriApplication::reportError = CollectReport;  // never a modal box in a test
        if (!qApp) app_ = new ZoriApplication(argc, argv);
    }

private:
    static inline ZoriApplication* app_ = nullptr;  // lives until the process ends
};
[[maybe_unused]] ::testing::Environment* const kApplication =
    ::testing::AddGlobalTestEnvironment(new ApplicationEnvironment);
}  // namespace

Moment FixedNow() { return {kToday, kNowTime}; }

std::vector<QString> TakeReports() {
    std::vector<QString> r;
    r.swap(Reports());
    return r;
}

void Settle() {
    for (int i = 0; i < 4; ++i) QCoreApplication::processEvents();
}

void Type(QWidget* w, const QString& text) {
    for (QChar c : text) {
        if (c.unicode() < 128)
            QTest::keyClick(w, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, w, static_cast<Qt::Key>(c.toUpper().unicode()), QString(c),
                                Qt::NoModifier);
    }
    Settle();
}

void FocusOn(QWidget* w) {
    w->setFocus(Qt::OtherFocusReason);
    Settle();
}

void Retype(QLineEdit* e, const QString& text) {
    FocusOn(e);
    e->selectAll();
    if (text.isEmpty())
        QTest::keyClick(e, Qt::Key_Backspace);
    else
        Type(e, text);
    Settle();
}

void Click(QWidget* w) {
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
    Settle();
}

QString U(const std::string& cp1251) { return QString::fromStdString(Cp1251ToUtf8(cp1251)); }
std::string C(const QString& s) { return Utf8ToCp1251(s.toStdString()); }
std::string C(const char* utf8) { return Utf8ToCp1251(utf8); }

void WindowTest::SetUp() {
    ASSERT_TRUE(tmp_.isValid());
    dir_ = tmp_.path().toStdString();
    for (const auto& f : std::filesystem::directory_iterator(ZORI_TEST_DATA_DIR))
        if (f.is_regular_file())
            std::filesystem::copy_file(f.path(), std::filesystem::path(dir_) / f.path().filename());
    TakeReports();
}

void WindowTest::TearDown() {
    Stop();
    // Whatever the event loop reported and the test did not expect is a fault.
    for (const QString& r : TakeReports()) ADD_FAILURE() << "unexpected error report: " << r.toStdString();
}

std::string WindowTest::Start() {
    Stop();
    session_ = std::make_unique<Session>(dir_);
    session_->now = FixedNow;
    window_ = std::make_unique<TZori2>(*session_);
    std::string error;
    try {
        window_->FormActivate();
    } catch (const std::exception& e) {
        error = ErrorText(e).toStdString();
    }
    window_->show();
    window_->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    Settle();
    return error;
}

void WindowTest::Stop() {
    window_.reset();
    session_.reset();
    Settle();
}

std::string WindowTest::Path(const std::string& name) const { return JoinPath(dir_, name); }

void WindowTest::Remove(const std::string& name) const { std::filesystem::remove(Path(name)); }

}  // namespace zori::ui::testing
