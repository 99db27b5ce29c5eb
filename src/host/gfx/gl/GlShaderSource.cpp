/*
 * Writes GLSL text from a key of render states: a branch on the key here decides which statements
 * the shader contains, so the shader itself tests few states at run time. GlFixedVertexSource
 * turns a vertex into clip position, colours, fog values and two coordinate sets; GlFragmentSource
 * runs these through up to two texture stages, then specular, alpha test and fog. The two texts
 * meet in the varyings, so the keys of a pair must agree on screenLinear and on whether fogOnce is
 * set. Arg, Op, FogFactor and Fmt return pieces of GLSL, not values.
 */
#include "host/gfx/gl/GlShaderSource.h"

// GCC 12 warns falsely about string concatenation with literals (-Wrestrict).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wrestrict"
#endif

#include <cstdio>

#include "host/gfx/D3D8Types.h"

// The varyings from the vertex stage to the fragment stage, declared alike
// in both ("out" or "in"). At one depth throughout, interpolating linearly
// on the screen gives what the perspective-correct interpolation gives, for
// less work per pixel.
static std::string Varyings(const char* direction, bool screenLinear)
{
    const std::string d = std::string(screenLinear ? "noperspective " : "") + direction;
    std::string s;
    for (const char* v : {" vec4 vDiffuse;\n", " vec4 vSpecular;\n", " vec4 vTex0;\n", " vec4 vTex1;\n",
                          " float vFog;\n", " float vDepth;\n"}) {
        s += d + v;
    }
    return s;
}

std::string GlVertexCommon(bool screenLinear)
{
    std::string s = "\nuniform vec4 uViewport; // x, y, width, height in pixels\nuniform vec4 uClipPlanes[6];\n";
    s += Varyings("out", screenLinear);
    // Half a pixel is 1 / width in normalised coordinates, as the whole viewport spans 2. It is
    // scaled by w here so that it survives GL's divide: a vertex at x = 10 lands on 10.5, the
    // centre of GL's pixel 10. The shift in y is added after the flip, so it too points towards
    // higher pixel rows.
    s += R"(vec4 ToGl(vec4 p)
{
    vec4 q = p;
    q.y = -p.y;
    q.z = 2.0 * p.z - p.w;
    q.x += p.w / uViewport.z;
    q.y += p.w / uViewport.w;
    return q;
}
)";
    return s;
}

// The pixel fog's factor (GlFragmentKey::fog 2 to 4) at a depth: one
// formula for both stages, so that a factor worked out per vertex is the one
// the pixels would have worked out.
static std::string FogFactor(uint8_t fog, const char* depth)
{
    // The depth is the name of a GLSL variable, pasted into the formula. The factor is the share
    // of the pixel's own colour that remains: with linear fog from 10 to 20, depth 15 gives (20 -
    // 15) / (20 - 10) = 0.5, and depths up to 10 give 1.
    const std::string d = depth;
    switch (fog) {
    case 2:
        return "clamp(exp(-uFogParams.z * " + d + "), 0.0, 1.0)";
    case 3:
        return "clamp(exp(-(uFogParams.z * " + d + ") * (uFogParams.z * " + d + ")), 0.0, 1.0)";
    default:
        return "clamp((uFogParams.y - " + d + ") / (uFogParams.y - uFogParams.x), 0.0, 1.0)";
    }
}

// A format with one %d ignores b. Text beyond 511 characters would be cut off, so this is for
// short pieces only.
static std::string Fmt(const char* format, int a, int b = 0)
{
    char buf[512];
    std::snprintf(buf, sizeof buf, format, a, b);
    return buf;
}

