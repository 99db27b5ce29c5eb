/*
 * Defines the identifiers of the standard templates and fills a registry with their record
 * layouts. The constructor describes each template as a short list of strings, and a local
 * function turns that list into an XTemplate and hands it to Add. Member types that are not
 * primitives are resolved through Find while the registry is being filled, so a template must be
 * added before those that contain it. Lookups go by name, and the first template under a name
 * stays.
 */
#include "host/dx/XFileTemplates.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

bool XGUID::operator==(const XGUID& o) const
{
    return Data1 == o.Data1 && Data2 == o.Data2 && Data3 == o.Data3 && std::memcmp(Data4, o.Data4, 8) == 0;
}

namespace {

// Being constexpr, this lets the identifiers below be set up at compile time, so static objects in
// other files can use them in their constructors whatever the initialisation order.
constexpr XGUID MakeGuid(uint32_t a, uint16_t b, uint16_t c, uint8_t d0, uint8_t d1, uint8_t d2, uint8_t d3, uint8_t d4,
                         uint8_t d5, uint8_t d6, uint8_t d7)
{
    XGUID g;
    g.Data1 = a;
    g.Data2 = b;
    g.Data3 = c;
    g.Data4[0] = d0;
    g.Data4[1] = d1;
    g.Data4[2] = d2;
    g.Data4[3] = d3;
    g.Data4[4] = d4;
    g.Data4[5] = d5;
    g.Data4[6] = d6;
    g.Data4[7] = d7;
    return g;
}

// The two families of standard identifiers differ in their first field only.
constexpr XGUID RmGuid(uint32_t a)
{
    return MakeGuid(a, 0x62DA, 0x11CF, 0xAB, 0x39, 0x00, 0x20, 0xAF, 0x71, 0xE4, 0x33);
}
constexpr XGUID RmGuid2(uint32_t a, uint16_t b)
{
    // In this family the second field varies too (0x7686 or 0x7842, for instance), so both must be
    // given. The rest is fixed.
    return MakeGuid(a, b, 0x11CF, 0x8F, 0x52, 0x00, 0x40, 0x33, 0x35, 0x94, 0xA3);
}

const XGUID TID_Header = RmGuid(0x3D82AB43);
const XGUID TID_Vector = RmGuid(0x3D82AB5E);
const XGUID TID_MeshFace = RmGuid(0x3D82AB5F);
const XGUID TID_Coords2d = RmGuid2(0xF6F23F44, 0x7686);
const XGUID TID_Matrix4x4 = RmGuid2(0xF6F23F45, 0x7686);
const XGUID TID_ColorRGBA = RmGuid2(0x35FF44E0, 0x6C7C);
const XGUID TID_ColorRGB = RmGuid2(0xD3E16E81, 0x7835);
const XGUID TID_IndexedColor = RmGuid2(0x1630B820, 0x7842);

// One row of a template description. type is a primitive's keyword or the name of a template added
// earlier, and there is room for one array dimension at most.
struct MemberDef {
    const char* type;
    const char* name;
    const char* dim; // "" single value, a number, or a member name
};

// The match is exact, case included. None is no error here: it tells the caller to look the type
// up among the templates.
XPrimitive PrimitiveByName(const char* type)
{
    static const struct {
        const char* name;
        XPrimitive p;
    } table[] = {
        {"WORD", XPrimitive::Word},     {"DWORD", XPrimitive::Dword},   {"FLOAT", XPrimitive::Float},
        {"DOUBLE", XPrimitive::Double}, {"CHAR", XPrimitive::Char},     {"UCHAR", XPrimitive::UChar},
        {"SWORD", XPrimitive::SWord},   {"SDWORD", XPrimitive::SDword}, {"STRING", XPrimitive::String},
    };
    for (const auto& e : table) {
        if (std::strcmp(e.name, type) == 0) {
            return e.p;
        }
    }
    return XPrimitive::None;
}

} // namespace

