/*
 * Draws textured quads that turn to the camera, either fully or about the vertical axis only.
 * SetFacingMatrix and SetUprightRotation take the view and update two global matrices that all
 * billboards share, so they must run before the draws of a new view. SetStates selects the vertex
 * format and buffer, and DrawWith then places and draws one quad. CBillboardStrip holds a quad of
 * its own for each frame, while CBillboardQuad uses one quad for all its frames. Loaders return 1
 * on success and 0 on failure.
 */
#include "engine/render/Billboard.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/render/TextureLibrary.h"

// Both start as the identity, so quads drawn before any view is set lie in the XY plane.
constinit D3DXMATRIX g_BillboardFacing(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
constinit D3DXMATRIX g_BillboardUpright(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);

namespace {

void SetQuad(BillboardVertex* v, float width, float height, D3DCOLOR colour, float uv0, float uv1)
{
    // The quad is centred on the origin, and its corners run round the edge from the top left, as
    // the triangle fan in DrawWith needs.
    float hx = width / 2, hy = height / 2;
    v[0] = BillboardVertex{-hx, hy, 0, colour, uv0, uv0};
    v[1] = BillboardVertex{hx, hy, 0, colour, uv1, uv0};
    v[2] = BillboardVertex{hx, -hy, 0, colour, uv1, uv1};
    v[3] = BillboardVertex{-hx, -hy, 0, colour, uv0, uv1};
}

} // namespace

// ---- CBillboard ---------------------------------------------------------------

void CBillboard::SetSize(float, float) {}

CBillboard::~CBillboard() { CBillboard::Release(); }

// The base class has no quad of its own, so its loaders do nothing and report failure.
int CBillboard::LoadTexture(IDirect3DDevice8*, float, float, const char*, CTextureLibrary*) { return 0; }

int CBillboard::LoadFrames(IDirect3DDevice8*, const char*, const char*, CTextureLibrary*, int32_t) { return 0; }

void CBillboard::SetFacingMatrix(const D3DXMATRIX& view)
{
    // The transpose of a pure rotation is its inverse, so this undoes the camera's turn. The
    // fourth row is left alone because DrawWith writes the position there.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            g_BillboardFacing.m[r][c] = view.m[c][r];
}

void CBillboard::SetUprightRotation(const D3DXMATRIX& view)
{
    // Looking straight up or down there is no horizontal direction: keep the
    // last one rather than turn every upright quad into NaN.
    if (view._31 == 0.0f && view._33 == 0.0f) return;
    // The arctangent covers only half a turn, so the sign of _31 picks the half. With _31 = -1 and
    // _33 = 0 the angle is a quarter turn; with _31 = 0 and _33 = 1 the division gives infinity,
    // the arctangent is pi / 2 and the angle comes out as 0.
    float a = std::atan(view._33 / view._31);
    float angle = view._31 < 0.0f ? a + D3DX_PI / 2 : a - D3DX_PI / 2;
    D3DXMatrixRotationY(&g_BillboardUpright, angle);
}

void CBillboard::SetStates(IDirect3DDevice8*) {}

void CBillboard::DrawWith(IDirect3DDevice8* device, D3DXMATRIX& shared, float x, float y, float z, float size,
                          uint32_t firstVertex)
{
    D3DXMATRIX scale, world;
    D3DXMatrixScaling(&scale, size, size, size);
    // The position goes straight into the shared matrix and stays there until the next draw
    // overwrites it; the rotation part is untouched.
    shared._41 = x;
    shared._42 = y;
    shared._43 = z;
    // Scaling comes first, so size enlarges the quad about its centre without moving its position.
    D3DXMatrixMultiply(&world, &scale, &shared);
    device->SetTransform(D3DTS_WORLD, &world);
    device->DrawPrimitive(D3DPT_TRIANGLEFAN, firstVertex, 2);
}

void CBillboard::DrawFacing(IDirect3DDevice8* device, float x, float y, float z, float size)
{
    // No texture is set here: the quad takes whatever is bound to stage 0, for example by
    // SetTextureAndStream.
    DrawWith(device, g_BillboardFacing, x, y, z, size, 0);
}

void CBillboard::DrawFacingFrame(IDirect3DDevice8* device, float x, float y, float z, float size, int32_t frame)
{
    if (!HasFrame(frame)) return;
    device->SetTexture(0, m_Textures[frame]);
    DrawWith(device, g_BillboardFacing, x, y, z, size, 0);
}

void CBillboard::DrawUpright(IDirect3DDevice8* device, float x, float y, float z, float size)
{
    DrawWith(device, g_BillboardUpright, x, y, z, size, 0);
}

void CBillboard::DrawUprightFrame(IDirect3DDevice8* device, float x, float y, float z, float size, int32_t frame)
{
    if (!HasFrame(frame)) return;
    device->SetTexture(0, m_Textures[frame]);
    DrawWith(device, g_BillboardUpright, x, y, z, size, 0);
}

void CBillboard::SetTextureAndStream(IDirect3DDevice8*) {}

void CBillboard::Release()
{
    // Frees only the array of pointers; the textures, which came from the library, are not
    // released here.
    m_Textures.reset();
    SafeRelease(m_VertexBuffer);
    m_FrameCount = 0;
}

int CBillboard::LoadFrameTextures(IDirect3DDevice8* device, const char* pack, const char* format,
                                  CTextureLibrary* library, int32_t frameCount)
{
    Release();
    if (frameCount < 1) return 0;
    m_FrameCount = frameCount;
    m_Textures = std::make_unique<IDirect3DTexture8*[]>(static_cast<size_t>(frameCount));
    library->SetPackName(pack);
    int ok = 1;
    for (int32_t i = 0; i < frameCount && ok; ++i) {
        char name[256];
        // The format receives the frame number, counted from 0; a name longer than 255 characters
        // is cut.
        std::snprintf(name, sizeof(name), format, i);
        m_Textures[i] = library->GetTexture(device, name, 1);
        // The first missing texture ends the loop through ok instead of a return, so the pack name
        // is still reset below.
        ok = m_Textures[i] != nullptr;
    }
    library->SetPackName("");
    return ok;
}

int CBillboard::CreateBuffer(IDirect3DDevice8* device, const BillboardVertex* vertices, uint32_t count)
{
    SafeRelease(m_VertexBuffer);
    uint32_t bytes = count * sizeof(BillboardVertex);
    // Direct3D keeps its own copy of managed buffers, so the vertices need no refilling after a
    // device reset.
    if (FAILED(device->CreateVertexBuffer(bytes, D3DUSAGE_WRITEONLY, BILLBOARD_FVF, D3DPOOL_MANAGED, &m_VertexBuffer)))
        return 0;
    uint8_t* data = nullptr;
    if (FAILED(m_VertexBuffer->Lock(0, bytes, &data, 0)) || !data) return 0;
    std::memcpy(data, vertices, bytes);
    m_VertexBuffer->Unlock();
    return 1;
}

// ---- CBillboardStrip ----------------------------------------------------------

CBillboardStrip::~CBillboardStrip() { CBillboardStrip::Release(); }

int CBillboardStrip::LoadFrames(IDirect3DDevice8* device, const char* pack, const char* format,
                                CTextureLibrary* library, int32_t frameCount)
{
    // Dropped first, so that after a failed load SetFrameQuad and SetColour find no vertices and
    // do nothing.
    m_Vertices.reset();
    if (!LoadFrameTextures(device, pack, format, library, frameCount)) return 0;
    m_Vertices = std::make_unique<BillboardVertex[]>(static_cast<size_t>(frameCount) * 4);
    for (int32_t i = 0; i < frameCount; ++i) {
        // Later frames are fainter, though the last is not quite invisible: four frames get alpha
        // 255, 191, 127 and 63.
        auto alpha =
            static_cast<uint32_t>(255.0f * static_cast<float>(frameCount - i) / static_cast<float>(frameCount));
        SetFrameQuad(i, 1, 1, alpha << 24 | 0xFFFFFFu);
    }
    return CreateBuffer(device, m_Vertices.get(), static_cast<uint32_t>(frameCount) * 4);
}

void CBillboardStrip::SetStates(IDirect3DDevice8* device)
{
    device->SetVertexShader(BILLBOARD_FVF);
    device->SetStreamSource(0, m_VertexBuffer, sizeof(BillboardVertex));
}

void CBillboardStrip::DrawUprightFrame(IDirect3DDevice8* device, float x, float y, float z, float size, int32_t frame)
{
    if (!HasFrame(frame)) return;
    device->SetTexture(0, m_Textures[frame]);
    // Each frame owns four vertices in the buffer, so frame 3 starts at vertex 12 and brings its
    // own alpha.
    DrawWith(device, g_BillboardUpright, x, y, z, size, 4 * static_cast<uint32_t>(frame));
}

void CBillboardStrip::Release()
{
    m_Vertices.reset();
    CBillboard::Release();
}

void CBillboardStrip::SetFrameQuad(int32_t frame, float width, float height, D3DCOLOR colour)
{
    // Changes only the copy in memory; the vertex buffer gets it from CreateBuffer or the next
    // SetColour.
    if (!m_Vertices || !HasFrame(frame)) return;
    SetQuad(&m_Vertices[static_cast<size_t>(frame) * 4], width, height, colour, 0.0f, 1.0f);
}

void CBillboardStrip::SetColour(D3DCOLOR rgb)
{
    if (!m_Vertices) return;
    uint32_t count = static_cast<uint32_t>(m_FrameCount) * 4;
    // The alpha of each frame survives a new colour: 0x7FFFFFFF with rgb 0xFF0000 becomes
    // 0x7FFF0000.
    for (uint32_t i = 0; i < count; ++i)
        m_Vertices[i].colour = (m_Vertices[i].colour & 0xFF000000u) | (rgb & 0xFFFFFFu);
    if (!m_VertexBuffer) return;
    uint8_t* data = nullptr;
    uint32_t bytes = count * sizeof(BillboardVertex);
    if (FAILED(m_VertexBuffer->Lock(0, bytes, &data, 0)) || !data) return;
    // The whole array is copied, which also brings over quads changed by SetFrameQuad since the
    // last upload.
    std::memcpy(data, m_Vertices.get(), bytes);
    m_VertexBuffer->Unlock();
}

// ---- CBillboardQuad -----------------------------------------------------------

CBillboardQuad::~CBillboardQuad() { CBillboard::Release(); }

void CBillboardQuad::SetSize(float width, float height)
{
    // The texture coordinates leave out 5 percent at each edge of the picture. Only m_Vertices
    // changes, so the loaders call this before CreateBuffer.
    SetQuad(m_Vertices, width, height, 0xFFFFFFFFu, 0.05f, 0.95f);
}

int CBillboardQuad::LoadTexture(IDirect3DDevice8* device, float width, float height, const char* name,
                                CTextureLibrary* library)
{
    Release();
    m_FrameCount = 1;
    m_Textures = std::make_unique<IDirect3DTexture8*[]>(1);
    m_Textures[0] = library->GetTexture(device, name, 1);
    if (!m_Textures[0]) return 0;
    SetSize(width, height);
    return CreateBuffer(device, m_Vertices, 4);
}

int CBillboardQuad::LoadFrames(IDirect3DDevice8* device, const char* pack, const char* format, CTextureLibrary* library,
                               int32_t frameCount)
{
    if (!LoadFrameTextures(device, pack, format, library, frameCount)) return 0;
    // With a quad of 1 by 1, the size given to a draw call is the edge length in world units.
    SetSize(1, 1);
    return CreateBuffer(device, m_Vertices, 4);
}

void CBillboardQuad::SetStates(IDirect3DDevice8* device)
{
    device->SetVertexShader(BILLBOARD_FVF);
    device->SetStreamSource(0, m_VertexBuffer, sizeof(BillboardVertex));
}

void CBillboardQuad::SetTextureAndStream(IDirect3DDevice8* device)
{
    // Binds the first texture, or none when nothing is loaded; the frame draws replace it with
    // their own.
    device->SetTexture(0, m_Textures ? m_Textures[0] : nullptr);
    SetStates(device);
}