std::string GlFixedVertexSource(const GlVertexKey& k)
{
    std::string s = "#version 330 core\n";
    s += GlVertexCommon(k.screenLinear != 0);
    s += R"(
layout(location = 0) in vec4 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aDiffuse;
layout(location = 3) in vec4 aSpecular;
layout(location = 4) in vec4 aWeights;
layout(location = 5) in vec4 aIndices;
layout(location = 6) in vec4 aTex[8];
uniform mat4 uWorld[64];
uniform mat4 uView;
uniform mat4 uProj;
uniform mat3 uNormalMatrix;
uniform mat4 uTexMatrix[2];
uniform int uLightCount;
uniform vec3 uLightDir[8];
uniform vec4 uLightDiffuse[8];
uniform vec4 uLightSpecular[8];
uniform vec4 uLightAmbient[8];
uniform vec4 uMatDiffuse;
uniform vec4 uMatAmbient;
uniform vec4 uMatSpecular;
uniform vec4 uMatEmissive;
uniform float uMatPower;
uniform vec4 uAmbient;
uniform vec3 uFogParams; // start, end, density
)";
    if (k.fogOnce) s += "flat out float vFogOnce;\n";
    s += R"(void main()
{
)";
    // A pre-transformed vertex holds pixels and a reciprocal w. The pixels are taken back to
    // normalised coordinates (x = 320 in a viewport 640 wide from 0 gives 0) and multiplied by w,
    // which GL's divide undoes. A reciprocal of 0 counts as w = 1 to avoid dividing by zero. The
    // camera position and normal are stand-alone constants in x and y, there for the texture
    // generation below, which names them in both branches.
    if (k.transformed) {
        s += R"(
    float w = aPosition.w != 0.0 ? 1.0 / aPosition.w : 1.0;
    vec2 ndc = vec2((aPosition.x - uViewport.x) / uViewport.z * 2.0 - 1.0,
                    1.0 - (aPosition.y - uViewport.y) / uViewport.w * 2.0);
    vec4 clip = vec4(ndc * w, aPosition.z * w, w);
    vec3 camPos = vec3(0.0, 0.0, w);
    vec3 camNormal = vec3(0.0, 0.0, -1.0);
    vec4 worldPos = vec4(aPosition.xyz, 1.0);
)";
    } else {
        s += "    vec4 p = vec4(aPosition.xyz, 1.0);\n    vec3 n = aNormal;\n";
        // Without blending uNormalMatrix takes the normal straight to camera space; with blending
        // the normal goes through the same weighted world matrices as the position and then
        // through the view.
        if (k.blendMatrices == 0) {
            s += "    vec4 worldPos = uWorld[0] * p;\n    vec3 camNormal = uNormalMatrix * n;\n";
        } else {
            s += "    float weights[4] = float[4](aWeights.x, aWeights.y, aWeights.z, 0.0);\n";
            s += "    float last = 1.0;\n    vec4 worldPos = vec4(0.0);\n    vec3 worldNormal = vec3(0.0);\n";
            // One matrix more than there are weights: the last one gets what the weights leave of
            // 1. With blendMatrices 2 and weights 0.5 and 0.3, the third matrix counts 0.2. Each
            // step is a GLSL block of its own, so that m and w can be declared again.
            for (int i = 0; i <= k.blendMatrices; ++i) {
                std::string m = k.indexed ? Fmt("uWorld[int(aIndices[%d])]", i) : Fmt("uWorld[%d]", i);
                std::string w = i < k.blendMatrices ? Fmt("weights[%d]", i) : "last";
                s += "    { mat4 m = " + m + "; float w = " + w + ";\n";
                if (i < k.blendMatrices) s += "      last -= w;\n";
                s += "      worldPos += w * (m * p); worldNormal += w * (mat3(m) * n); }\n";
            }
            s += "    vec3 camNormal = mat3(uView) * worldNormal;\n";
        }
        s += "    vec3 camPos = (uView * worldPos).xyz;\n";
        s += "    vec4 clip = uProj * vec4(camPos, 1.0);\n";
        if (k.normalize) s += "    camNormal = normalize(camNormal);\n";
    }
    // Colours: the vertex's, then lighting with the material sources.
    s += k.hasDiffuse ? "    vec4 vertexDiffuse = aDiffuse;\n" : "    vec4 vertexDiffuse = vec4(1.0);\n";
    s += k.hasSpecular ? "    vec4 vertexSpecular = aSpecular;\n" : "    vec4 vertexSpecular = vec4(0.0);\n";
    if (k.lighting && !k.transformed) {
        // A vertex colour replaces the material's only if colorVertex is on, the source names it
        // and the vertex has it; otherwise the material's uniform is used.
        auto source = [&](int which, const char* material) {
            int src = k.materialSource[which];
            if (k.colorVertex && src == D3DMCS_COLOR1 && k.hasDiffuse) return std::string("aDiffuse");
            if (k.colorVertex && src == D3DMCS_COLOR2 && k.hasSpecular) return std::string("aSpecular");
            return std::string(material);
        };
        s += "    vec4 mDiffuse = " + source(0, "uMatDiffuse") + ";\n";
        s += "    vec4 mSpecular = " + source(1, "uMatSpecular") + ";\n";
        s += "    vec4 mAmbient = " + source(2, "uMatAmbient") + ";\n";
        s += "    vec4 mEmissive = " + source(3, "uMatEmissive") + ";\n";
        s += R"(
    vec3 ambient = uAmbient.rgb;
    vec3 diffuse = vec3(0.0);
    vec3 specular = vec3(0.0);
    vec3 toEye = )";
        // Without a local viewer one direction serves every vertex: towards the eye of a camera
        // that looks along +z.
        s += k.localViewer ? "-normalize(camPos);\n" : "vec3(0.0, 0.0, -1.0);\n";
        s += R"(
    for (int i = 0; i < uLightCount; ++i) {
        ambient += uLightAmbient[i].rgb;
        float nl = dot(camNormal, uLightDir[i]);
        if (nl > 0.0) {
            diffuse += uLightDiffuse[i].rgb * nl;
)";
        // This lands inside the shader's nl > 0 test, so a light behind the surface adds no
        // highlight. Power 0 is handled apart because GLSL leaves pow(0, 0) undefined.
        if (k.specularEnable) {
            s += R"(
            vec3 h = normalize(toEye + uLightDir[i]);
            float nh = max(dot(camNormal, h), 0.0);
            specular += uLightSpecular[i].rgb * (uMatPower > 0.0 ? pow(nh, uMatPower) : 1.0);
)";
        }
        // Light changes only the rgb: the diffuse alpha comes straight from its source, and the
        // specular alpha stays the vertex's, 0 if it has none.
        s += R"(
        }
    }
    vDiffuse = clamp(vec4(mEmissive.rgb + mAmbient.rgb * ambient + mDiffuse.rgb * diffuse, mDiffuse.a), 0.0, 1.0);
    vSpecular = clamp(vec4(mSpecular.rgb * specular, vertexSpecular.a), 0.0, 1.0);
)";
    } else {
        s += "    vDiffuse = vertexDiffuse;\n    vSpecular = vertexSpecular;\n";
    }
    // Fog factor per vertex.
    s += k.fogFromZ ? "    vDepth = clip.z / clip.w;\n" : "    vDepth = clip.w;\n";
    if (k.fogFromVertex) {
        // With no fog mode, or no camera space to measure in, the factor is the vertex's specular
        // alpha, read from the attribute itself; a vertex without one stays unfogged at 1.
        if (k.fogVertexMode == 0 || k.transformed) {
            s += k.hasSpecular ? "    vFog = aSpecular.a;\n" : "    vFog = 1.0;\n";
        } else {
            // Range fog measures the distance from the eye, plain fog only the depth: a camera
            // position of (3, 0, 4) gives 5 or 4.
            s += k.rangeFog ? "    float d = length(camPos);\n" : "    float d = abs(camPos.z);\n";
            if (k.fogVertexMode == D3DFOG_LINEAR)
                s += "    vFog = clamp((uFogParams.y - d) / (uFogParams.y - uFogParams.x), 0.0, 1.0);\n";
            if (k.fogVertexMode == D3DFOG_EXP) s += "    vFog = clamp(exp(-uFogParams.z * d), 0.0, 1.0);\n";
            if (k.fogVertexMode == D3DFOG_EXP2)
                s += "    vFog = clamp(exp(-(uFogParams.z * d) * (uFogParams.z * d)), 0.0, 1.0);\n";
        }
    } else {
        s += "    vFog = 1.0;\n";
    }
    // In this key fogOnce is the fog's number, 2 to 4, and not just a flag, since it selects the
    // formula. The output is flat, so a triangle takes one vertex's factor; this holds only while
    // the whole draw has one depth.
    if (k.fogOnce) {
        s += "    vFogOnce = " + FogFactor(k.fogOnce, "vDepth") + ";\n";
    }
    // Texture coordinates of stages 0 and 1.
    for (int stage = 0; stage < 2; ++stage) {
        std::string out = stage == 0 ? "vTex0" : "vTex1";
        std::string tc;
        switch (k.texGen[stage]) {
        case 1:
            tc = "vec4(camNormal, 1.0)";
            break;
        case 2:
            tc = "vec4(camPos, 1.0)";
            break;
        case 3:
            tc = "vec4(reflect(normalize(camPos), normalize(camNormal)), 1.0)";
            break;
        // The coordinates' count decides how they are filled up. For a pair, the 1 in third place
        // makes the matrix's third column an offset: (u, v, 1, 0) becomes u and v times the first
        // two columns plus the third. A missing set reads as the origin.
        default:
            if (k.texSize[stage] == 0) {
                tc = "vec4(0.0, 0.0, 0.0, 1.0)";
            } else if (k.texSize[stage] == 1) {
                tc = Fmt("vec4(aTex[%d].x, 1.0, 0.0, 0.0)", k.texIndex[stage]);
            } else if (k.texSize[stage] == 2) {
                // A pair of coordinates meets a texture matrix as (u, v, 1, 0).
                tc = Fmt("vec4(aTex[%d].xy, 1.0, 0.0)", k.texIndex[stage]);
            } else {
                tc = Fmt("aTex[%d]", k.texIndex[stage]);
            }
        }
        // Only zero or not matters here; the count itself does not change the text.
        if (k.texTransform[stage]) {
            s += "    " + out + " = uTexMatrix[" + std::to_string(stage) + "] * " + tc + ";\n";
        } else {
            s += "    " + out + " = " + tc + ";\n";
        }
    }
    for (int i = 0; i < 6; ++i) {
        // The planes are tested against the world position. A mask of 5 writes distances 0 and 2;
        // GL leaves a distance that is enabled but not written undefined, so the mask must cover
        // the enabled ones.
        if (k.clipMask & (1 << i)) s += Fmt("    gl_ClipDistance[%d] = dot(uClipPlanes[%d], worldPos);\n", i, i);
    }
    s += "    gl_Position = ToGl(clip);\n}\n";
    return s;
}

