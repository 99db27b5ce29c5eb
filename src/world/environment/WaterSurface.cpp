/*
 * Builds, animates and draws the lake surface as a screen-space reflection grid and as a layout of
 * world-space tiles. Create fills vertices, indices and phases in memory, copies them to device
 * buffers and lays out the tile matrices. The memory copy of the vertices is the master:
 * AnimateGrid changes it and uploads it whole, and RestoreDeviceObjects refills a new buffer from
 * it. Around a device reset, InvalidateDeviceObjects has to run before and RestoreDeviceObjects
 * after, because the vertex buffer lives in the default pool.
 */
#include "world/environment/WaterSurface.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "engine/platform/GameRandom.h"

namespace {

constexpr uint32_t kGridBytes = WATER_GRID_VERTICES * sizeof(WaterGridVertex); // 114688
constexpr float kTurn = 6.283185f;

} // namespace

// The factors are 1/31 and 1/127, so the last column and row land on the viewport's far edges: at
// width 640, column 31 gets x = 640. Only x and y are written, so a restore can call this without
// disturbing the wobble.
void CWaterSurface::PlaceGrid(uint32_t width, uint32_t height)
{
    for (int32_t r = 0; r < WATER_GRID_ROWS; ++r) {
        for (int32_t i = 0; i < WATER_GRID_COLUMNS; ++i) {
            WaterGridVertex& v = m_Vertices[r * WATER_GRID_COLUMNS + i];
            v.x = static_cast<float>(i) * static_cast<float>(width) * 0.032258064f;
            v.y = static_cast<float>(r) * static_cast<float>(height) * 0.007874016f;
        }
    }
}

int CWaterSurface::FillGridBuffer()
{
    if (!m_GridVertexBuffer) {
        return 0;
    }
    uint8_t* data = nullptr;
    // Discarding gives up the old contents, so the whole grid has to be written each time. The
    // flag needs a buffer made as dynamic.
    if (FAILED(m_GridVertexBuffer->Lock(0, kGridBytes, &data, D3DLOCK_DISCARD)) || !data) {
        return 0;
    }
    std::memcpy(data, m_Vertices.get(), kGridBytes);
    m_GridVertexBuffer->Unlock();
    return 1;
}