// The extern declarations in the header give these constants external linkage. Without them a
// const at namespace scope is private to its file, and other files that use it would not link.
const XGUID TID_D3DRMFrame = RmGuid(0x3D82AB46);
const XGUID TID_D3DRMFrameTransformMatrix = RmGuid2(0xF6F23F41, 0x7686);
const XGUID TID_D3DRMMesh = RmGuid(0x3D82AB44);
const XGUID TID_D3DRMMeshNormals = RmGuid2(0xF6F23F43, 0x7686);
const XGUID TID_D3DRMMeshTextureCoords = RmGuid2(0xF6F23F40, 0x7686);
const XGUID TID_D3DRMMeshVertexColors = RmGuid2(0x1630B821, 0x7842);
const XGUID TID_D3DRMMeshMaterialList = RmGuid2(0xF6F23F42, 0x7686);
const XGUID TID_D3DRMMaterial = RmGuid(0x3D82AB4D);
const XGUID TID_D3DRMTextureFilename = RmGuid2(0xA42790E1, 0x7810);
const XGUID DXFILEOBJ_XSkinMeshHeader =
    MakeGuid(0x3CF169CE, 0xFF7C, 0x44AB, 0x93, 0xC0, 0xF7, 0x8F, 0x62, 0xD1, 0x72, 0xE2);
const XGUID DXFILEOBJ_SkinWeights =
    MakeGuid(0x6F0D123B, 0xBAD2, 0x4167, 0xA0, 0xD0, 0x80, 0x22, 0x4F, 0x25, 0xFA, 0xBB);

// A string counts as a pointer, so its size depends on the platform. None gives 0, because the
// size of a nested template has to come from its own members.
uint32_t XPrimitiveSize(XPrimitive p)
{
    switch (p) {
    case XPrimitive::Char:
    case XPrimitive::UChar:
        return 1;
    case XPrimitive::Word:
    case XPrimitive::SWord:
        return 2;
    case XPrimitive::Dword:
    case XPrimitive::SDword:
    case XPrimitive::Float:
        return 4;
    case XPrimitive::Double:
        return 8;
    case XPrimitive::String:
        return sizeof(const char*);
    case XPrimitive::None:
        break;
    }
    return 0;
}

