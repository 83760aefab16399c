// Shared pieces of the preferences store tests: a temporary folder per test, whole-file
// reads and writes, and a recorder for the store's observers.
#pragma once

#include "platform/prefs/preferences_store.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

namespace velmora::prefs_test {

namespace fs = std::filesystem;

inline std::string readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Collects what the store reports; events() hands out callbacks that fill it.
struct Recorder {
    std::vector<std::string> errors;
    std::vector<std::tuple<std::string, PrefKind, double>> writes;
    int clears = 0;

    PreferencesEvents events() {
        return {
            .written = [this](const std::string& key, PrefKind kind, double value) {
                writes.emplace_back(key, kind, value);
            },
            .cleared = [this] { ++clears; },
            .error = [this](const std::string& message) { errors.push_back(message); },
        };
    }
};

// A fresh folder under the system temp folder; kept (and named) if the test failed.
class PrefsFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "velmora-prefs-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        if (HasFailure()) {
            std::cerr << "test files kept in " << dir_ << "\n";
            return;
        }
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    std::string file(const std::string& name) const { return (dir_ / name).string(); }

    fs::path dir_;
};

}  // namespace velmora::prefs_test
