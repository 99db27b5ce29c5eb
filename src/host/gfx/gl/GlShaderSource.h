// GLSL sources of the device's one shader family: the fixed-function vertex
// stage and the texture-stage fragment stage, each written from a key of the
// states that change the code. Vertex shaders 1.1 get their vertex stage
// from VsGlslTranslator and share the fragment stage.
#pragma once

#include <compare>
#include <cstdint>
#include <string>

// Attribute locations of the fixed-function vertex stage.
enum GlAttribute : uint32_t {
    GLATTR_POSITION = 0,
    GLATTR_NORMAL = 1,
    GLATTR_DIFFUSE = 2,
    GLATTR_SPECULAR = 3,
    GLATTR_WEIGHTS = 4,
    GLATTR_INDICES = 5,
    GLATTR_TEX0 = 6, // to 13
};

constexpr uint32_t kGlPaletteSize = 64; // world matrices of the indexed blend

struct GlVertexKey {
    uint8_t transformed = 0;
    uint8_t hasNormal = 0;
    uint8_t hasDiffuse = 0;
    uint8_t hasSpecular = 0;
    uint8_t lighting = 0;
    uint8_t specularEnable = 0;
    uint8_t normalize = 0;
    uint8_t localViewer = 0;
    uint8_t colorVertex = 0;
    uint8_t materialSource[4] = {}; // diffuse, specular, ambient, emissive
    uint8_t blendMatrices = 0;      // vertex blend: 0 none, else weights used (1..3)
    uint8_t indexed = 0;
    uint8_t vertexWeights = 0; // float weights in the vertex
    uint8_t fogVertexMode = 0; // 0 none (specular alpha), 1..3
    uint8_t fogFromVertex = 0; // vertex fog is in use at all
    uint8_t rangeFog = 0;
    uint8_t texGen[2] = {}; // texture coordinate generation of stages 0 and 1 (0..3)
    uint8_t texIndex[2] = {};
    uint8_t texTransform[2] = {}; // D3DTTFF count, 0 off
    uint8_t texSize[2] = {};      // floats in the coordinate set each stage reads (0: set missing)
    uint8_t clipMask = 0;
    uint8_t fogFromZ = 0;     // an affine projection: per-pixel fog reads depth z, not w
    uint8_t fogOnce = 0;      // a pixel fog (GlFragmentKey::fog 2..4) worked out per vertex: the draw is at depth 1
    uint8_t screenLinear = 0; // pre-transformed at depth 1 throughout: the varyings interpolate linearly on the screen

    auto operator<=>(const GlVertexKey&) const = default;
};

struct GlFragmentKey {
    struct Stage {
        uint8_t colorOp = 0, colorArg1 = 0, colorArg2 = 0, alphaOp = 0, alphaArg1 = 0, alphaArg2 = 0;
        uint8_t hasTexture = 0;
        auto operator<=>(const Stage&) const = default;
    } stages[2];
    uint8_t alphaFunc = 0;    // 0: no alpha test
    uint8_t fog = 0;          // 0 off, 1 vertex factor, 2 exp, 3 exp2, 4 linear (per pixel)
    uint8_t fogOnce = 0;      // a pixel fog's factor comes unchanged from the vertex stage (GlVertexKey::fogOnce)
    uint8_t screenLinear = 0; // the varyings interpolate as GlVertexKey::screenLinear says
    uint8_t specularAdd = 0;
    uint8_t screenGrid = 0; // the diffuse and stage 0's coordinates come from a screen grid's vertices (GlScreenGrid)

    auto operator<=>(const GlFragmentKey&) const = default;
};

std::string GlFixedVertexSource(const GlVertexKey& key);
std::string GlFragmentSource(const GlFragmentKey& key);

// The declarations every vertex stage starts with (the varyings, noperspective
// when screenLinear) and its last step: Direct3D clip space to GL's (y
// flipped, depth 0..1 onto -1..1, Direct3D's pixel centres).
std::string GlVertexCommon(bool screenLinear);
