#pragma once
// A fresh working folder per test, optionally seeded with the generated standard settings.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace zori_test {

namespace fs = std::filesystem;

inline const char* const kSettingsFiles[] = {"fon.dta",     "conf.rec", "ps0.dta",  "ps.dta",   "sg0.dta",
                                             "sg.dta",      "aspects.dta", "asp0.dta", "asp1.dta", "asp.dta",
                                             "aspp.dta",    "minor.ttt", "hsystem.dta"};

struct TempFolder {
    fs::path p;
    explicit TempFolder(bool withStandardFiles = false) {
        p = fs::temp_directory_path() / ("zori_aspects_" + std::to_string(::getpid()) + "_" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(p);
        fs::create_directories(p);
        if (withStandardFiles)
            for (const char* f : kSettingsFiles) fs::copy_file(fs::path(ZORI_TEST_DATA_DIR) / f, p / f);
    }
    ~TempFolder() { fs::remove_all(p); }
    std::string dir() const { return p.string(); }
    std::string operator/(const std::string& n) const { return (p / n).string(); }
};

}  // namespace zori_test
