#pragma once
// An edit field with a fixed digit mask in the style of the data panel: the user types over
// the positions, the literals ("/", ":", "°", "'") are shown but never stored. The stored text
// is the characters of the non-literal positions, a blank position read as a blank.
#include <QLineEdit>
#include <string>

namespace zori::ui {

class MaskEdit : public QLineEdit {
    Q_OBJECT
public:
    // mask: "0" a digit, "9" an optional digit, "#" a digit or sign; anything else is a literal
    // ("00/00/#0000" for a date).
    MaskEdit(const QString& mask, QWidget* parent = nullptr);
    std::string storedText() const;          // cp1251, literals removed
    void setStoredText(const std::string& s);  // fills the non-literal positions in order
    // The caret as a position in the displayed text, and back.
    int caret() const { return cursorPosition(); }
    void setCaret(int p) { setCursorPosition(p); }

private:
    QString mask_;
};

}  // namespace zori::ui
