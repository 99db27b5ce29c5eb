// Helpers of the render tests: a null device, and a fresh working directory
// that the game's relative file names resolve in.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "host/gfx/D3D8.h"
#include "host/gfx/null/NullDevice.h"
#include "host/gfx/null/NullGfxConfig.h"

class NullDeviceHarness {
public:
    NullDeviceHarness()
    {
        m_Saved = GfxSelectedBackend();
        GfxSelectBackend(GfxBackend::Null);
        NullGfxResetConfig();
        m_D3D = Direct3DCreate8(D3D_SDK_VERSION);
        EXPECT_NE(m_D3D, nullptr);
        m_Params.Windowed = 1;
        m_Params.BackBufferWidth = 640;
        m_Params.BackBufferHeight = 480;
        m_Params.BackBufferFormat = D3DFMT_X8R8G8B8;
        m_Params.BackBufferCount = 1;
        m_Params.EnableAutoDepthStencil = 1;
        m_Params.AutoDepthStencilFormat = D3DFMT_D16;
        if (m_D3D) {
            D3DPRESENT_PARAMETERS params = m_Params;
            EXPECT_EQ(m_D3D->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING, &params,
                                          &m_Device),
                      D3D_OK);
        }
    }
    ~NullDeviceHarness()
    {
        SafeRelease(m_Device);
        SafeRelease(m_D3D);
        NullGfxResetConfig();
        GfxSelectBackend(m_Saved);
    }

    IDirect3DDevice8* Device() { return m_Device; }
    NullDevice* Null() { return dynamic_cast<NullDevice*>(m_Device); }
    // The device's presentation, as a reset takes it again.
    D3DPRESENT_PARAMETERS Params() const { return m_Params; }

private:
    GfxBackend m_Saved = GfxBackend::OpenGL;
    D3DPRESENT_PARAMETERS m_Params;
    IDirect3D8* m_D3D = nullptr;
    IDirect3DDevice8* m_Device = nullptr;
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
