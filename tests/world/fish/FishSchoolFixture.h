// A working folder for school tests: the generated fish kinds and shaders
// linked in from the built data, and positions files written by hand.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/PlayerProfile.h"
#include "engine/render/ModelLibrary.h"
#include "engine/render/TextureLibrary.h"
#include "host/os/HostClock.h"
#include "support/NullDeviceScope.h"
#include "support/ScopedWorkDir.h"
#include "world/fish/FishPosFile.h"
#include "world/fish/FishSchool.h"

using FishGroups = std::vector<std::vector<FishPosRecord>>;

// Turns hand-written fish groups into the bytes of a positions file and loads them into a school
// on a null device. A test calls WritePositions before Load, with both naming the same spot
// folder. The local clock and the random seed are fixed before either call, so spawning repeats.
inline std::vector<uint8_t> FishPosBytes(const FishGroups& groups)
{
    std::vector<uint8_t> b;
    // Low byte first; higher bits are dropped, so a size of 65537 would be written as 1.
    auto u16 = [&b](uint32_t v) {
        b.push_back(static_cast<uint8_t>(v));
        b.push_back(static_cast<uint8_t>(v >> 8));
    };
    u16(static_cast<uint32_t>(groups.size()));
    // Every count precedes the first record: groups of 3, 0 and 2 give the header bytes 3 0 3 0 0
    // 0 2 0.
    for (const auto& g : groups)
        u16(static_cast<uint32_t>(g.size()));
    for (const auto& g : groups) {
        for (const FishPosRecord& r : g) {
            const uint8_t* p = reinterpret_cast<const uint8_t*>(&r);
            b.insert(b.end(), p, p + sizeof r);
        }
    }
    return b;
}

// n records in a row along x, 1 apart, at depth y.
inline std::vector<FishPosRecord> FishRow(size_t n, float y, float x0 = 0, float z = 0)
{
    std::vector<FishPosRecord> out;
    for (size_t i = 0; i < n; ++i)
        out.push_back({x0 + static_cast<float>(i), y, z, 0, 0, 0});
    return out;
}

// The local time the school seeds its spawning from, fixed for the scope.
class FishFixedClock {
public:
    // The flag is read before virtual time goes on, so the destructor can put it back; the time
    // set here is not restored.
    FishFixedClock() : m_WasVirtual(HostClockIsVirtual())
    {
        HostClockUseVirtual(true);
        HostLocalTime t;
        t.year = 2026;
        t.month = 12;
        t.day = 19;
        t.hour = 6;
        t.minute = 12;
        t.second = 34;
        t.milliseconds = 567;
        HostClockSetLocalTime(t);
    }
    ~FishFixedClock() { HostClockUseVirtual(m_WasVirtual); }
    FishFixedClock(const FishFixedClock&) = delete;
    FishFixedClock& operator=(const FishFixedClock&) = delete;

private:
    bool m_WasVirtual;
};

class FishSchoolFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Cwd.Ok());
        // A real directory holding two links, so files written under data/Point1 stay out of the
        // built data.
        std::filesystem::create_directories("data");
        std::filesystem::create_directory_symlink(std::string(TARNWICK_DATA_ROOT) + "/data/fish", "data/fish");
        std::filesystem::create_directory_symlink(std::string(TARNWICK_DATA_ROOT) + "/data/shader", "data/shader");
        GameSrand(1234);
    }
    void WritePositions(const FishGroups& groups, const char* name = "data/Point1/fs_pos.dat")
    {
        ScopedWorkDir::Write(name, FishPosBytes(groups));
    }
    int Load(int32_t activePercent, const char* folder = "Data\\Point1\\")
    {
        // The null is the water effects; the sand puff test calls the school's own Load to pass
        // one.
        return m_School.Load(Dev(), &m_Profile, folder, &m_Models, nullptr, &m_Textures, activePercent);
    }
    IDirect3DDevice8* Dev() { return m_Gfx.Device(); }

    // Destruction runs in reverse: the school goes before the libraries, profile and device given
    // to its Load.
    FishFixedClock m_Clock;
    ScopedWorkDir m_Cwd;
    NullDeviceScope m_Gfx;
    CModelLibrary m_Models;
    CTextureLibrary m_Textures;
    CPlayerProfile m_Profile;
    CFishSchool m_School;
};