XTemplateRegistry::XTemplateRegistry()
{
    auto add = [this](const char* name, const XGUID& guid, std::initializer_list<MemberDef> members, bool children) {
        auto t = std::make_unique<XTemplate>();
        t->name = name;
        t->guid = guid;
        t->acceptsChildren = children;
        for (const MemberDef& d : members) {
            XTemplateMember m;
            m.name = d.name;
            m.primitive = PrimitiveByName(d.type);
            if (m.primitive == XPrimitive::None) {
                // Find gives null for a template that is not there yet, and the member would then
                // have neither a primitive nor a type.
                m.type = Find(d.type);
            }
            if (d.dim[0] != 0) {
                XArrayDim dim;
                // A member name cannot start with a digit, so the first character tells a fixed
                // size ("16") from the name of the counting member ("nFaces").
                if (std::isdigit(static_cast<unsigned char>(d.dim[0]))) {
                    dim.constant = static_cast<uint32_t>(std::strtoul(d.dim, nullptr, 10));
                } else {
                    dim.sizeMember = d.dim;
                }
                m.dims.push_back(dim);
            }
            t->members.push_back(std::move(m));
        }
        Add(std::move(t));
    };

    // The order of these calls matters: Vector and MeshFace come before MeshNormals and Mesh, and
    // both colour templates before Material. A new template goes below the ones its members name.
    add("Header", TID_Header, {{"WORD", "major", ""}, {"WORD", "minor", ""}, {"DWORD", "flags", ""}}, false);
    add("Vector", TID_Vector, {{"FLOAT", "x", ""}, {"FLOAT", "y", ""}, {"FLOAT", "z", ""}}, false);
    add("Coords2d", TID_Coords2d, {{"FLOAT", "u", ""}, {"FLOAT", "v", ""}}, false);
    add("Matrix4x4", TID_Matrix4x4, {{"FLOAT", "matrix", "16"}}, false);
    add("ColorRGBA", TID_ColorRGBA,
        {{"FLOAT", "red", ""}, {"FLOAT", "green", ""}, {"FLOAT", "blue", ""}, {"FLOAT", "alpha", ""}}, false);
    add("ColorRGB", TID_ColorRGB, {{"FLOAT", "red", ""}, {"FLOAT", "green", ""}, {"FLOAT", "blue", ""}}, false);
    add("IndexedColor", TID_IndexedColor, {{"DWORD", "index", ""}, {"ColorRGBA", "indexColor", ""}}, false);
    add("TextureFilename", TID_D3DRMTextureFilename, {{"STRING", "filename", ""}}, false);
    add("Material", TID_D3DRMMaterial,
        {{"ColorRGBA", "faceColor", ""},
         {"FLOAT", "power", ""},
         {"ColorRGB", "specularColor", ""},
         {"ColorRGB", "emissiveColor", ""}},
        true);
    // The count precedes the indices it governs: a triangle is stored as 3 and three indices, 16
    // bytes in all, and a quad takes 20. Arrays of MeshFace therefore have no fixed step from one
    // element to the next.
    add("MeshFace", TID_MeshFace,
        {{"DWORD", "nFaceVertexIndices", ""}, {"DWORD", "faceVertexIndices", "nFaceVertexIndices"}}, false);
    add("MeshTextureCoords", TID_D3DRMMeshTextureCoords,
        {{"DWORD", "nTextureCoords", ""}, {"Coords2d", "textureCoords", "nTextureCoords"}}, false);
    add("MeshMaterialList", TID_D3DRMMeshMaterialList,
        {{"DWORD", "nMaterials", ""}, {"DWORD", "nFaceIndexes", ""}, {"DWORD", "faceIndexes", "nFaceIndexes"}}, true);
    add("MeshNormals", TID_D3DRMMeshNormals,
        {{"DWORD", "nNormals", ""},
         {"Vector", "normals", "nNormals"},
         {"DWORD", "nFaceNormals", ""},
         {"MeshFace", "faceNormals", "nFaceNormals"}},
        false);
    add("MeshVertexColors", TID_D3DRMMeshVertexColors,
        {{"DWORD", "nVertexColors", ""}, {"IndexedColor", "vertexColors", "nVertexColors"}}, false);
    add("Mesh", TID_D3DRMMesh,
        {{"DWORD", "nVertices", ""},
         {"Vector", "vertices", "nVertices"},
         {"DWORD", "nFaces", ""},
         {"MeshFace", "faces", "nFaces"}},
        true);
    add("FrameTransformMatrix", TID_D3DRMFrameTransformMatrix, {{"Matrix4x4", "frameMatrix", ""}}, false);
    // A frame has no data of its own. Its matrix, meshes and inner frames are all child objects,
    // so it must accept children.
    add("Frame", TID_D3DRMFrame, {}, true);
    add("XSkinMeshHeader", DXFILEOBJ_XSkinMeshHeader,
        {{"WORD", "nMaxSkinWeightsPerVertex", ""}, {"WORD", "nMaxSkinWeightsPerFace", ""}, {"WORD", "nBones", ""}},
        false);
    // One count governs two arrays: with nWeights at 3, three vertex indices come first, then
    // three weights, then the matrix.
    add("SkinWeights", DXFILEOBJ_SkinWeights,
        {{"STRING", "transformNodeName", ""},
         {"DWORD", "nWeights", ""},
         {"DWORD", "vertexIndices", "nWeights"},
         {"FLOAT", "weights", "nWeights"},
         {"Matrix4x4", "matrixOffset", ""}},
        false);
}

// The result is null for an unknown name. A pointer found here stays good while more templates are
// added, since the vector moves its unique_ptrs and not the templates, and XTemplateMember::type
// relies on that.
const XTemplate* XTemplateRegistry::Find(const std::string& name) const
{
    for (const auto& t : m_Templates) {
        if (t->name == name) {
            return t.get();
        }
    }
    return nullptr;
}

// t must not be null. A template whose name is taken is destroyed on return, so a caller must not
// keep a raw pointer to it but ask Find for the one in force.
void XTemplateRegistry::Add(std::unique_ptr<XTemplate> t)
{
    if (Find(t->name) == nullptr) {
        m_Templates.push_back(std::move(t));
    }
}
