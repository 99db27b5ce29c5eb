/*
 * Draws a mesh blended between two models by feeding both vertex buffers to one vertex shader.
 * Load checks that the models fit together and makes the shader last; its handle marks the mesh as
 * loaded, so the draw calls do nothing after a failed Load. BeginDraw binds the buffers and sets
 * light colours, material and fog, Draw sets the weight and matrices and can be repeated for other
 * world transforms, and EndDraw must follow to put the device states back.
 */
#include "world/fish/MorphMesh.h"

#include <cstring>
#include <vector>

#include "engine/render/Model.h"
#include "engine/render/ModelLibrary.h"
#include "host/os/HostFiles.h"

// Stream 0 fills the even registers and stream 1 the odd ones. Each stream's elements add up to 12
// + 12 + 8 = 32 bytes, which must stay equal to kMorphStride.
const uint32_t g_MorphDeclaration[9] = {
    D3DVSD_STREAM(0), D3DVSD_REG(0, D3DVSDT_FLOAT3), D3DVSD_REG(2, D3DVSDT_FLOAT3), D3DVSD_REG(4, D3DVSDT_FLOAT2),
    D3DVSD_STREAM(1), D3DVSD_REG(1, D3DVSDT_FLOAT3), D3DVSD_REG(3, D3DVSDT_FLOAT3), D3DVSD_REG(5, D3DVSDT_FLOAT2),
    D3DVSD_END(),
};

namespace {

constexpr uint32_t kMorphFvf = 0x112; // position, normal, one coordinate pair
constexpr uint32_t kMorphStride = 32;
constexpr uint32_t kTriangleListKind = 4;
constexpr uint32_t kUsageWriteOnly = 8;
constexpr uint32_t kUsageSoftware = 16;
constexpr size_t kMaxShaderBytes = 64 * 1024;

// Copies two bytes per index, so the buffer must hold 16-bit indices and at least count of them.
bool ReadIndices(IDirect3DIndexBuffer8* buffer, uint32_t count, std::vector<uint16_t>* out)
{
    uint8_t* data = nullptr;
    if (buffer == nullptr || FAILED(buffer->Lock(0, 0, &data, D3DLOCK_READONLY))) {
        return false;
    }
    out->resize(count);
    std::memcpy(out->data(), data, size_t(count) * 2);
    buffer->Unlock();
    return true;
}

// The index count must divide by 3 because Draw turns it into triangles: 36 indices make 12.
bool Drawable(const ModelBuffers* b)
{
    return b != nullptr && b->fvf == kMorphFvf && b->stride == kMorphStride && b->primitiveType == kTriangleListKind &&
           b->vertexBuffer != nullptr && b->indexBuffer != nullptr && b->indexCount % 3 == 0 && b->indexCount > 0;
}

// The target draws over the key's indices: it must have the key's layout,
// vertex count and index list.
bool Matches(ModelBuffers* key, ModelBuffers* other)
{
    // The counts are compared first, so buffers are locked and copied only when they agree.
    if (!Drawable(other) || other->vertexCount != key->vertexCount || other->indexCount != key->indexCount) {
        return false;
    }
    std::vector<uint16_t> a, b;
    return ReadIndices(key->indexBuffer, key->indexCount, &a) &&
           ReadIndices(other->indexBuffer, other->indexCount, &b) && a == b;
}

void SetConstant(IDirect3DDevice8* device, uint32_t reg, float x, float y, float z, float w)
{
    const float v[4] = {x, y, z, w};
    device->SetVertexShaderConstant(reg, v, 1);
}

// D3DX matrices are laid out for row vectors. Transposing puts one column in each of the four
// registers, so a dot product with a register yields one output component.
void SetTransposed(IDirect3DDevice8* device, uint32_t reg, const D3DXMATRIX& m)
{
    D3DXMATRIX t;
    D3DXMatrixTranspose(&t, &m);
    device->SetVertexShaderConstant(reg, &t.m[0][0], 4);
}

} // namespace

