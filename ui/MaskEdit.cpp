#include "ui/MaskEdit.h"

#include "engine/cp1251.h"

namespace zori::ui {

namespace {
bool IsSlot(QChar m) { return m == u'0' || m == u'9' || m == u'#'; }
}  // namespace

MaskEdit::MaskEdit(const QString& mask, QWidget* parent) : QLineEdit(parent), mask_(mask) {
    // Qt's mask letters: 9 digit, 0 optional digit, # digit or sign; literals escaped.
    QString qt;
    for (QChar m : mask) {
        if (m == u'0') qt += u'9';
        else if (m == u'9') qt += u'0';
        else if (m == u'#') qt += u'#';
        else {
            qt += u'\\';
            qt += m;
        }
    }
    setInputMask(qt + QStringLiteral("; "));
}

std::string MaskEdit::storedText() const {
    QString shown = displayText();
    QString out;
    for (int i = 0; i < mask_.size() && i < shown.size(); ++i)
        if (IsSlot(mask_[i])) out += shown[i];
    return Utf8ToCp1251(out.toStdString());
}

void MaskEdit::setStoredText(const std::string& s) {
    QString in = QString::fromStdString(Cp1251ToUtf8(s));
    QString shown;
    int k = 0;
    for (QChar m : mask_) {
        if (IsSlot(m)) shown += k < in.size() ? in[k++] : QChar(u' ');
        else shown += m;
    }
    setText(shown);
}

}  // namespace zori::ui
