/*
 * Draws a textured dome in one pass while the state is steady and in two while a fade runs: the
 * from texture through the fixed pipeline, then the to texture blended over it through a vertex
 * shader. Load must succeed first, as it picks the index range, the primitive type and the vertex
 * processing mode that both passes share. Update advances the fade and the turn, and Draw only
 * reads them.
 */
#include "world/environment/Sky.h"

#include "engine/render/MathHelpers.h"
#include "engine/render/Model.h"
#include "engine/render/ModelLibrary.h"
#include "engine/render/TextureLibrary.h"
#include "engine/render/VertexShaderFile.h"

const char* const SKY_TEXTURE_NAMES[SKY_TEXTURE_COUNT] = {
    "sky_sunrise.dds", "sky_fine.dds", "sky_sunset.dds", "sky_cloud.dds", "sky_cloud.dds", "sky_night.dds",
};

const uint32_t SKY_SHADER_DECLARATION[5] = {0x20000000, 0x40020000, 0x40020001, 0x40010002, 0xFFFFFFFF};

namespace {

constexpr float kTurnPerStep = 0.0001f;
constexpr uint32_t kModelPrimitiveStrip = 5;

} // namespace

CSky::~CSky() { ReleaseShader(); }

int CSky::Load(IDirect3DDevice8* device, const char* modelName, CModelLibrary* models, CTextureLibrary* textures)
{
    if (!device || !models || !textures) return 0;
    ReleaseShader();
    m_Transform.Reset();
    m_Transform.Scale(3.0f);

    D3DDEVICE_CREATION_PARAMETERS creation;
    if (FAILED(device->GetCreationParameters(&creation))) return 0;
    // A device created for mixed processing lacks the hardware flag too, so it counts as software
    // here; buffers, shader and render state must then all agree on software processing.
    m_SoftwareProcessing = !(creation.BehaviorFlags & D3DCREATE_HARDWARE_VERTEXPROCESSING);
    uint32_t usage = D3DUSAGE_WRITEONLY | (m_SoftwareProcessing ? D3DUSAGE_SOFTWAREPROCESSING : 0u);

    textures->SetPackName("sky.tpk");
    m_Model = models->GetXop(device, modelName, usage, D3DPOOL_MANAGED, textures, 1);
    m_Part = m_Model ? m_Model->GetBuffers() : nullptr;
    bool ok = m_Part != nullptr;
    // A missing texture ends the loop instead of returning, so the SetPackName call after it runs
    // on failure as well.
    for (int32_t i = 0; ok && i < SKY_TEXTURE_COUNT; ++i) {
        m_Textures[i] = textures->GetTexture(device, SKY_TEXTURE_NAMES[i], 1);
        ok = m_Textures[i] != nullptr;
    }
    textures->SetPackName("");
    if (!ok || m_Part->materials.empty() || !m_Part->vertexBuffer || !m_Part->indexBuffer) return 0;

    // The dome is drawn from its first material's index range.
    const ModelMaterial& first = m_Part->materials[0];
    if (m_Part->primitiveType == kModelPrimitiveStrip) {
        m_PrimitiveType = D3DPT_TRIANGLESTRIP;
        // A strip of n indices holds n - 2 triangles, a list n / 3: 12 indices give 10 or 4. The
        // test keeps the unsigned subtraction from wrapping below 2.
        m_PrimitiveCount = first.indexCount >= 2 ? first.indexCount - 2 : 0;
    } else {
        m_PrimitiveType = D3DPT_TRIANGLELIST;
        m_PrimitiveCount = first.indexCount / 3;
    }
    if (m_PrimitiveCount == 0) return 0;

    if (FAILED(CreateVertexShaderFromFile(device, "data\\shader\\SkyBlend.xvu", SKY_SHADER_DECLARATION,
                                          m_SoftwareProcessing ? D3DUSAGE_SOFTWAREPROCESSING : 0u, &m_Shader))) {
        m_Shader = 0;
        return 0;
    }
    m_Device = device;
    m_Fade = CPresetFade{};
    m_Fade.m_To = 1;
    return 1;
}

