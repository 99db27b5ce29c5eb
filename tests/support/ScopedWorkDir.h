// The working directory for one test (game file names are relative to it):
// a fresh folder under the test temp dir, removed afterwards, or an existing
// folder such as the generated data's, left as it is. The old working
// directory comes back when the scope goes.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

class ScopedWorkDir {
public:
    ScopedWorkDir() : ScopedWorkDir(std::string(), true) {}
    explicit ScopedWorkDir(const std::string& existing) : ScopedWorkDir(existing, false) {}
    ~ScopedWorkDir()
    {
        // A forked child that unwinds leaves the parent's folder alone.
        if (getpid() != m_Owner) return;
        if (m_Entered) {
            EXPECT_EQ(chdir(m_Old.c_str()), 0) << m_Old;
        }
        if (m_Fresh && !m_Dir.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(m_Dir, ec);
            EXPECT_FALSE(ec) << m_Dir << ": " << ec.message();
        }
    }
    ScopedWorkDir(const ScopedWorkDir&) = delete;
    ScopedWorkDir& operator=(const ScopedWorkDir&) = delete;

    // The folder exists and is the working directory.
    bool Ok() const { return m_Entered; }

    // Writes a file under the working directory ("data/sound/a.wav"),
    // making its folders.
    static bool Write(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        std::filesystem::path path(name);
        std::error_code ec;
        if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
        FILE* f = std::fopen(name.c_str(), "wb");
        bool ok = f != nullptr;
        if (f) {
            ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
            ok = std::fclose(f) == 0 && ok;
        }
        EXPECT_TRUE(ok) << "cannot write " << name;
        return ok;
    }
    static bool MakeDir(const std::string& name)
    {
        std::error_code ec;
        std::filesystem::create_directories(name, ec);
        bool ok = !ec && std::filesystem::is_directory(name, ec);
        EXPECT_TRUE(ok) << "cannot make " << name;
        return ok;
    }
    static bool Remove(const std::string& name)
    {
        std::error_code ec;
        bool ok = std::filesystem::remove(name, ec);
        EXPECT_TRUE(ok) << "cannot remove " << name;
        return ok;
    }

private:
    ScopedWorkDir(const std::string& existing, bool fresh) : m_Owner(getpid()), m_Fresh(fresh)
    {
        char old[4096];
        bool haveOld = getcwd(old, sizeof old) != nullptr;
        EXPECT_TRUE(haveOld) << "no working directory";
        if (!haveOld) return;
        m_Old = old;
        if (fresh) {
            std::string pattern = ::testing::TempDir() + "tarnwick-XXXXXX";
            bool made = mkdtemp(pattern.data()) != nullptr;
            EXPECT_TRUE(made) << "cannot make " << pattern;
            if (!made) return;
            m_Dir = pattern;
        } else {
            m_Dir = existing;
        }
        m_Entered = chdir(m_Dir.c_str()) == 0;
        EXPECT_TRUE(m_Entered) << "cannot enter " << m_Dir;
    }

    pid_t m_Owner;
    bool m_Fresh;
    bool m_Entered = false;
    std::string m_Old, m_Dir;
};
