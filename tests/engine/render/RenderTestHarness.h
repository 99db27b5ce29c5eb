// Helpers of the render tests: a fresh working directory that the game's
// relative file names resolve in, or the generated data's folder.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/NullDeviceScope.h"

// The bare null device, under the name the device-cursor tests still use.
class NullDeviceHarness : public NullDeviceScope {
public:
    NullDeviceHarness() : NullDeviceScope(DeviceOnly{}) {}
};

// Makes a fresh temporary folder the working directory for the test's life.
class ScopedTempCwd {
public:
    ScopedTempCwd()
    {
        m_Old = std::filesystem::current_path();
        std::string tmpl = ::testing::TempDir() + "tarnwick-XXXXXX";
        std::vector<char> buf(tmpl.begin(), tmpl.end());
        buf.push_back(0);
        char* dir = mkdtemp(buf.data());
        EXPECT_NE(dir, nullptr);
        m_Dir = dir ? dir : ".";
        std::filesystem::current_path(m_Dir);
    }
    ~ScopedTempCwd()
    {
        std::filesystem::current_path(m_Old);
        std::error_code ec;
        std::filesystem::remove_all(m_Dir, ec);
    }

    // Writes a file under the folder ("data/Cmn/a.dds"), making its folders.
    void Write(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        std::filesystem::path p = std::filesystem::path(m_Dir) / name;
        std::filesystem::create_directories(p.parent_path());
        FILE* f = std::fopen(p.c_str(), "wb");
        ASSERT_NE(f, nullptr) << name;
        if (!bytes.empty()) {
            ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
        }
        std::fclose(f);
    }
    void Remove(const std::string& name)
    {
        std::error_code ec;
        std::filesystem::remove(std::filesystem::path(m_Dir) / name, ec);
    }

private:
    std::filesystem::path m_Old;
    std::string m_Dir;
};

// Changes into a folder (the generated data's) for the test's life.
class ScopedCwd {
public:
    explicit ScopedCwd(const std::string& dir) : m_Old(std::filesystem::current_path())
    {
        std::filesystem::current_path(dir);
    }
    ~ScopedCwd() { std::filesystem::current_path(m_Old); }

private:
    std::filesystem::path m_Old;
};
