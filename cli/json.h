#pragma once
// A tiny JSON writer: enough for flat objects, arrays and numbers at full precision.
#include <string>
#include <string_view>

namespace zori::cli {

std::string JsonNumber(long double v);    // shortest text that reads back to the same double
std::string JsonString(std::string_view utf8);

}  // namespace zori::cli
