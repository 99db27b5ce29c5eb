// The engine resources that outlive scenes and are handed to every scene's
// Init: the shared texture and model libraries, the interface sound bank and
// the menu music player. A member of the game application.
#pragma once

#include "engine/platform/MusicPlayer.h"
#include "engine/platform/SoundBank.h"
#include "engine/render/ModelLibrary.h"
#include "engine/render/TextureLibrary.h"
#include "host/os/HostTypes.h"

class IDirect3DDevice8;

class CSharedResources {
public:
    CSharedResources() = default;
    ~CSharedResources();
    CSharedResources(const CSharedResources&) = delete;
    CSharedResources& operator=(const CSharedResources&) = delete;

    // The model library's restore; its failure is returned.
    HRESULT RestoreDeviceObjects(IDirect3DDevice8* device);
    HRESULT InvalidateDeviceObjects();
    // Empties both libraries and drops the menu music clip.
    void DeleteDeviceObjects();
    // Stops and deletes the interface sounds; the bank can be loaded again.
    void ReleaseSoundBank();
    // Before a fishing stage: empty libraries and no menu music; the sound
    // bank stays.
    void ReleaseForStage();

    CTextureLibrary m_TextureLibrary;
    CModelLibrary m_ModelLibrary;
    CSoundBank m_SoundBank;
    CMusicPlayer m_MusicPlayer;
};
