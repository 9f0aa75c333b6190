#pragma once
// One place where every error that reaches the event loop is shown to the user.
#include <QApplication>

namespace zori::ui {

// Converts a core exception (cp1251 texts inside) into the message shown to the user.
QString ErrorText(const std::exception& e);

class ZoriApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override;
    // Shows the error box; tests replace it to collect the messages instead.
    static void (*reportError)(const QString& text);
};

}  // namespace zori::ui
