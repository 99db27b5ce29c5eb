// What the sample-data generator writes, read back by the engine's readers.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>

#include "engine/platform/LzFile.h"
#include "engine/render/Model.h"
#include "engine/render/ModelLibrary.h"
#include "engine/render/PackEntry.h"
#include "engine/render/TextureLibrary.h"
#include "host/dx/DdsImage.h"
#include "host/os/HostFiles.h"
#include "support/NullDeviceScope.h"
#include "support/ScopedWorkDir.h"

namespace {

using Bytes = std::vector<uint8_t>;

std::string Lower(std::string s)
{
    // Iterating by reference changes the characters in place in the by-value parameter, so the
    // caller's string is left as it was.
    for (char& c : s) {
        // tolower is defined only for EOF and values that fit an unsigned char, so a negative char
        // has to be converted before the call.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return s;
}

// Copies the top mip level without the padding between rows, so two textures can be compared byte
// for byte even when their pitches differ. The texture must not be null.
Bytes Texels(IDirect3DTexture8* tex)
{
    D3DSURFACE_DESC desc;
    tex->GetLevelDesc(0, &desc);
    // In a block-compressed format one row in memory is a row of 4 by 4 blocks, so the row count
    // comes from the layout and not from desc.Height. A 64 by 64 DXT1 level is 16 rows of 128
    // bytes.
    DdsLevel layout = DdsLevelLayout(desc.Format, desc.Width, desc.Height);
    D3DLOCKED_RECT locked;
    // A fatal gtest assertion needs a function returning void, so this helper can only record a
    // failed lock.
    EXPECT_EQ(tex->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    Bytes out;
    for (uint32_t r = 0; r < layout.rows; ++r) {
        const uint8_t* row = static_cast<const uint8_t*>(locked.pBits) + size_t(r) * locked.Pitch;
        out.insert(out.end(), row, row + layout.rowBytes);
    }
    tex->UnlockRect(0);
    return out;
}

// Gives each test a device and a working folder set to the data root, which is what the relative
// "data" paths in the tests depend on. The device is made first and, as members are destroyed in
// reverse order, goes last.
class GeneratedDataTest : public ::testing::Test {
protected:
    NullDeviceScope m_Gfx{NullDeviceScope::DeviceOnly{}};
    ScopedWorkDir m_Cwd{TARNWICK_DATA_ROOT};
    IDirect3DDevice8* Dev() { return m_Gfx.Device(); }
};

} // namespace

// Every pack, texture and own-format model in the data folder reads cleanly.
TEST_F(GeneratedDataTest, EveryPackTextureAndModelLoads)
{
    int packs = 0, files = 0;
    // One texture library serves all models of the walk. It is declared before them, so it
    // outlives each one.
    CTextureLibrary textures;
    for (const auto& entry : std::filesystem::recursive_directory_iterator("data")) {
        if (!entry.is_regular_file()) {
            continue;
        }
        std::string path = entry.path().generic_string();
        // Lower-casing the extension lets ".DDS" and ".dds" take the same branch.
        std::string ext = Lower(entry.path().extension().string());
        if (ext == ".tpk" || ext == ".mpk") {
            uint8_t* block = nullptr;
            uint8_t* data = nullptr;
            uint32_t size = 0;
            // This has to be fatal, since the lines below read through data and size.
            ASSERT_EQ(LzLoadFile(path.c_str(), &block, &data, &size), 1) << path;
            std::vector<PackMemberView> members;
            EXPECT_TRUE(PackReadDirectory(data, size, members)) << path;
            EXPECT_FALSE(members.empty()) << path;
            // Works out where the pack should end: two bytes, one directory entry per member, then
            // each member's size added in the loop. It equals the unpacked size only if nothing
            // pads the members or follows the last one.
            size_t end = 2 + members.size() * PACK_ENTRY_BYTES;
            for (const PackMemberView& m : members) {
                end += m.entry.size;
                // The pack's extension decides how its members are read, not their own names: a
                // .tpk holds DDS images, an .mpk holds .xop images.
                if (ext == ".tpk") {
                    DdsImage image;
                    EXPECT_TRUE(DdsParse(m.bytes, m.entry.size, &image)) << path << ": " << m.entry.name;
                } else {
                    CModel model;
                    EXPECT_EQ(model.LoadXopFromMemory(Dev(), m.bytes, m.entry.size, 0, D3DPOOL_MANAGED, &textures, 1),
                              1)
                        << path << ": " << m.entry.name;
                }
            }
            EXPECT_EQ(end, size) << path << ": bytes after the last member";
            // Only block is freed, and only after the member bytes have been read.
            delete[] block;
            ++packs;
        } else if (ext == ".dds") {
            Bytes bytes;
            ASSERT_TRUE(HostReadFile(path, bytes));
            DdsImage image;
            EXPECT_TRUE(DdsParse(bytes.data(), bytes.size(), &image)) << path;
            // A power of two has a single bit set, so clearing its lowest bit leaves nothing: 64 &
            // 63 is 0, while 48 & 47 is 32.
            EXPECT_EQ(image.width & (image.width - 1), 0u) << path << ": width not a power of two";
            EXPECT_EQ(image.height & (image.height - 1), 0u) << path << ": height not a power of two";
            ++files;
        } else if (ext == ".xop" || ext == ".xbg") {
            CModel model;
            // The loader must match the extension, because each one refuses the other's format.
            int ok = ext == ".xop" ? model.LoadXop(Dev(), path.c_str(), 0, D3DPOOL_MANAGED, &textures, 1)
                                   : model.LoadXbg(Dev(), path.c_str(), 0, D3DPOOL_MANAGED, &textures, 1);
            EXPECT_EQ(ok, 1) << path;
            ++files;
        }
    }
    // An empty folder would pass the walk without checking anything, so these minimums prove that
    // it found packs and loose files.
    EXPECT_GE(packs, 3);
    EXPECT_GE(files, 6);
}

TEST_F(GeneratedDataTest, SampleTexturesMatchBetweenPackAndLooseFiles)
{
    // Two libraries keep two caches, so the packed texture can't be answered with the loose one
    // already loaded.
    CTextureLibrary loose, packed;
    packed.SetPackName("sample.tpk");
    // The level counts are full mip chains down to 1 by 1: 64, 32, 16, 8, 4, 2, 1 makes seven, and
    // starting at 32 makes six.
    const struct {
        const char* name;
        D3DFORMAT format;
        uint32_t size, levels;
    } cases[] = {
        {"buoy.dds", D3DFMT_R5G6B5, 64, 7},
        {"crate.dds", D3DFMT_DXT1, 64, 7},
        {"spoon.dds", D3DFMT_A8R8G8B8, 32, 6}, // one level in the file, the rest made at load
    };
    for (const auto& c : cases) {
        IDirect3DTexture8* a = loose.GetTexture(Dev(), c.name, 0);
        IDirect3DTexture8* b = packed.GetTexture(Dev(), c.name, 0);
        ASSERT_NE(a, nullptr) << c.name;
        ASSERT_NE(b, nullptr) << c.name;
        D3DSURFACE_DESC desc;
        a->GetLevelDesc(0, &desc);
        EXPECT_EQ(desc.Format, c.format) << c.name;
        EXPECT_EQ(desc.Width, c.size) << c.name;
        EXPECT_EQ(a->GetLevelCount(), c.levels) << c.name;
        EXPECT_EQ(Texels(a), Texels(b)) << c.name;
    }
}

TEST_F(GeneratedDataTest, SampleModelsLoadFromPackAndLooseFiles)
{
    CTextureLibrary textures;
    CModelLibrary loose, packed;
    packed.SetPackName("sample.mpk");
    // The counts follow from the primitive type: the buoy is a strip, so 102 indices give 102 - 2
    // = 100 triangles, and the crate is a list, so 36 indices give 36 / 3 = 12.
    struct Case {
        const char* name;
        uint32_t vertices, indices, materials, primitives;
        bool mesh;
    };
    const Case cases[] = {
        {"buoy.xop", 102, 102, 3, 100, false},
        {"crate.xop", 24, 36, 2, 12, true},
    };
    for (const Case& c : cases) {
        // The same request goes to both libraries, and both results must meet the same
        // expectations.
        CModel* models[2] = {loose.GetXop(Dev(), c.name, D3DUSAGE_WRITEONLY, D3DPOOL_MANAGED, &textures, 1),
                             packed.GetXop(Dev(), c.name, D3DUSAGE_WRITEONLY, D3DPOOL_MANAGED, &textures, 1)};
        for (CModel* m : models) {
            ASSERT_NE(m, nullptr) << c.name;
            const ModelBuffers* b = m->GetBuffers();
            EXPECT_EQ(b->vertexCount, c.vertices) << c.name;
            EXPECT_EQ(b->indexCount, c.indices) << c.name;
            ASSERT_EQ(b->materials.size(), c.materials) << c.name;
            EXPECT_EQ(m->GetPrimitiveCount(), c.primitives) << c.name;
            EXPECT_EQ(m->GetMesh() != nullptr, c.mesh) << c.name;
            for (const ModelMaterial& mat : b->materials) {
                // A material has a texture exactly when it names one. This catches a named texture
                // that failed to load as well as an unnamed material that was given one.
                EXPECT_EQ(mat.texture != nullptr, mat.textureName[0] != '\0') << c.name << " " << mat.textureName;
            }
        }
    }
    CModel* spoon = loose.GetXbg(Dev(), "spoon.xbg", 0, D3DPOOL_MANAGED, &textures, 1);
    ASSERT_NE(spoon, nullptr);
    EXPECT_EQ(spoon->GetBuffers()->vertexCount, 49u);
    // 4 is D3DPT_TRIANGLELIST, so the 84 primitives below are separate triangles.
    EXPECT_EQ(spoon->GetBuffers()->primitiveType, 4u);
    EXPECT_EQ(spoon->GetPrimitiveCount(), 84u);
    EXPECT_NE(spoon->GetBuffers()->materials[0].texture, nullptr);
}