void CSky::SetState(int32_t index)
{
    // A running fade is dropped at once. Its leftover m_Fade value does no harm, because Start
    // sets it back to 1 before the next fade.
    m_Fade.m_State = index;
    m_Fade.m_From = index;
    m_Fade.m_To = index;
}

void CSky::StepDayCycle() { m_Fade.Start(); }

void CSky::Update()
{
    m_Fade.Step(DAY_FADE_STEP);
    m_Transform.Yaw(kTurnPerStep);
}

IDirect3DTexture8* CSky::Texture(int32_t index)
{
    return index >= 0 && index < SKY_TEXTURE_COUNT ? m_Textures[index] : nullptr;
}

const IDirect3DTexture8* CSky::Texture(int32_t index) const
{
    return index >= 0 && index < SKY_TEXTURE_COUNT ? m_Textures[index] : nullptr;
}

void CSky::DrawPart(IDirect3DDevice8* device, IDirect3DTexture8* texture)
{
    const ModelMaterial& first = m_Part->materials[0];
    device->SetStreamSource(0, m_Part->vertexBuffer, m_Part->stride);
    device->SetIndices(m_Part->indexBuffer, 0);
    device->SetMaterial(&first.material);
    device->SetTexture(0, texture);
    device->DrawIndexedPrimitive(m_PrimitiveType, 0, m_Part->vertexCount, first.startIndex, m_PrimitiveCount);
}

void CSky::Draw(IDirect3DDevice8* device)
{
    if (!device || !m_Part || m_PrimitiveCount == 0) return;
    D3DXMATRIX world = *m_Transform.GetWorldMatrix();
    D3DXMATRIX flipped;
    // With row vectors the left matrix acts first, so the dome is mirrored in model space before
    // it is scaled and turned.
    D3DXMatrixMultiply(&flipped, &g_FlipZMatrix, &world);
    device->SetTransform(D3DTS_WORLD, &flipped);
    device->SetVertexShader(m_Part->fvf);
    DrawPart(device, Texture(m_Fade.m_From));
    if (m_Fade.m_State != PRESET_FADING || m_Shader == 0) return;

    // The target texture over the current one, its opacity growing with the fade.
    D3DXMATRIX view, projection, product, constants;
    device->GetTransform(D3DTS_VIEW, &view);
    device->GetTransform(D3DTS_PROJECTION, &projection);
    D3DXMatrixMultiply(&product, &flipped, &view);
    D3DXMatrixMultiply(&product, &product, &projection);
    // The shader's dot products take one matrix column per constant register, hence the transpose;
    // the result fills constants 4 to 7.
    D3DXMatrixTranspose(&constants, &product);
    if (m_SoftwareProcessing) device->SetRenderState(D3DRS_SOFTWAREVERTEXPROCESSING, 1);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    device->SetVertexShader(m_Shader);
    // After 1500 of the 6000 fade steps m_Fade is about 0.75, so the new texture gets an opacity
    // of about 0.25. The blend factors are not set here and stay as the caller left them.
    const float colour[4] = {1.0f, 1.0f, 1.0f, m_Fade.Weight()};
    device->SetVertexShaderConstant(2, colour, 1);
    device->SetVertexShaderConstant(4, &constants, 4);
    DrawPart(device, Texture(m_Fade.m_To));
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
    if (m_SoftwareProcessing) device->SetRenderState(D3DRS_SOFTWAREVERTEXPROCESSING, 0);
}

void CSky::ReleaseShader()
{
    // The device pointer is held without a reference, so the device must still exist here.
    // Clearing both members makes a second call, such as the destructor's, do nothing.
    if (m_Device && m_Shader != 0) m_Device->DeleteVertexShader(m_Shader);
    m_Shader = 0;
    m_Device = nullptr;
}
