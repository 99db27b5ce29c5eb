/*
 * Loads one quad, 30 animation textures and a material, then draws that quad with whichever frame
 * is current. Load has to succeed before drawing; Advance moves the frame number on separately, so
 * any number of DrawTile calls between two Advance calls show the same picture. The quad's buffer
 * belongs to this class, while the frames are only borrowed.
 */
#include "world/environment/WaterTexture.h"

#include <cstdio>
#include <cstring>

#include "engine/render/TextureLibrary.h"

int CWaterTexture::Load(IDirect3DDevice8* device, float tileWidth, float tileDepth, CTextureLibrary* textures)
{
    Release();
    if (!device || !textures) {
        return 0;
    }
    // Half sizes centre the tile on its origin: a width of 10 spans x from -5 to 5.
    const float w = tileWidth / 2, d = tileDepth / 2;
    // Facing down, the texture four times across.
    const WaterTileVertex quad[4] = {
        {-w, 0, d, 0, -1, 0, 0, 0},
        {w, 0, d, 0, -1, 0, 4, 0},
        {w, 0, -d, 0, -1, 0, 4, 4},
        {-w, 0, -d, 0, -1, 0, 0, 4},
    };
    if (FAILED(device->CreateVertexBuffer(sizeof quad, D3DUSAGE_WRITEONLY, WATER_TILE_FVF, D3DPOOL_MANAGED,
                                          &m_VertexBuffer))) {
        m_VertexBuffer = nullptr;
        return 0;
    }
    uint8_t* data = nullptr;
    if (FAILED(m_VertexBuffer->Lock(0, sizeof quad, &data, 0)) || !data) {
        Release();
        return 0;
    }
    std::memcpy(data, quad, sizeof quad);
    m_VertexBuffer->Unlock();

    textures->SetFolder("Data\\Cmn\\");
    textures->SetPackName("water.tpk");
    int ok = 1;
    for (int32_t i = 0; i < WATER_FRAMES && ok; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "wa_%02d.dds", i);
        m_Frames[i] = textures->GetTexture(device, name, 1);
        ok = m_Frames[i] != nullptr;
    }
    // The pack name is cleared before the result is checked, so a missing frame does not leave the
    // library pointed at this pack.
    textures->SetPackName("");
    if (!ok) {
        return 0;
    }
    m_Material = D3DMATERIAL8{};
    m_Material.Diffuse = D3DCOLORVALUE{0.5f, 1.0f, 0.9f, 0.3f};
    m_Frame = 0;
    m_Counter = 0;
    return 1;
}

void CWaterTexture::Advance()
{
    // The mask makes the counter run 1, 2, 3, 0, so 120 calls play all 30 frames once.
    m_Counter = (m_Counter + 1) & 3;
    if (m_Counter == 0) {
        m_Frame = (m_Frame + 1) % WATER_FRAMES;
    }
}

void CWaterTexture::DrawTile(IDirect3DDevice8* device)
{
    if (!m_VertexBuffer) {
        return;
    }
    device->SetMaterial(&m_Material);
    device->SetTexture(0, m_Frames[m_Frame]);
    device->SetVertexShader(WATER_TILE_FVF);
    device->SetStreamSource(0, m_VertexBuffer, sizeof(WaterTileVertex));
    device->DrawPrimitive(D3DPT_TRIANGLEFAN, 0, 2);
}

void CWaterTexture::Release()
{
    SafeRelease(m_VertexBuffer);
    m_Frames.fill(nullptr);
}
