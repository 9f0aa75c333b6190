#include "cli/json.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace zori::cli {

std::string JsonNumber(long double v) {
    if (!std::isfinite(v)) return "null";
    char buf[64];
    // Extended values carry more than a double; 19 significant digits keep them, and the
    // shortest form is chosen when it reads back the same.
    for (int prec = 15; prec <= 21; ++prec) {
        std::snprintf(buf, sizeof buf, "%.*Lg", prec, v);
        if (std::strtold(buf, nullptr) == v) break;
    }
    return buf;
}

std::string JsonString(std::string_view s) {
    std::string out = "\"";
    for (char c : s) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char b[8];
                    std::snprintf(b, sizeof b, "\\u%04x", c);
                    out += b;
                } else {
                    out += c;
                }
        }
    }
    return out + "\"";
}

}  // namespace zori::cli
