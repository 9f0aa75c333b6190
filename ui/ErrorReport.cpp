#include "ui/ErrorReport.h"

#include <QMessageBox>

#include "engine/cp1251.h"
#include "engine/errors.h"

namespace zori::ui {

namespace {
QString FromCp1251(const std::string& s) { return QString::fromStdString(Cp1251ToUtf8(s)); }

void ShowBox(const QString& text) {
    QMessageBox box(QMessageBox::Critical, QStringLiteral("zori-kvant"), text, QMessageBox::Ok);
    box.exec();
}
}  // namespace

void (*ZoriApplication::reportError)(const QString&) = ShowBox;

QString ErrorText(const std::exception& e) {
    if (auto* io = dynamic_cast<const IoError*>(&e))
        return QStringLiteral("Ошибка ввода-вывода: \"%1\": %2: %3")
            .arg(QString::fromStdString(io->file()), FromCp1251(io->operation()), FromCp1251(io->reason()));
    if (auto* cv = dynamic_cast<const ConvertError*>(&e))
        return QStringLiteral("'%1' не является целым числом").arg(FromCp1251(cv->text()));
    return FromCp1251(e.what());
}

bool ZoriApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        reportError(ErrorText(e));
    } catch (...) {
        reportError(QStringLiteral("Неизвестная ошибка"));
    }
    return false;
}

}  // namespace zori::ui