int CWaterSurface::Create(IDirect3DDevice8* device, int32_t tilesAcross, int32_t tilesDeep, float tileWidth,
                          float tileDepth, CTextureLibrary* textures)
{
    // Clears any earlier surface, even when the arguments are then refused. A later failure
    // returns with some parts built, which the next Create or Release frees.
    Release();
    if (!device || tilesAcross < 1 || tilesDeep < 1) {
        return 0;
    }
    D3DVIEWPORT8 viewport{};
    device->GetViewport(&viewport);

    m_Vertices.reset(new (std::nothrow) WaterGridVertex[WATER_GRID_VERTICES]);
    m_Indices.reset(new (std::nothrow) uint16_t[WATER_GRID_INDICES]);
    m_Phases.reset(new (std::nothrow) float[WATER_GRID_VERTICES]);
    if (!m_Vertices || !m_Indices || !m_Phases) {
        return 0;
    }
    // Rows 0 to 64 stay at 255. From there the grey drops by 4 a row, to 251 at row 65 and 3 at
    // row 127.
    for (int32_t r = 0; r < WATER_GRID_ROWS; ++r) {
        // Bright at the top of the screen, darker towards the viewer.
        uint32_t grey = static_cast<uint32_t>(std::min(511 - 4 * r, 255));
        for (int32_t i = 0; i < WATER_GRID_COLUMNS; ++i) {
            const int32_t k = r * WATER_GRID_COLUMNS + i;
            WaterGridVertex& v = m_Vertices[k];
            v.z = 0;
            v.rhw = 1;
            // The multiplication copies the grey into red, green and blue. It cannot carry into
            // the alpha of 0x7F, because the grey is at most 255.
            v.diffuse = 0x7F000000u + grey * 0x010101u;
            v.u = static_cast<float>(i) / 31.0f;
            // The top row reads v = 1 and the bottom row v = 0, so the texture appears upside
            // down, as a reflection should.
            v.v = 1.0f - static_cast<float>(r) / 127.0f;
            // Random start phases keep vertices from moving in step. A GameRand result of 0 gives
            // -3.14 and one of 32767 about 3.14.
            m_Phases[k] = static_cast<float>(GameRand()) * 0.00019165625f - 3.14f;
        }
    }
    PlaceGrid(viewport.Width, viewport.Height);

    // One strip over the rows, joined by repeating the last index of a row
    // and the first of the next. Each row takes the lower vertex of a column
    // first: its triangles then turn clockwise on the screen, the side the
    // pass keeps under D3DCULL_CCW (upper first, every triangle would be
    // culled and the reflection never shown).
    int32_t n = 0;
    // Row 0 ends 63, 31, 31 and row 1 begins 64, 64, 32. The repeats form triangles without area,
    // and being two they start every row at an even place in the strip, which keeps the winding
    // the same. The first row has no leading repeat and the last no trailing one, so n ends at 127
    // * 64 + 126 * 2 = 8380.
    for (int32_t r = 0; r < WATER_GRID_ROWS - 1; ++r) {
        const int32_t o = r * WATER_GRID_COLUMNS;
        if (r > 0) {
            m_Indices[n++] = static_cast<uint16_t>(o + WATER_GRID_COLUMNS);
        }
        for (int32_t k = 0; k < WATER_GRID_COLUMNS; ++k) {
            m_Indices[n++] = static_cast<uint16_t>(o + WATER_GRID_COLUMNS + k);
            m_Indices[n++] = static_cast<uint16_t>(o + k);
        }
        if (r < WATER_GRID_ROWS - 2) {
            m_Indices[n++] = static_cast<uint16_t>(o + WATER_GRID_COLUMNS - 1);
        }
    }
    m_IndexCount = n;

    // Dynamic buffers cannot be managed ones, so this buffer is lost at a device reset. The index
    // buffer below is managed and stays.
    if (FAILED(device->CreateVertexBuffer(kGridBytes, D3DUSAGE_WRITEONLY | D3DUSAGE_DYNAMIC, WATER_GRID_FVF,
                                          D3DPOOL_DEFAULT, &m_GridVertexBuffer))) {
        m_GridVertexBuffer = nullptr;
        return 0;
    }
    if (!FillGridBuffer()) {
        return 0;
    }
    const uint32_t indexBytes = static_cast<uint32_t>(m_IndexCount) * 2;
    if (FAILED(device->CreateIndexBuffer(indexBytes, D3DUSAGE_WRITEONLY, D3DFMT_INDEX16, D3DPOOL_MANAGED,
                                         &m_GridIndexBuffer))) {
        m_GridIndexBuffer = nullptr;
        return 0;
    }
    uint8_t* data = nullptr;
    if (FAILED(m_GridIndexBuffer->Lock(0, indexBytes, &data, 0)) || !data) {
        return 0;
    }
    std::memcpy(data, m_Indices.get(), indexBytes);
    m_GridIndexBuffer->Unlock();

    m_TileWidth = tileWidth;
    m_TileDepth = tileDepth;
    if (!m_TileTexture.Load(device, tileWidth, tileDepth, textures)) {
        return 0;
    }

    // Tiles centred on the origin: rows from +z down, columns from -x up,
    // offsets counted in halves so that even counts centre too.
    m_TileMatrices.reset(new (std::nothrow) D3DXMATRIX[static_cast<size_t>(tilesAcross) * tilesDeep]);
    if (!m_TileMatrices) {
        return 0;
    }
    // The counts are set only once the matrices exist, so after a failed Create the loop in Draw
    // runs zero times.
    m_TilesAcross = tilesAcross;
    m_TilesDeep = tilesDeep;
    m_TileCount = tilesAcross * tilesDeep;
    int32_t t = 0;
    for (int32_t row = 0; row < tilesDeep; ++row) {
        // Four rows give 1.5, 0.5, -0.5 and -1.5 tile depths; three give 1, 0 and -1.
        const float tz = static_cast<float>(tilesDeep - 1) / 2 - static_cast<float>(row);
        for (int32_t col = 0; col < tilesAcross; ++col) {
            const float tu = -static_cast<float>(tilesAcross - 1) / 2 + static_cast<float>(col);
            D3DXMatrixTranslation(&m_TileMatrices[t++], tu * tileWidth, 0, tz * tileDepth);
        }
    }
    m_Transform.Reset();
    // Starting at 1 makes the first AnimateGrid call flip to 0 and skip, and the second do the
    // work.
    m_AnimateToggle = 1;
    return 1;
}

