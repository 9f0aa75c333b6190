#include "display/QtGlyphFont.h"

#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>

#include "display/GlyphFont.h"
#include "engine/cp1251.h"

namespace zori::display {

namespace {
void AppendCodePoint(QString& out, char32_t c) {
    if (c < 0x10000) {
        out.append(QChar(static_cast<char16_t>(c)));
    } else {
        char32_t one[1] = {c};
        out.append(QString::fromUcs4(one, 1));
    }
}

std::string LowerAscii(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}
}  // namespace

GlyphFonts LoadGlyphFonts(const QString& folder) {
    GlyphFonts out;
    const QStringList installed = QFontDatabase::families();
    for (std::size_t i = 0; i < std::size(kGlyphFontFiles); ++i) {
        const QString family = QString::fromLatin1(kGlyphFontFamilies[i]);
        const QString path = QDir(folder).filePath(QString::fromLatin1(kGlyphFontFiles[i]));
        int id = QFileInfo::exists(path) ? QFontDatabase::addApplicationFont(path) : -1;
        if (id >= 0) {
            const QStringList fams = QFontDatabase::applicationFontFamilies(id);
            out.families.append(fams.isEmpty() ? family : fams.first());
        } else if (installed.contains(family)) {
            out.families.append(family);
        } else {
            out.missing.append(QString::fromLatin1(kGlyphFontFiles[i]));
        }
    }
    out.families.removeDuplicates();
    return out;
}

QFont GlyphQFont(const GlyphFonts& fonts, int pixelSize) {
    QFont f;
    if (!fonts.families.isEmpty()) f.setFamilies(fonts.families);
    f.setPixelSize(pixelSize > 0 ? pixelSize : 1);
    return f;
}

QStringList TextFontFamilies(std::string_view cp1251Name) {
    const std::string n = LowerAscii(cp1251Name);
    if (n == "arial")
        return {"Arial", "Liberation Sans", "Arimo", "Nimbus Sans", "DejaVu Sans"};
    if (n == "courier new")
        return {"Courier New", "Liberation Mono", "Cousine", "Nimbus Mono PS", "DejaVu Sans Mono"};
    if (n == "ms sans serif")
        return {"MS Sans Serif", "Liberation Sans", "Nimbus Sans", "DejaVu Sans"};
    return {Cp1251ToQString(cp1251Name)};
}

QString GlyphTextToQString(std::string_view cp1251) {
    QString out;
    out.reserve(static_cast<qsizetype>(cp1251.size()));
    for (char c : cp1251) AppendCodePoint(out, GlyphToUnicode(static_cast<std::uint8_t>(c)));
    return out;
}

QString GlyphLabelToQString(std::uint8_t code) {
    QString out;
    AppendCodePoint(out, GlyphLabelToUnicode(code));
    return out;
}

QString Cp1251ToQString(std::string_view cp1251) {
    QString out;
    out.reserve(static_cast<qsizetype>(cp1251.size()));
    for (char c : cp1251) AppendCodePoint(out, Cp1251ToUnicode(static_cast<std::uint8_t>(c)));
    return out;
}

}  // namespace zori::display
