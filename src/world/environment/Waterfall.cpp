/*
 * Animates two river models and a spray, and ties a looped sound to the spray's position. Load
 * copies the river vertices and gathers the spray points; each Update then shifts the copies'
 * texture coordinates, writes them back to the buffers, may spawn spray, and sets the near flag
 * and the sound from the listener's distance. Draw uses that flag, so Update has to run first for
 * a near-only draw. Load starts with Release, which also drops the sound, so LoadSound belongs
 * after Load.
 */
#include "world/environment/Waterfall.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/platform/GameRandom.h"
#include "engine/platform/SoundClip.h"
#include "engine/platform/SoundDevice.h"
#include "engine/platform/SoundTable.h"
#include "engine/render/MathHelpers.h"
#include "engine/render/Model.h"
#include "engine/render/ModelLibrary.h"
#include "engine/render/TextureLibrary.h"

namespace {

constexpr uint32_t kSprayFvf = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1;
// Three floats of position, three of normal and two of texture coordinates: 8 times 4 bytes.
constexpr uint32_t kSprayStride = 32;

// A copy of a part's vertices, read as they lie in its buffer.
bool CopyVertices(ModelBuffers* part, uint32_t stride, std::vector<uint8_t>& out)
{
    // The part must have a vertex buffer and the given stride must be its real one, since the byte
    // count to lock is computed from it. The caller checks both.
    uint8_t* data = nullptr;
    const uint32_t bytes = part->vertexCount * stride;
    if (FAILED(part->vertexBuffer->Lock(0, bytes, &data, D3DLOCK_READONLY)) || !data) {
        return false;
    }
    out.assign(data, data + bytes);
    part->vertexBuffer->Unlock();
    return true;
}

} // namespace

CWaterfall::CWaterfall() = default;

// Defined here, where the sound clip's full type is included: the header only declares it, and the
// unique_ptr needs the full type to delete it.
CWaterfall::~CWaterfall() { Release(); }

int CWaterfall::Load(IDirect3DDevice8* device, const char* folder, CModelLibrary* models, CTextureLibrary* textures,
                     CTextureLibrary* commonTextures)
{
    Release();
    if (!device || !folder || !models || !textures || !commonTextures) {
        return 0;
    }
    textures->SetFolder(folder);
    const char* const rivers[2] = {"wf_01.xop", "wf_02.xop"};
    for (int i = 0; i < 2; ++i) {
        CModel* model = models->GetXop(device, rivers[i], 0, D3DPOOL_MANAGED, textures, 1);
        ModelBuffers* part = model ? model->GetBuffers() : nullptr;
        // The scroll rewrites whole vertices of the river's own layout.
        if (!part || !part->vertexBuffer || !part->indexBuffer || part->materials.empty() || part->fvf != RIVER_FVF ||
            part->stride != sizeof(RiverVertex)) {
            // Draw later reads the index buffer and materials[0] without checking them, so a part
            // lacking either is refused here.
            return 0;
        }
        std::vector<uint8_t> bytes;
        if (!CopyVertices(part, sizeof(RiverVertex), bytes)) {
            return 0;
        }
        m_Copies[i].resize(part->vertexCount);
        std::memcpy(m_Copies[i].data(), bytes.data(), bytes.size());
        m_Models[i] = model;
        m_Parts[i] = part;
    }
    CModel* points = models->GetXop(device, "wf_p0.xop", 0, D3DPOOL_MANAGED, textures, 1);
    ModelBuffers* part = points ? points->GetBuffers() : nullptr;
    if (!part || !part->vertexBuffer || part->vertexCount == 0 || part->fvf != kSprayFvf ||
        part->stride != kSprayStride) {
        return 0;
    }
    std::vector<uint8_t> bytes;
    if (!CopyVertices(part, kSprayStride, bytes)) {
        return 0;
    }
    D3DXVECTOR3 sum(0, 0, 0);
    for (uint32_t i = 0; i < part->vertexCount; ++i) {
        float p[3];
        std::memcpy(p, bytes.data() + size_t(i) * kSprayStride, 12);
        // The points are kept with z negated, and the centre is summed from these same values, so
        // spawning and the listener distance share one space.
        m_SprayPoints.emplace_back(p[0], p[1], -p[2]);
        sum += m_SprayPoints.back();
    }
    // The empty model was refused above, so this never divides by zero.
    m_SprayCentre = sum * (1.0f / static_cast<float>(m_SprayPoints.size()));

    m_RiverTexture = textures->GetTexture(device, "river.dds", 1);
    // The folder changes before the null check, so a missing river texture also leaves the library
    // on the common folder.
    textures->SetFolder("Data\\Cmn\\");
    if (!m_RiverTexture) {
        return 0;
    }
    commonTextures->SetFolder("Data\\Cmn\\");
    return m_Spray.Load(device, commonTextures);
}

HRESULT CWaterfall::LoadSound(CSoundDevice* sound)
{
    // The old clip goes first, so a failed load leaves no sound and Update then skips its sound
    // part.
    m_Sound.reset();
    if (!sound) {
        return E_FAIL;
    }
    CSoundClip* clip = nullptr;
    HRESULT hr = sound->CreateClip(&clip, kWaterfallFile.path, DSBCAPS_CTRLPAN | DSBCAPS_CTRLVOLUME, GUID_NULL, 1);
    if (FAILED(hr) || !clip) {
        // A call that reports success but gives no clip is still turned into a failure.
        return FAILED(hr) ? hr : E_FAIL;
    }
    m_Sound.reset(clip);
    m_Sound->StopAll();
    m_Sound->Rewind();
    return D3D_OK;
}