// Returns the GLSL variable that holds the argument; the caller appends .rgb or .a. tex0 and tex1
// are each declared inside their own stage's block, so a stage can name only its own texture.
static std::string Arg(int arg, int stage)
{
    switch (arg) {
    case D3DTA_DIFFUSE:
        return "diffuse";
    case D3DTA_CURRENT:
        return "cur";
    case D3DTA_TEXTURE:
        return stage == 0 ? "tex0" : "tex1";
    case D3DTA_TFACTOR:
        return "uTFactor";
    case D3DTA_SPECULAR:
        return "vSpecular";
    default:
        return "cur";
    }
}

// The operands come with their .rgb or .a, so one text serves colour and alpha. Sums and products
// are bracketed to stay whole inside a larger expression; an operation not listed passes the first
// argument through.
static std::string Op(int op, const std::string& a, const std::string& b)
{
    switch (op) {
    case D3DTOP_SELECTARG1:
        return a;
    case D3DTOP_SELECTARG2:
        return b;
    case D3DTOP_MODULATE:
        return "(" + a + " * " + b + ")";
    case D3DTOP_MODULATE2X:
        return "(2.0 * " + a + " * " + b + ")";
    case D3DTOP_MODULATE4X:
        return "(4.0 * " + a + " * " + b + ")";
    case D3DTOP_ADD:
        return "(" + a + " + " + b + ")";
    default:
        return a;
    }
}

