#pragma once
// A fresh empty working folder per test, removed afterwards.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/zfile.h"

namespace zori::test {

class Folder : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = std::filesystem::temp_directory_path() /
               ("zori_stores_" + std::string(info->test_suite_name()) + "_" + info->name() + "_" +
                std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        dir = dir_.string();
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string path(const std::string& name) const { return JoinPath(dir, name); }
    Bytes bytes(const std::string& name) const { return ReadWholeFile(path(name)); }
    bool exists(const std::string& name) const { return FileExists(path(name)); }

    std::string dir;

private:
    std::filesystem::path dir_;
};

// cp1251 from UTF-8 literals, to keep the tests readable.
std::string W(const char* utf8);

}  // namespace zori::test