int32_t CWaterfall::VolumeAt(float distance)
{
    // Works out as -50 per unit beyond 20, with at least 7 units counted: up to distance 27 the
    // result is about -350, and at 70 it is about -2500.
    return static_cast<int32_t>(std::max(distance - 20.0f, 7.0f) * 0.005f * -10000.0f);
}

void CWaterfall::Scroll(int32_t river, float speed)
{
    // The copy is changed even when the buffer cannot be locked, so the next good lock shows the
    // full scroll so far. One added 1 is enough while speed is at most 1: 0.01 less 0.03 becomes
    // 0.98.
    for (RiverVertex& v : m_Copies[river]) {
        v.v -= speed;
        // The coordinate only falls: wrapping below 0 keeps it small, and
        // the picture is the same under wrap addressing.
        if (v.v < 0.0f) {
            v.v += 1.0f;
        }
    }
    ModelBuffers* part = m_Parts[river];
    if (!part) {
        return;
    }
    const uint32_t bytes = static_cast<uint32_t>(m_Copies[river].size() * sizeof(RiverVertex));
    uint8_t* data = nullptr;
    if (FAILED(part->vertexBuffer->Lock(0, bytes, &data, 0)) || !data) {
        return;
    }
    std::memcpy(data, m_Copies[river].data(), bytes);
    part->vertexBuffer->Unlock();
}

void CWaterfall::Update(float speedA, float speedB, const D3DXMATRIX& listener)
{
    m_Spray.Update();
    // About one update in three throws a spray. With both position fractions at 0.5 the offsets
    // are 0, and a size fraction of 0.5 gives a size of 1.125.
    if (!m_SprayPoints.empty() && GameRand() % 3 == 0) {
        float s = (GameRandFraction() + 1) * 0.75f;
        float dx = GameRandFraction() * 0.2f - 0.1f;
        float dz = GameRandFraction() * 0.2f - 0.1f;
        const D3DXVECTOR3& p = m_SprayPoints[static_cast<size_t>(GameRand()) % m_SprayPoints.size()];
        m_Spray.Spawn(p.x + dx, p.y + s / 2, p.z + dz, s);
    }
    Scroll(0, speedA);
    Scroll(1, speedB);

    // The fourth row of the listener matrix holds its position.
    const D3DXVECTOR3 toSpray = m_SprayCentre - D3DXVECTOR3(listener._41, listener._42, listener._43);
    const float d = D3DXVec3Length(&toSpray);
    // Set before the sound check, so near-only drawing works without a clip. The limit of 40
    // itself still counts as near.
    m_Near = d <= WATERFALL_NEAR_DISTANCE ? 1 : 0;
    if (!m_Sound) {
        return;
    }
    if (d < WATERFALL_SOUND_DISTANCE) {
        // Play is called only for a silent clip, as this runs every update; volume and pan are
        // renewed each time.
        if (!m_Sound->IsPlaying()) {
            m_Sound->Play(0, DSBPLAY_LOOPING);
        }
        m_Sound->SetVolume(VolumeAt(d));
        D3DXVECTOR3 local;
        TransformToLocal(&local, m_SprayCentre, listener);
        // The sine of the angle is x divided by the level distance: a local x of 3 and z of 4 give
        // a pan of about 600, which quiets the left side by 6 decibels. Straight ahead or behind
        // gives 0.
        int32_t pan = static_cast<int32_t>(1000.0f * std::sin(std::atan2(local.x, local.z)));
        if (IDirectSoundBuffer* buffer = m_Sound->GetBuffer(0)) {
            buffer->SetPan(pan);
        }
    } else if (m_Sound->IsPlaying()) {
        m_Sound->StopAll();
    }
}

void CWaterfall::Draw(IDirect3DDevice8* device, int32_t nearOnly)
{
    device->SetTransform(D3DTS_WORLD, &g_FlipZMatrix);
    if (nearOnly && !m_Near) {
        return;
    }
    // Blending adds the water onto the picture, and depth writes are off so that overlapping water
    // and spray do not hide each other.
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
    device->SetRenderState(D3DRS_ZWRITEENABLE, 0);
    for (ModelBuffers* part : m_Parts) {
        if (!part) {
            continue;
        }
        device->SetMaterial(&part->materials[0].material);
        device->SetTexture(0, m_RiverTexture);
        device->SetVertexShader(part->fvf);
        device->SetIndices(part->indexBuffer, 0);
        device->SetStreamSource(0, part->vertexBuffer, part->stride);
        device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, part->vertexCount, 0, part->indexCount / 3);
    }
    // The spray needs fog off and the opposite culling from the river. The states below are set to
    // fixed values, not to those found on entry, so later drawing can count on clockwise culling,
    // fog and depth writes on, and blending off.
    device->SetRenderState(D3DRS_FOGENABLE, 0);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    m_Spray.Draw(device);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
    device->SetRenderState(D3DRS_ZWRITEENABLE, 1);
    device->SetRenderState(D3DRS_FOGENABLE, 1);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
}

void CWaterfall::StopSound()
{
    if (m_Sound) {
        m_Sound->StopAll();
    }
}

void CWaterfall::Release()
{
    // Models, parts and texture belong to the libraries, so their pointers are only forgotten; the
    // sound clip is owned here and is stopped before it is destroyed.
    m_Copies[0].clear();
    m_Copies[1].clear();
    m_SprayPoints.clear();
    m_Models[0] = m_Models[1] = nullptr;
    m_Parts[0] = m_Parts[1] = nullptr;
    m_RiverTexture = nullptr;
    m_Spray.Release();
    if (m_Sound) {
        m_Sound->StopAll();
        m_Sound.reset();
    }
    m_Near = 0;
}