// A screen grid's fragment finds its cell of the lattice and the strip's
// triangle in it, and interpolates that triangle's three vertices' values
// by the pixel centre's barycentric weights. Each vertex is a texel: u and
// v as float bits, then the diffuse colour (ARGB). The strip's triangles
// cut each cell from its upper left to its lower right vertex.
static const char* const kScreenGrid = R"(uniform usampler2D uGridData;
uniform vec4 uGrid;      // x, y of the first vertex, column and row spacing, in pixels
uniform vec4 uGridCells; // cells across and down
vec4 GridDiffuse(uvec4 t)
{
    return vec4(uvec4(t.z >> 16, t.z >> 8, t.z, t.z >> 24) & 255u) / 255.0;
}
void GridValues(out vec4 diffuse, out vec2 tex)
{
    vec2 p = (gl_FragCoord.xy - 0.5 - uGrid.xy) / uGrid.zw;
    vec2 cell = clamp(floor(p), vec2(0.0), uGridCells.xy - 1.0);
    vec2 f = p - cell;
    ivec2 at = ivec2(cell);
    bool lower = f.y >= f.x;
    uvec4 a = texelFetch(uGridData, at, 0);
    uvec4 m = texelFetch(uGridData, at + (lower ? ivec2(0, 1) : ivec2(1, 0)), 0);
    uvec4 b = texelFetch(uGridData, at + ivec2(1, 1), 0);
    float wm = lower ? f.y - f.x : f.x - f.y;
    float wb = lower ? f.x : f.y;
    float wa = 1.0 - wm - wb;
    tex = wa * uintBitsToFloat(a.xy) + wm * uintBitsToFloat(m.xy) + wb * uintBitsToFloat(b.xy);
    diffuse = wa * GridDiffuse(a) + wm * GridDiffuse(m) + wb * GridDiffuse(b);
}
)";

