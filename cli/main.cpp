// zori: the command-line companion of the workstation, printing JSON for scripts and checks.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <cstdlib>
#include <iostream>
#include <map>

#include "cli/command.h"
#include "engine/errors.h"

namespace zori::cli {

namespace {
struct Entry {
    std::string usage;
    CommandFn fn;
};
std::map<std::string, Entry>& Registry() {
    static std::map<std::string, Entry> r;
    return r;
}
}  // namespace

Registrar::Registrar(const char* name, const char* usage, CommandFn fn) { Registry()[name] = {usage, fn}; }

Args::Args(std::vector<std::string> a) {
    for (std::size_t i = 0; i < a.size(); ++i) {
        const std::string& s = a[i];
        if (s.size() > 2 && s[0] == '-' && s[1] == '-') {
            std::string name = s.substr(2);
            auto eq = name.find('=');
            if (eq != std::string::npos) {
                opts_[name.substr(0, eq)] = name.substr(eq + 1);
            } else if (i + 1 < a.size() && !(a[i + 1].size() > 2 && a[i + 1][0] == '-' && a[i + 1][1] == '-')) {
                opts_[name] = a[++i];
            } else {
                opts_[name] = "";
            }
        } else {
            pos_.push_back(s);
        }
    }
}

bool Args::has(const std::string& n) const { return opts_.count(n) != 0; }
std::string Args::get(const std::string& n, const std::string& f) const {
    auto it = opts_.find(n);
    return it == opts_.end() ? f : it->second;
}
std::string Args::required(const std::string& n) const {
    auto it = opts_.find(n);
    if (it == opts_.end() || it->second.empty()) throw UsageError("missing --" + n);
    return it->second;
}
long double Args::number(const std::string& n) const {
    std::string s = required(n);
    char* end = nullptr;
    long double v = std::strtold(s.c_str(), &end);
    if (end == s.c_str() || *end != '\0') throw UsageError("--" + n + ": not a number: " + s);
    return v;
}
long double Args::number(const std::string& n, long double f) const { return has(n) ? number(n) : f; }

bool MatchesPattern(const std::string& s, const char* pattern) {
    std::size_t n = std::strlen(pattern);
    if (s.size() != n) return false;
    for (std::size_t i = 0; i < n; ++i) {
        char p = pattern[i], c = s[i];
        if (p == '#' && !(c >= '0' && c <= '9')) return false;
        if (p == 's' && c != '+' && c != '-') return false;
        if (p != '#' && p != 's' && p != c) return false;
    }
    return true;
}

TempFolder::TempFolder() {
    std::string base = (std::filesystem::temp_directory_path() / "zori-XXXXXX").string();
    if (::mkdtemp(base.data()) == nullptr) throw zori::IoError(base, "create folder", std::strerror(errno));
    path_ = base;
}

TempFolder::~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::string DefaultDataDir() {
    if (const char* e = std::getenv("ZORI_DATA")) return e;
    return ZORI_DEFAULT_DATA_DIR;
}

}  // namespace zori::cli

int main(int argc, char** argv) {
    using namespace zori::cli;
    auto usage = [] {
        std::fprintf(stderr, "usage: zori COMMAND [options]\n");
        for (auto& [name, e] : Registry()) std::fprintf(stderr, "  zori %s %s\n", name.c_str(), e.usage.c_str());
    };
    if (argc < 2) {
        usage();
        return 2;
    }
    auto it = Registry().find(argv[1]);
    if (it == Registry().end()) {
        std::fprintf(stderr, "zori: unknown command '%s' (run zori alone for the list)\n", argv[1]);
        return 2;
    }
    try {
        return it->second.fn(Args(std::vector<std::string>(argv + 2, argv + argc)));
    } catch (const UsageError& e) {
        std::fprintf(stderr, "zori %s: %s\n", argv[1], e.what());
        return 2;
    } catch (const zori::ConvertError& e) {
        std::fprintf(stderr, "zori %s: %s\n", argv[1], e.what());
        return 2;
    } catch (const zori::IoError& e) {
        std::fprintf(stderr, "zori %s: %s\n", argv[1], e.what());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zori %s: %s\n", argv[1], e.what());
        return 1;
    }
}