CMorphMesh::~CMorphMesh() { Release(); }

int CMorphMesh::Load(IDirect3DDevice8* device, const char* keyName, const char* targetName, const char* thirdName,
                     CModelLibrary* models, CTextureLibrary* textures)
{
    // Releasing first frees the shader of an earlier Load and leaves the handle 0 if this one
    // fails.
    Release();
    if (device == nullptr || models == nullptr || keyName == nullptr || targetName == nullptr) {
        return 0;
    }
    D3DDEVICE_CREATION_PARAMETERS creation;
    // A failed query counts as software, and so does a mixed-mode device, whose flags lack the
    // hardware bit.
    m_Software = FAILED(device->GetCreationParameters(&creation)) ||
                         (creation.BehaviorFlags & D3DCREATE_HARDWARE_VERTEXPROCESSING) == 0
                     ? 1
                     : 0;
    const uint32_t usage = m_Software ? kUsageWriteOnly | kUsageSoftware : kUsageWriteOnly;
    m_Key = models->GetXop(device, keyName, usage, D3DPOOL_MANAGED, textures, 1);
    m_Target = models->GetXop(device, targetName, usage, D3DPOOL_MANAGED, textures, 1);
    if (m_Key == nullptr || m_Target == nullptr) {
        return 0;
    }
    m_KeyBuffers = m_Key->GetBuffers();
    m_TargetBuffers = m_Target->GetBuffers();
    // The key needs at least one material because BeginDraw reads materials[0] without a check.
    if (!Drawable(m_KeyBuffers) || m_KeyBuffers->materials.empty() || !Matches(m_KeyBuffers, m_TargetBuffers)) {
        return 0;
    }
    if (thirdName != nullptr) {
        m_Third = models->GetXop(device, thirdName, usage, D3DPOOL_MANAGED, textures, 1);
        m_ThirdBuffers = m_Third ? m_Third->GetBuffers() : nullptr;
        if (m_Third == nullptr || !Matches(m_KeyBuffers, m_ThirdBuffers)) {
            return 0;
        }
    }

    std::vector<uint8_t> file;
    if (!HostReadFile("data\\shader\\morph.xvu", file, kMaxShaderBytes) || file.empty()) {
        return 0;
    }
    // The tokens with four zero bytes behind them, so that a stream without
    // its end token stops at the padding.
    std::vector<uint32_t> tokens(file.size() / 4 + 2, 0);
    // The buffer is larger than the file whatever its length: 10 bytes give 10 / 4 + 2 = 4 words,
    // so 16 bytes, and the last word is always zero.
    std::memcpy(tokens.data(), file.data(), file.size());
    uint32_t handle = 0;
    if (FAILED(
            device->CreateVertexShader(g_MorphDeclaration, tokens.data(), &handle, m_Software ? kUsageSoftware : 0))) {
        return 0;
    }
    m_Shader = handle;
    // Release needs the device to delete the shader. No reference is taken here, so the mesh must
    // be released before the device goes.
    m_Device = device;
    return 1;
}

void CMorphMesh::BeginDraw(IDirect3DDevice8* device)
{
    if (m_Shader == 0) {
        return;
    }
    if (m_Software) {
        device->SetRenderState(D3DRS_SOFTWAREVERTEXPROCESSING, 1);
    }
    D3DLIGHT8 light{};
    device->GetLight(0, &light);
    uint32_t densityBits = 0;
    device->GetRenderState(D3DRS_FOGDENSITY, &densityBits);
    float density = 0;
    // The render state carries the float's bits in an integer, so they are copied, not converted:
    // a density of 1.0 arrives as 0x3F800000.
    std::memcpy(&density, &densityBits, 4);
    const ModelMaterial& m = m_KeyBuffers->materials[0];
    // Light 0 and the first material are multiplied once here for every Draw that follows; the
    // alpha is the light's alone.
    SetConstant(device, 21, light.Diffuse.r * m.material.Diffuse.r, light.Diffuse.g * m.material.Diffuse.g,
                light.Diffuse.b * m.material.Diffuse.b, light.Diffuse.a);
    SetConstant(device, 22, light.Ambient.r * m.material.Ambient.r, light.Ambient.g * m.material.Ambient.g,
                light.Ambient.b * m.material.Ambient.b, light.Ambient.a);
    SetConstant(device, 23, density, density, density, density);
    device->SetTexture(0, m.texture);
    device->SetVertexShader(m_Shader);
    device->SetIndices(m_KeyBuffers->indexBuffer, 0);
    device->SetStreamSource(0, m_KeyBuffers->vertexBuffer, kMorphStride);
    device->SetStreamSource(1, m_TargetBuffers->vertexBuffer, kMorphStride);
    device->SetRenderState(D3DRS_FOGTABLEMODE, m_Software ? D3DFOG_EXP2 : D3DFOG_NONE);
}