std::string GlFragmentSource(const GlFragmentKey& k)
{
    std::string s = "#version 330 core\n" + Varyings("in", k.screenLinear != 0);
    s += R"(uniform sampler2D uTex0;
uniform sampler2D uTex1;
uniform vec4 uTFactor;
uniform float uAlphaRef;
uniform vec3 uFogColor;
uniform vec3 uFogParams; // start, end, density
out vec4 fragColor;
)";
    if (k.fogOnce) s += "flat in float vFogOnce;\n";
    // GridValues takes 0.5 off gl_FragCoord to undo the half pixel of ToGl. At p = (2.25, 1.75)
    // the cell is (2, 1) and f = (0.25, 0.75), the lower triangle; the weights are 0.25 for (2,
    // 1), 0.5 for (2, 2) and 0.25 for (3, 2), which average to p again. The clamp puts a pixel on
    // the far edge into the last cell, as there are no vertices beyond it.
    if (k.screenGrid) s += kScreenGrid;
    s += R"(void main()
{
)";
    s += k.screenGrid ? "    vec4 diffuse;\n    vec2 gridTex;\n    GridValues(diffuse, gridTex);\n"
                      : "    vec4 diffuse = vDiffuse;\n";
    // Starting from the diffuse makes D3DTA_CURRENT in stage 0 mean the diffuse colour.
    s += "    vec4 cur = diffuse;\n";
    for (int stage = 0; stage < 2; ++stage) {
        const auto& st = k.stages[stage];
        // The first disabled stage ends the chain, so stage 1 has no effect once stage 0 is off.
        if (st.colorOp == D3DTOP_DISABLE || st.colorOp == 0) break;
        std::string tex = stage == 0 ? "tex0" : "tex1";
        s += "    {\n";
        if (st.hasTexture) {
            const std::string coordinates =
                k.screenGrid && stage == 0 ? std::string("gridTex") : "vTex" + std::to_string(stage) + ".xy";
            s += "    vec4 " + tex + " = texture(uTex" + std::to_string(stage) + ", " + coordinates + ");\n";
        } else {
            // White leaves the other argument of a modulate unchanged.
            s += "    vec4 " + tex + " = vec4(1.0);\n";
        }
        std::string color = Op(st.colorOp, Arg(st.colorArg1, stage) + ".rgb", Arg(st.colorArg2, stage) + ".rgb");
        std::string alpha = st.alphaOp == D3DTOP_DISABLE || st.alphaOp == 0
                                ? std::string("cur.a")
                                : Op(st.alphaOp, Arg(st.alphaArg1, stage) + ".a", Arg(st.alphaArg2, stage) + ".a");
        // Clamping after each stage keeps overbright results from reaching the next: 2 × 0.8 × 0.9
        // = 1.44 goes on as 1. Colour and alpha are built in one expression, so both read cur as
        // it was before the stage.
        s += "    cur = clamp(vec4(" + color + ", " + alpha + "), 0.0, 1.0);\n    }\n";
    }
    if (k.specularAdd) s += "    cur.rgb = clamp(cur.rgb + vSpecular.rgb, 0.0, 1.0);\n";
    if (k.alphaFunc) {
        // Indexed by alphaFunc, which must be 8 at most; 0 does not get here.
        static const char* kCompare[] = {"", "false", "a < r", "a == r", "a <= r", "a > r", "a != r", "a >= r", "true"};
        // Alpha is rounded to a whole number from 0 to 255 so that the equality tests work;
        // uAlphaRef must be on that scale too. An alpha of 0.5 becomes floor(128.0) = 128.
        s += "    float a = floor(cur.a * 255.0 + 0.5);\n    float r = uAlphaRef;\n";
        s += std::string("    if (!(") + kCompare[k.alphaFunc] + ")) discard;\n";
    }
    // The vertex factor goes first, so fogOnce matters only to the pixel fogs.
    if (k.fog == 1) {
        s += "    float f = clamp(vFog, 0.0, 1.0);\n";
    } else if (k.fog && k.fogOnce) {
        s += "    float f = vFogOnce;\n";
    } else if (k.fog) {
        s += "    float f = " + FogFactor(k.fog, "vDepth") + ";\n";
    }
    // Fog comes last and leaves alpha alone; f = 1 keeps the colour, f = 0 gives the fog's.
    if (k.fog) s += "    cur.rgb = mix(uFogColor, cur.rgb, f);\n";
    s += "    fragColor = cur;\n}\n";
    return s;
}
