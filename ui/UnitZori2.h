#pragma once
// The one window of the program.
#include <QWidget>

namespace zori::ui {

class TZori2 : public QWidget {
    Q_OBJECT
public:
    explicit TZori2(QWidget* parent = nullptr);
};

}  // namespace zori::ui
