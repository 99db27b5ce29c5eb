#include "engine/app/SharedResources.h"

CSharedResources::~CSharedResources()
{
    DeleteDeviceObjects();
}

HRESULT CSharedResources::RestoreDeviceObjects(IDirect3DDevice8* device)
{
    // m_ModelLibrary.RestoreDeviceObjects(device), its failure returned.
    return 0;
}

HRESULT CSharedResources::InvalidateDeviceObjects()
{
    // m_ModelLibrary.InvalidateDeviceObjects().
    return 0;
}

void CSharedResources::DeleteDeviceObjects()
{
    // m_TextureLibrary.ReleaseAll(), m_ModelLibrary.ReleaseAll(), then the
    // music player's clip stopped, rewound, deleted and cleared.
}

void CSharedResources::ReleaseSoundBank()
{
    // m_SoundBank.Release().
}

void CSharedResources::ReleaseForStage()
{
    // m_TextureLibrary.ReleaseAll(), m_ModelLibrary.ReleaseAll(), and the
    // music clip stopped, rewound, deleted and cleared.
}
