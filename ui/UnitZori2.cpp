#include "ui/UnitZori2.h"

namespace zori::ui {

TZori2::TZori2(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("zori-kvant"));
    resize(798, 568);
}

}  // namespace zori::ui
