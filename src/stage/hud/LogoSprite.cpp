/*
 * Draws a logo sprite with a texture borrowed from a shared library; Load must come before Render.
 */
#include "stage/hud/LogoSprite.h"

#include <cstring>

int CLogoSprite::Load(IDirect3DDevice8* device, CTextureLibrary* library)
{
    m_Sprite.Create(device, 255, 63, 0, 0, 1, 1);
    m_Sprite.SetPosition(335, 380, 0, 0);
    m_Sprite.Upload();
    if (!library) return 0;
    // Copied because SetFolder changes the library's own array, which holds the name to put back.
    char folder[sizeof library->m_Folder];
    std::memcpy(folder, library->m_Folder, sizeof folder);
    library->SetFolder("data\\cmn\\");
    m_Texture = library->GetTexture(device, "logo_s.dds", 1);
    library->SetFolder(folder);
    return m_Texture ? 1 : 0;
}

void CLogoSprite::Render(IDirect3DDevice8* device)
{
    if (!device) return;
    device->SetTexture(0, m_Texture);
    m_Sprite.Draw(device);
}
