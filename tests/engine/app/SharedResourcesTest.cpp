/*
 * Checks that the resources scenes share are let go when a stage begins, first by calling
 * ReleaseForStage and then by driving AdvanceFlow from the spot selection. A texture's reference
 * count is the probe: the fixture adds a reference of its own, so a final Release that returns 0
 * proves the library gave its reference up.
 */
#include <gtest/gtest.h>

#include "app/AppTestSupport.h"
#include "app/GameApp.h"

namespace {

class SharedResourcesTest : public StartedGameAppTest {
protected:
    // A texture of the shared library, with a reference of the test's own.
    IDirect3DTexture8* SharedTexture()
    {
        CTextureLibrary& library = m_App->m_Shared.m_TextureLibrary;
        library.SetFolder("data\\shuhen\\");
        library.SetPackName("cursor.tpk");
        IDirect3DTexture8* texture = library.GetTexture(m_App->m_Device, "cursor.dds", 1);
        library.SetPackName("");
        if (texture) {
            // Keeps the pointer valid after the library drops its own reference, so the tests can
            // still call Release on it.
            texture->AddRef();
        }
        return texture;
    }
};

TEST_F(SharedResourcesTest, ReleaseForStageEmptiesTheLibraryAndDropsTheMusicButKeepsTheSounds)
{
    CSharedResources& shared = m_App->m_Shared;
    IDirect3DTexture8* texture = SharedTexture();
    ASSERT_NE(texture, nullptr);
    ASSERT_EQ(shared.m_MusicPlayer.Select(0), S_OK);
    ASSERT_NE(shared.m_MusicPlayer.GetClip(), nullptr);
    // The bank must be loaded here, or the later check that the sounds survive would prove
    // nothing.
    ASSERT_EQ(shared.m_SoundBank.LoadAll(m_App->m_SoundDevice, &m_App->m_Profile), S_OK);

    shared.ReleaseForStage();
    // Only the test's reference is left.
    EXPECT_EQ(texture->Release(), 0u);
    EXPECT_EQ(shared.m_MusicPlayer.GetClip(), nullptr);
    EXPECT_EQ(shared.m_SoundBank.IsLoaded(), 1);

    // A menu after the stage loads its music again.
    EXPECT_EQ(shared.m_MusicPlayer.Select(0), S_OK);
    EXPECT_NE(shared.m_MusicPlayer.GetClip(), nullptr);

    shared.ReleaseSoundBank();
    EXPECT_EQ(shared.m_SoundBank.IsLoaded(), 0);
}

TEST_F(SharedResourcesTest, TheStageStartsWithEmptySharedResources)
{
    IDirect3DTexture8* texture = SharedTexture();
    ASSERT_NE(texture, nullptr);
    ASSERT_EQ(m_App->m_Shared.m_MusicPlayer.Select(1), S_OK);
    m_App->m_FlowState = FLOW_SPOT_SELECT;
    ReplaceScene(*m_App, new ScriptedScene(nullptr, 2));
    // A finished spot selection is what lets the next AdvanceFlow move on to the stage.
    m_App->m_Scene->m_Done = 1;
    ASSERT_EQ(m_App->AdvanceFlow(), S_OK);
    ASSERT_EQ(m_App->m_FlowState, FLOW_STAGE);
    EXPECT_EQ(texture->Release(), 0u);
    EXPECT_EQ(m_App->m_Shared.m_MusicPlayer.GetClip(), nullptr);
}

} // namespace
