// A small writer of DirectX files for the generator and the tests: a tree of
// data objects whose values follow their template's members in order,
// written in the text form or in the binary form (integers and floats
// gathered into list tokens, each string followed by a semicolon token).
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "ByteWrite.h"

namespace xwrite {

// One member value tagged by its kind: only the field that matches kind is read when writing. The
// kind also picks the punctuation in the text form and the list token in the binary form, so a
// whole number in a float member has to go in through Float, not Int.
struct Value {
    enum Kind { Int, Float, Str } kind = Int;
    uint32_t i = 0;
    double f = 0;
    std::string s;
};

// When reference is set, both writers emit just that name and skip everything else in the node.
// Otherwise all values are written before all children, even if calls to Add came between calls to
// Int, Float or Str.
struct Node {
    std::string type;      // template name
    std::string name;      // object name, may be empty
    std::string reference; // when set, the node is a reference "{ name }"
    std::vector<Value> values;
    std::vector<Node> children;

    // Appends one value and returns the node, so that calls chain; the call order becomes the
    // member order in the file.
    Node& Int(uint32_t v)
    {
        Value x;
        x.kind = Value::Int;
        x.i = v;
        values.push_back(x);
        return *this;
    }
    Node& Float(double v)
    {
        Value x;
        x.kind = Value::Float;
        x.f = v;
        values.push_back(x);
        return *this;
    }
    Node& Str(const std::string& v)
    {
        Value x;
        x.kind = Value::Str;
        x.s = v;
        values.push_back(x);
        return *this;
    }
    Node& Floats(const float* v, size_t n)
    {
        for (size_t k = 0; k < n; ++k) {
            Float(v[k]);
        }
        return *this;
    }
    // The child is taken by value and moved in, so later changes to the caller's node do not reach
    // the tree.
    Node& Add(Node child)
    {
        children.push_back(std::move(child));
        return *this;
    }
};

inline Node Object(const std::string& type, const std::string& name = "")
{
    Node n;
    n.type = type;
    n.name = name;
    return n;
}

inline Node Reference(const std::string& name)
{
    Node n;
    n.reference = name;
    return n;
}

// Frame name { FrameTransformMatrix { 16 floats } }
inline Node Frame(const std::string& name, const float matrix[16])
{
    Node f = Object("Frame", name);
    f.Add(Object("FrameTransformMatrix").Floats(matrix, 16));
    return f;
}

// Appends the face count, then each face as its index count and its indices. Triangles {0,1,2} and
// {0,2,3} give 2, 3,0,1,2, 3,0,2,3.
inline void PutFaces(Node& n, const std::vector<std::vector<uint32_t>>& faces)
{
    n.Int(static_cast<uint32_t>(faces.size()));
    for (const auto& f : faces) {
        n.Int(static_cast<uint32_t>(f.size()));
        for (uint32_t i : f) {
            n.Int(i);
        }
    }
}

// Mesh { nVertices; vertices; nFaces; faces }
inline Node Mesh(const std::string& name, const std::vector<float>& xyz,
                 const std::vector<std::vector<uint32_t>>& faces)
{
    Node m = Object("Mesh", name);
    // The count is derived from the flat array: 12 floats make 4 vertices. The length must be a
    // multiple of 3, since every float is written and a leftover would sit where the face count
    // belongs.
    m.Int(static_cast<uint32_t>(xyz.size() / 3));
    for (float v : xyz) {
        m.Float(v);
    }
    PutFaces(m, faces);
    return m;
}

// Same value layout as Mesh, but the face indices select normals, so several corners can share
// one.
inline Node MeshNormals(const std::vector<float>& xyz, const std::vector<std::vector<uint32_t>>& faces)
{
    Node m = Object("MeshNormals");
    m.Int(static_cast<uint32_t>(xyz.size() / 3));
    for (float v : xyz) {
        m.Float(v);
    }
    PutFaces(m, faces);
    return m;
}

inline Node MeshTextureCoords(const std::vector<float>& uv)
{
    Node m = Object("MeshTextureCoords");
    m.Int(static_cast<uint32_t>(uv.size() / 2));
    for (float v : uv) {
        m.Float(v);
    }
    return m;
}

// One colour (r, g, b, a) per vertex, in vertex order.
inline Node MeshVertexColors(const std::vector<float>& rgba)
{
    Node m = Object("MeshVertexColors");
    m.Int(static_cast<uint32_t>(rgba.size() / 4));
    for (size_t v = 0; v < rgba.size() / 4; ++v) {
        // The vertex index goes before its colour, so two vertices give 2, 0,r,g,b,a, 1,r,g,b,a.
        m.Int(static_cast<uint32_t>(v));
        for (int c = 0; c < 4; ++c) {
            m.Float(rgba[4 * v + c]);
        }
    }
    return m;
}

// Material { faceColor rgba; power; specular rgb; emissive rgb; [TextureFilename] }
inline Node Material(float r, float g, float b, float a, const std::string& texture = "")
{
    Node m = Object("Material");
    // The seven zeros fill power, specular and emissive, which have to be present because values
    // follow the template by position.
    m.Float(r).Float(g).Float(b).Float(a).Float(0.0).Float(0).Float(0).Float(0).Float(0).Float(0).Float(0);
    if (!texture.empty()) {
        m.Add(Object("TextureFilename").Str(texture));
    }
    return m;
}

// Each entry of faceMaterials belongs to the face at the same position and is an index into
// materials, which become child objects in the same order.
inline Node MeshMaterialList(const std::vector<uint32_t>& faceMaterials, std::vector<Node> materials)
{
    Node m = Object("MeshMaterialList");
    m.Int(static_cast<uint32_t>(materials.size()));
    m.Int(static_cast<uint32_t>(faceMaterials.size()));
    for (uint32_t i : faceMaterials) {
        m.Int(i);
    }
    for (auto& c : materials) {
        m.Add(std::move(c));
    }
    return m;
}

inline Node SkinMeshHeader(uint32_t perVertex, uint32_t perFace, uint32_t bones)
{
    return Object("XSkinMeshHeader").Int(perVertex).Int(perFace).Int(bones);
}

// SkinWeights { bone name; n; vertex indices; weights; offset matrix }
inline Node SkinWeights(const std::string& bone, const std::vector<uint32_t>& vertices,
                        const std::vector<float>& weights, const float offset[16])
{
    Node m = Object("SkinWeights");
    m.Str(bone);
    // This single count covers both the indices and the weights, so the two vectors must have
    // equal length; otherwise the offset matrix would start at the wrong position.
    m.Int(static_cast<uint32_t>(vertices.size()));
    for (uint32_t v : vertices) {
        m.Int(v);
    }
    for (float w : weights) {
        m.Float(w);
    }
    m.Floats(offset, 16);
    return m;
}

// ---- text form ------------------------------------------------------------

inline void WriteTextNode(std::string& out, const Node& n, int depth)
{
    std::string pad(2 * depth, ' ');
    if (!n.reference.empty()) {
        out += pad + "{ " + n.reference + " }\n";
        return;
    }
    out += pad + n.type + (n.name.empty() ? "" : " " + n.name) + " {\n" + pad + " ";
    for (const Value& v : n.values) {
        char buf[64];
        if (v.kind == Value::Int) {
            std::snprintf(buf, sizeof buf, "%u;", v.i);
            out += buf;
        } else if (v.kind == Value::Float) {
            // Nine significant digits are enough to restore any finite 32-bit float; a double that
            // needs more is rounded.
            std::snprintf(buf, sizeof buf, "%.9g;", v.f);
            // Floats always show a point so that they read back as floats.
            if (!std::strpbrk(buf, ".eEn")) {
                // The insertion point is just before the semicolon, so "1;" becomes "1.0;".
                // Exponents are left alone, and the "n" in the search set does the same for inf
                // and nan.
                std::string s(buf);
                s.insert(s.size() - 1, ".0");
                out += s;
                continue;
            }
            out += buf;
        } else {
            out += "\"" + v.s + "\";";
        }
    }
    out += "\n";
    for (const Node& c : n.children) {
        WriteTextNode(out, c, depth + 1);
    }
    out += pad + "}\n";
}

inline std::string WriteText(const std::vector<Node>& top)
{
    std::string out = "xof 0302txt 0064\n";
    for (const Node& n : top) {
        WriteTextNode(out, n, 0);
    }
    return out;
}

// ---- binary form ----------------------------------------------------------

inline void PutName(Bytes& b, uint16_t token, const std::string& s)
{
    // Names and strings share this layout: the token, the length in bytes as 32 bits, then the
    // characters.
    PutU16(b, token);
    PutU32(b, static_cast<uint32_t>(s.size()));
    PutString(b, s);
}

constexpr uint16_t TOKEN_NAME = 1, TOKEN_STRING = 2, TOKEN_INTEGER_LIST = 6, TOKEN_FLOAT_LIST = 7, TOKEN_OBRACE = 10,
                   TOKEN_CBRACE = 11, TOKEN_SEMICOLON = 20;

// The doubles flag sets the width of every float in the subtree and has to agree with the size
// given in the file header, as the float list token does not state it.
inline void WriteBinaryNode(Bytes& b, const Node& n, bool doubles)
{
    if (!n.reference.empty()) {
        PutU16(b, TOKEN_OBRACE);
        PutName(b, TOKEN_NAME, n.reference);
        PutU16(b, TOKEN_CBRACE);
        return;
    }
    PutName(b, TOKEN_NAME, n.type);
    if (!n.name.empty()) {
        PutName(b, TOKEN_NAME, n.name);
    }
    PutU16(b, TOKEN_OBRACE);
    size_t i = 0;
    while (i < n.values.size()) {
        Value::Kind kind = n.values[i].kind;
        if (kind == Value::Str) {
            PutName(b, TOKEN_STRING, n.values[i].s);
            PutU16(b, TOKEN_SEMICOLON);
            ++i;
            continue;
        }
        // Finds the end of the run of equal kinds, which holds at least one value, so the outer
        // loop always advances. A mesh of one triangle becomes an integer list of 1, a float list
        // of 9 and an integer list of 5 (1,3,0,1,2).
        size_t end = i;
        while (end < n.values.size() && n.values[end].kind == kind) {
            ++end;
        }
        PutU16(b, kind == Value::Int ? TOKEN_INTEGER_LIST : TOKEN_FLOAT_LIST);
        PutU32(b, static_cast<uint32_t>(end - i));
        for (; i < end; ++i) {
            if (kind == Value::Int) {
                PutU32(b, n.values[i].i);
            } else if (doubles) {
                uint64_t bits;
                std::memcpy(&bits, &n.values[i].f, 8);
                // The low half goes first, then the high half.
                PutU32(b, static_cast<uint32_t>(bits));
                PutU32(b, static_cast<uint32_t>(bits >> 32));
            } else {
                float f = static_cast<float>(n.values[i].f);
                uint32_t bits;
                std::memcpy(&bits, &f, 4);
                PutU32(b, bits);
            }
        }
    }
    for (const Node& c : n.children) {
        WriteBinaryNode(b, c, doubles);
    }
    // Closing after the children is what nests them inside this object.
    PutU16(b, TOKEN_CBRACE);
}

// doubles: floats of 64 bits ("0064"), else 32 bits ("0032").
inline Bytes WriteBinary(const std::vector<Node>& top, bool doubles = true)
{
    const char* header = doubles ? "xof 0302bin 0064" : "xof 0302bin 0032";
    // Copies exactly the 16 header characters, leaving out the string's terminating zero; tokens
    // start right after them.
    Bytes b(header, header + 16);
    for (const Node& n : top) {
        WriteBinaryNode(b, n, doubles);
    }
    return b;
}

} // namespace xwrite
