// A folder of a test's own for settings files, under the system's temporary folder, removed
// with everything in it at the end; on every platform.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

class SettingsFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::random_device random;
        do folder = std::filesystem::temp_directory_path() / ("optikbank-settings-" + std::to_string(random()));
        while (!std::filesystem::create_directory(folder));
        file = (folder / "language").string();
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    void write(const std::string& contents) const { std::ofstream(file, std::ios::binary) << contents; }
    static std::string fileText(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    std::vector<std::string> names() const
    {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            found.push_back(entry.path().filename().string());
        return found;
    }

    std::filesystem::path folder;
    std::string file;
};
