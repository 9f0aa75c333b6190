#include "aspects/orbs.h"

#include <charconv>

#include "engine/errors.h"

namespace zori {

double PairOrb(double p, double q) {
    constexpr double kLarge = 8.5;
    bool takeQ = false;
    if (q < kLarge && p > q) takeQ = true;
    if (q > kLarge && p < q) takeQ = true;
    if (p < kLarge && q > kLarge) takeQ = false;
    double orb = takeQ ? q : p;
    bool mixed = (p > kLarge && q < kLarge) || (p < kLarge && q > kLarge);
    if (mixed && orb > 0) orb += 0.5;
    return orb;
}

bool PairEntryInUse(const ObjectOrbs& orbs, int i, int j) {
    const auto& ci = orbs.cls[static_cast<std::size_t>(i)];
    const auto& cj = orbs.cls[static_cast<std::size_t>(j)];
    return j >= i ? (ci.applyingOn != 0 && cj.applyingOn != 0) : (ci.separatingOn != 0 && cj.separatingOn != 0);
}

PairOrbs ComputePairOrbs(const ObjectOrbs& orbs) {
    PairOrbs t;
    for (int i = 0; i < kClassCount; ++i)
        for (int j = 0; j < kClassCount; ++j) {
            double v = 0;
            if (PairEntryInUse(orbs, i, j)) {
                const auto& ci = orbs.cls[static_cast<std::size_t>(i)];
                const auto& cj = orbs.cls[static_cast<std::size_t>(j)];
                v = j >= i ? PairOrb(ci.applying, cj.applying) : PairOrb(ci.separating, cj.separating);
            }
            t.v[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] = v;
        }
    return t;
}

void ForceNodeApogeeOrbs(PairOrbs& pairs) {
    for (std::size_t k = 0; k <= 16; ++k)
        for (std::size_t c : {13u, 14u}) {
            pairs.v[c][k] = kNodeApogeeOrb;
            pairs.v[k][c] = kNodeApogeeOrb;
        }
}

namespace {
std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

std::optional<Ext> ParseGridNumber(std::string_view text, char sep) {
    std::string_view t = TrimBlanks(text);
    if (t.empty()) return std::nullopt;
    // Rewrite into the plain form from_chars reads (no locale: the separator is given).
    std::string plain;
    std::size_t i = 0;
    bool neg = false;
    if (t[i] == '+' || t[i] == '-') neg = t[i++] == '-';
    std::size_t digits = 0;
    for (; i < t.size() && IsDigit(t[i]); ++i, ++digits) plain.push_back(t[i]);
    if (i < t.size() && t[i] == sep) {
        plain.push_back('.');
        for (++i; i < t.size() && IsDigit(t[i]); ++i, ++digits) plain.push_back(t[i]);
    }
    bool ok = digits > 0;
    if (ok && i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        plain.push_back('e');
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) plain.push_back(t[i++]);
        std::size_t expDigits = 0;
        for (; i < t.size() && IsDigit(t[i]); ++i, ++expDigits) plain.push_back(t[i]);
        ok = expDigits > 0;
    }
    if (!ok || i != t.size()) throw ConvertError(std::string(text), "floating point");
    if (plain.front() == '.') plain.insert(plain.begin(), '0');
    Ext v = 0;
    auto r = std::from_chars(plain.data(), plain.data() + plain.size(), v);
    if (r.ec != std::errc() || r.ptr != plain.data() + plain.size())
        throw ConvertError(std::string(text), "floating point");
    return neg ? -v : v;
}

std::string FormatGridNumber(Ext value, char sep) {
    // to_chars, unlike printf, does not follow the C locale the window toolkit may set.
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
    std::string s(buf, r.ptr);
    for (char& c : s)
        if (c == '.') c = sep;
    return s;
}

std::string DotToSeparator(std::string_view text, char sep) {
    std::string s(text);
    auto p = s.find('.');
    if (p != std::string::npos) s[p] = sep;
    return s;
}

}  // namespace zori
