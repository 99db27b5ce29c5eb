// A fresh temporary folder as the working directory for one test; the old
// working directory comes back and the folder is removed afterwards.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

class TempWorkDir {
public:
    TempWorkDir()
    {
        m_Old = std::filesystem::current_path();
        std::string pattern = ::testing::TempDir() + "tarnwick-XXXXXX";
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        if (mkdtemp(name.data())) {
            m_Dir = name.data();
            std::filesystem::current_path(m_Dir);
        }
    }
    ~TempWorkDir()
    {
        std::filesystem::current_path(m_Old);
        if (!m_Dir.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(m_Dir, ec);
        }
    }
    TempWorkDir(const TempWorkDir&) = delete;
    TempWorkDir& operator=(const TempWorkDir&) = delete;

    bool Ok() const { return !m_Dir.empty(); }

    // Writes a file under the folder ("data/sound/a.wav"), making its folders.
    static bool Write(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        std::filesystem::path path(name);
        std::error_code ec;
        if (path.has_parent_path()) {
            std::filesystem::create_directories(path.parent_path(), ec);
        }
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return static_cast<bool>(out);
    }

private:
    std::filesystem::path m_Old;
    std::string m_Dir;
};
