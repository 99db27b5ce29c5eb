// Runs a test inside a fresh folder under the test temp dir (game file
// names are relative to the working directory) and returns to where it was.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

class TempCwd {
public:
    explicit TempCwd(const char* prefix = "tempcwd")
    {
        char old[4096];
        m_Old = getcwd(old, sizeof old) ? old : ".";
        std::string tmpl = ::testing::TempDir() + prefix + "-XXXXXX";
        if (mkdtemp(tmpl.data()) != nullptr) {
            m_Dir = tmpl;
        }
        EXPECT_EQ(chdir(m_Dir.c_str()), 0);
    }
    ~TempCwd() { EXPECT_EQ(chdir(m_Old.c_str()), 0); }
    TempCwd(const TempCwd&) = delete;
    TempCwd& operator=(const TempCwd&) = delete;

    static void MakeDir(const char* name) { mkdir(name, 0755); }
    static void Write(const char* name, const std::vector<uint8_t>& bytes)
    {
        FILE* f = std::fopen(name, "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }

private:
    std::string m_Old, m_Dir;
};
