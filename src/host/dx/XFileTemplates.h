// Templates of the DirectX file format: the record layouts that data objects
// follow. The registry starts out with the standard templates the engine
// reads (frames, transform matrices, meshes with their normals, texture
// coordinates, vertex colours and material lists, materials with texture
// file names, and the skin templates); a file may declare more.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct XGUID {
    uint32_t Data1 = 0;
    uint16_t Data2 = 0;
    uint16_t Data3 = 0;
    uint8_t Data4[8] = {};

    bool operator==(const XGUID& o) const;
};

// Identifiers of the templates that loaders dispatch on.
extern const XGUID TID_D3DRMFrame;
extern const XGUID TID_D3DRMFrameTransformMatrix;
extern const XGUID TID_D3DRMMesh;
extern const XGUID TID_D3DRMMeshNormals;
extern const XGUID TID_D3DRMMeshTextureCoords;
extern const XGUID TID_D3DRMMeshVertexColors;
extern const XGUID TID_D3DRMMeshMaterialList;
extern const XGUID TID_D3DRMMaterial;
extern const XGUID TID_D3DRMTextureFilename;
extern const XGUID DXFILEOBJ_XSkinMeshHeader;
extern const XGUID DXFILEOBJ_SkinWeights;

// Member types; the value is the byte size of the member in object data,
// except for strings, which are stored as a pointer.
enum class XPrimitive : uint8_t {
    None, // the member is another template
    Word,
    Dword,
    Float,
    Double,
    Char,
    UChar,
    SWord,
    SDword,
    String,
};

uint32_t XPrimitiveSize(XPrimitive p);

struct XTemplate;

struct XArrayDim {
    uint32_t constant = 0;  // used when sizeMember is empty
    std::string sizeMember; // an earlier integer member of the same record
};

struct XTemplateMember {
    XPrimitive primitive = XPrimitive::None;
    const XTemplate* type = nullptr; // for XPrimitive::None
    std::string name;
    std::vector<XArrayDim> dims; // empty for a single value
};

struct XTemplate {
    std::string name;
    XGUID guid;
    std::vector<XTemplateMember> members;
    // Closed templates hold no child objects; open and restricted ones may
    // (the restriction list is not enforced).
    bool acceptsChildren = false;
};

class XTemplateRegistry {
public:
    XTemplateRegistry();

    // Looks a template up by name, case-sensitively as the format does.
    const XTemplate* Find(const std::string& name) const;
    // Adds a template; a name that is known already keeps its first
    // definition (the built-in ones cannot be replaced by a file).
    void Add(std::unique_ptr<XTemplate> t);

private:
    std::vector<std::unique_ptr<XTemplate>> m_Templates;
};