void CWaterSurface::AnimateGrid()
{
    m_AnimateToggle = !m_AnimateToggle;
    if (!m_AnimateToggle || !m_Vertices) {
        return;
    }
    for (int32_t r = 0; r < WATER_GRID_ROWS; ++r) {
        const float fr = static_cast<float>(r);
        for (int32_t i = 0; i < WATER_GRID_COLUMNS; ++i) {
            const int32_t k = r * WATER_GRID_COLUMNS + i;
            float& p = m_Phases[k];
            // The screen's left and right edges stay where they are.
            if (i > 0 && i < WATER_GRID_COLUMNS - 1) {
                // Coordinates are worked out afresh from their rest values, so errors never add
                // up. The swing in u grows with the square of the row, from nothing at the top to
                // about 0.019 at row 127; in v it reaches only about 0.0001.
                m_Vertices[k].u = static_cast<float>(i) / 31.0f + std::cos(p) * fr * fr * 0.0000012f;
                m_Vertices[k].v = 1.0f - fr / 127.0f + std::sin(p) * fr * 0.0000008f;
            }
            // Rows have an even number of columns, so odd k means an odd column: neighbouring
            // columns run their phases in opposite directions. A full turn takes about 49 steps,
            // and wrapping keeps the phase small enough for the 0.128 step to stay accurate.
            if (k & 1) {
                p += 0.128f;
                if (p > kTurn) {
                    p -= kTurn;
                }
            } else {
                p -= 0.128f;
                if (p < -kTurn) {
                    p += kTurn;
                }
            }
        }
    }
    // The result can be ignored: without a buffer the new values stay in memory until the next
    // restore uploads them.
    FillGridBuffer();
}

void CWaterSurface::NextFrame() { m_TileTexture.Advance(); }

void CWaterSurface::DrawGrid(IDirect3DDevice8* device, IDirect3DTexture8* reflection)
{
    // A failed restore leaves no buffer: nothing to draw until the next one.
    if (!m_GridVertexBuffer || !m_GridIndexBuffer) {
        return;
    }
    device->SetTexture(0, reflection);
    device->SetVertexShader(WATER_GRID_FVF);
    device->SetStreamSource(0, m_GridVertexBuffer, sizeof(WaterGridVertex));
    device->SetIndices(m_GridIndexBuffer, 0);
    // A strip of n indices makes n - 2 triangles, here 8378 with the empty joining ones included.
    device->DrawIndexedPrimitive(D3DPT_TRIANGLESTRIP, 0, WATER_GRID_VERTICES, 0,
                                 static_cast<uint32_t>(m_IndexCount - 2));
}

void CWaterSurface::Draw(IDirect3DDevice8* device)
{
    D3DXMATRIX world = m_Transform.m_Orientation;
    world._41 = m_Transform.m_Position.x;
    world._42 = m_Transform.m_Position.y;
    world._43 = m_Transform.m_Position.z;
    for (int32_t t = 0; t < m_TileCount; ++t) {
        D3DXMATRIX tile;
        // The tile's own offset comes first and the surface's transform second, so the whole
        // layout turns and moves as one piece about m_Position.
        D3DXMatrixMultiply(&tile, &m_TileMatrices[t], &world);
        device->SetTransform(D3DTS_WORLD, &tile);
        m_TileTexture.DrawTile(device);
    }
}

HRESULT CWaterSurface::RestoreDeviceObjects(IDirect3DDevice8* device)
{
    SafeRelease(m_GridVertexBuffer);
    // No vertices means that no grid was built, so there is nothing to restore and that counts as
    // success.
    if (!m_Vertices) {
        return D3D_OK;
    }
    HRESULT hr = device->CreateVertexBuffer(kGridBytes, D3DUSAGE_WRITEONLY | D3DUSAGE_DYNAMIC, WATER_GRID_FVF,
                                            D3DPOOL_DEFAULT, &m_GridVertexBuffer);
    if (FAILED(hr)) {
        m_GridVertexBuffer = nullptr;
        return hr;
    }
    D3DVIEWPORT8 viewport{};
    device->GetViewport(&viewport);
    PlaceGrid(viewport.Width, viewport.Height);
    FillGridBuffer();
    return D3D_OK;
}

void CWaterSurface::InvalidateDeviceObjects() { SafeRelease(m_GridVertexBuffer); }

// Zeroing the counts along with the matrices keeps Draw from reading freed memory.
void CWaterSurface::Release()
{
    SafeRelease(m_GridVertexBuffer);
    SafeRelease(m_GridIndexBuffer);
    m_TileTexture.Release();
    m_Vertices.reset();
    m_Indices.reset();
    m_Phases.reset();
    m_TileMatrices.reset();
    m_IndexCount = 0;
    m_TileCount = 0;
    m_TilesAcross = 0;
    m_TilesDeep = 0;
}
