#pragma once
// The two error kinds the whole program raises: file input/output and malformed digit text.
// The window catches both in one place and shows them; the command line prints them.
#include <stdexcept>
#include <string>

namespace zori {

class IoError : public std::runtime_error {
public:
    IoError(std::string file, std::string operation, std::string reason)
        : std::runtime_error("\"" + file + "\": " + operation + ": " + reason),
          file_(std::move(file)), operation_(std::move(operation)), reason_(std::move(reason)) {}
    const std::string& file() const { return file_; }
    const std::string& operation() const { return operation_; }
    const std::string& reason() const { return reason_; }

private:
    std::string file_, operation_, reason_;
};

// A digit string that is not a number. The text is kept as given (cp1251 bytes).
class ConvertError : public std::runtime_error {
public:
    explicit ConvertError(std::string text)
        : std::runtime_error("'" + text + "' is not a valid integer value"), text_(std::move(text)) {}
    // The same for another kind of number ("floating point").
    ConvertError(std::string text, const std::string& kind)
        : std::runtime_error("'" + text + "' is not a valid " + kind + " value"), text_(std::move(text)) {}
    const std::string& text() const { return text_; }

private:
    std::string text_;
};

}  // namespace zori
