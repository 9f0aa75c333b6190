#pragma once
// The command-line companion: each command registers itself from its own source file, so
// adding a command never touches the others.
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace zori::cli {

// Wrong or missing arguments: one line on stderr, exit status 2.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class Args {
public:
    explicit Args(std::vector<std::string> a);
    // Value of "--name VALUE"; required() raises UsageError when absent.
    bool has(const std::string& name) const;
    std::string get(const std::string& name, const std::string& fallback = {}) const;
    std::string required(const std::string& name) const;
    long double number(const std::string& name) const;  // required, decimal
    long double number(const std::string& name, long double fallback) const;
    const std::vector<std::string>& positional() const { return pos_; }

private:
    std::map<std::string, std::string> opts_;
    std::vector<std::string> pos_;
};

using CommandFn = int (*)(const Args&);
struct Registrar {
    Registrar(const char* name, const char* usage, CommandFn fn);
};

// Default folder of the installed data (theory files, settings): $ZORI_DATA or the build's.
std::string DefaultDataDir();

// A text of the entry fields' shape: '#' a digit, 's' a sign, anything else itself.
bool MatchesPattern(const std::string& s, const char* pattern);

// Every evaluation writes "lb.dat", a by-product nobody reads: the commands must not depend on
// the data folder being writable, nor leave files behind, so it goes to a private temporary
// folder removed afterwards.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

}  // namespace zori::cli
