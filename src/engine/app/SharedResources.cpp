/*
 * Passes device, stage and shutdown steps on to the shared engine resources. Of these, only the
 * model library takes part in a device reset, and the sound bank is emptied here by its own call
 * alone.
 */
#include "engine/app/SharedResources.h"

CSharedResources::~CSharedResources() { DeleteDeviceObjects(); }

HRESULT CSharedResources::RestoreDeviceObjects(IDirect3DDevice8* device)
{
    HRESULT hr = m_ModelLibrary.RestoreDeviceObjects(device);
    // A success code other than 0 also comes back as 0.
    return FAILED(hr) ? hr : 0;
}

HRESULT CSharedResources::InvalidateDeviceObjects()
{
    m_ModelLibrary.InvalidateDeviceObjects();
    return 0;
}

void CSharedResources::DeleteDeviceObjects()
{
    m_TextureLibrary.ReleaseAll();
    m_ModelLibrary.ReleaseAll();
    m_MusicPlayer.Release();
}

void CSharedResources::ReleaseSoundBank() { m_SoundBank.Release(); }

void CSharedResources::ReleaseForStage()
{
    m_TextureLibrary.ReleaseAll();
    m_ModelLibrary.ReleaseAll();
    m_MusicPlayer.Release();
}
