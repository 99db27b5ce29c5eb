// The device steps of a group of sprites that an interface object restores,
// invalidates and releases together.
#pragma once

#include <initializer_list>

#include "engine/render/Sprite2D.h"

// Restores every sprite (refitted to the viewport); the first failure is returned.
inline HRESULT RestoreSprites(IDirect3DDevice8* device, std::initializer_list<CSprite2D*> sprites)
{
    for (CSprite2D* s : sprites) {
        HRESULT hr = s->RestoreDeviceObjects(device, 1);
        if (FAILED(hr)) return hr;
    }
    return 0;
}

inline void InvalidateSprites(std::initializer_list<CSprite2D*> sprites)
{
    for (CSprite2D* s : sprites)
        s->InvalidateDeviceObjects();
}

inline void ReleaseSprites(std::initializer_list<CSprite2D*> sprites)
{
    for (CSprite2D* s : sprites)
        s->Release();
}