void CMorphMesh::Draw(IDirect3DDevice8* device, float weight)
{
    if (m_Shader == 0) {
        return;
    }
    // A weight of 0.25 gives 0.75 of the key and 0.25 of the target. Nothing clamps it, so a value
    // outside 0 to 1 goes beyond the two shapes.
    SetConstant(device, 2, 1.0f - weight, weight, 0, 0);
    D3DLIGHT8 light{};
    device->GetLight(0, &light);
    D3DXMATRIX world, view, projection;
    device->GetTransform(D3DTS_WORLD, &world);
    device->GetTransform(D3DTS_VIEW, &view);
    device->GetTransform(D3DTS_PROJECTION, &projection);
    D3DXMATRIX worldView = world * view;
    // Each matrix takes four registers, 4 to 7 and 8 to 11, so other constants must keep clear of
    // them.
    SetTransposed(device, 4, worldView * projection);
    SetTransposed(device, 8, worldView);
    // The light's direction in the model's own frame.
    D3DXMATRIX rotation = world, inverse;
    rotation._41 = rotation._42 = rotation._43 = 0;
    D3DXVECTOR3 direction(light.Direction.x, light.Direction.y, light.Direction.z), local(0, 0, 0);
    // A world matrix without an inverse, such as one scaled to 0, leaves the local direction at
    // zero.
    if (D3DXMatrixInverse(&inverse, nullptr, &rotation) != nullptr) {
        D3DXVec3TransformNormal(&local, &direction, &inverse);
        if (D3DXVec3LengthSq(&local) > 0) {
            // Takes the world scale out again: at scale 2 the inverse shortens a unit direction to
            // 0.5.
            D3DXVec3Normalize(&local, &local);
        }
    }
    SetConstant(device, 20, local.x, local.y, local.z, 0);
    device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, m_KeyBuffers->vertexCount, 0, m_KeyBuffers->indexCount / 3);
}

void CMorphMesh::EndDraw(IDirect3DDevice8* device)
{
    if (m_Shader == 0) {
        return;
    }
    // EXP2 is set outright rather than restored from a saved value, so a caller using another fog
    // mode must set it again.
    device->SetRenderState(D3DRS_FOGTABLEMODE, D3DFOG_EXP2);
    // Only the second stream is unbound. The shader, stream 0 and the indices stay set, so
    // whatever draws next must bind its own.
    device->SetStreamSource(1, nullptr, 0);
    if (m_Software) {
        device->SetRenderState(D3DRS_SOFTWAREVERTEXPROCESSING, 0);
    }
}

void CMorphMesh::Release()
{
    if (m_Shader != 0 && m_Device != nullptr) {
        m_Device->DeleteVertexShader(m_Shader);
    }
    // With the handle at 0 a second Release deletes nothing. The models are only forgotten, since
    // they belong to the library.
    m_Shader = 0;
    m_Device = nullptr;
    m_Software = 0;
    m_Key = m_Target = m_Third = nullptr;
    m_KeyBuffers = m_TargetBuffers = m_ThirdBuffers = nullptr;
}
