// A mesh blended between a key model and its morph target in the vertex
// shader "data\shader\morph.xvu": the key's vertices come in on stream 0
// (v0 position, v2 normal, v4 texture coordinates), the target's on
// stream 1 (v1, v3, v5), and the weight w in c2 = (1 - w, w, 0, 0). The fish
// head opens its mouth with it; the structures morph their moving parts.
//
// The models are own-format .xop meshes of the model library. Key, target
// and the optional third model must share the layout: position, normal and
// one coordinate pair (32 bytes), one triangle list, the same vertex count
// and the same index list; Load fails otherwise.
//
// A device that processes vertices in software gets the models with usage 24
// (write-only, software processing), the shader with usage 16 and the
// software-processing state around each draw; the models' own buffers are
// drawn either way (the host keeps every buffer readable, so no copies are
// made for software processing).
#pragma once

#include <cstdint>

#include "host/gfx/D3D8.h"

class CModel;
class CModelLibrary;
class CTextureLibrary;
struct ModelBuffers;

class CMorphMesh {
public:
    CMorphMesh() = default;
    ~CMorphMesh();
    CMorphMesh(const CMorphMesh&) = delete;
    CMorphMesh& operator=(const CMorphMesh&) = delete;

    // 1, or 0 when a model is missing or does not match the key, or when
    // the shader file cannot be read or made into a shader.
    int Load(IDirect3DDevice8* device, const char* keyName, const char* targetName, const char* thirdName,
             CModelLibrary* models, CTextureLibrary* textures);
    // The world transform is set by the caller between BeginDraw and Draw.
    void BeginDraw(IDirect3DDevice8* device);
    void Draw(IDirect3DDevice8* device, float weight);
    void EndDraw(IDirect3DDevice8* device);
    void Release();

    bool Loaded() const { return m_Shader != 0; }

    // The key model's buffers (null until loaded).
    const ModelBuffers* KeyBuffers() const { return m_KeyBuffers; }

    uint32_t m_Shader = 0;
    uint32_t m_Software = 0;

private:
    // The three models, the model library's, and the device the shader
    // was made on.
    CModel* m_Key = nullptr;
    CModel* m_Target = nullptr;
    CModel* m_Third = nullptr;
    IDirect3DDevice8* m_Device = nullptr;
    ModelBuffers* m_KeyBuffers = nullptr;
    ModelBuffers* m_TargetBuffers = nullptr;
    ModelBuffers* m_ThirdBuffers = nullptr;
};

// The morph shader's input layout.
extern const uint32_t g_MorphDeclaration[9];
