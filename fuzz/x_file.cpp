// DirectX files: the token reader, the template and object parser, and the
// skinned-mesh reader over every Mesh object found, skinned once.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "FuzzDevice.h"
#include "host/dx/D3DXSkinMesh.h"
#include "host/dx/DirectXFile.h"
#include "host/gfx/D3D8.h"

namespace {

// Handles one data object, then calls itself for each child, so meshes nested inside other objects
// are reached depth first. The caller keeps its reference and releases it after the call.
void Walk(IDirectXFileData* data, int depth)
{
    const XGUID* type = nullptr;
    data->GetType(&type);
    uint32_t size = 0;
    void* bytes = nullptr;
    data->GetData(nullptr, &size, &bytes);
    // Only Mesh objects go to the skin reader, and only with a device, since the reader is handed
    // that device.
    if (*type == TID_D3DRMMesh && FuzzDevice()) {
        ID3DXSkinMesh* skin = nullptr;
        ID3DXBuffer *adjacency = nullptr, *materials = nullptr, *names = nullptr, *offsets = nullptr;
        uint32_t count = 0;
        if (SUCCEEDED(D3DXLoadSkinMeshFromXof(data, 0x220, FuzzDevice(), &adjacency, &materials, &count, &names,
                                              &offsets, &skin))) {
            ID3DXMesh* mesh = nullptr;
            if (SUCCEEDED(skin->GenerateSkinnedMesh(0x110, 0.1f, nullptr, &mesh))) {
                std::vector<D3DMATRIX> bones(skin->GetNumBones());
                // Each bone gets the identity matrix, zeroes with ones on the diagonal, so
                // skinning runs without a motion file.
                for (auto& m : bones) {
                    m = D3DMATRIX{};
                    m._11 = m._22 = m._33 = m._44 = 1.0f;
                }
                skin->UpdateSkinnedMesh(bones.data(), static_cast<uint32_t>(bones.size()), nullptr, mesh);
                mesh->Release();
            }
            skin->Release();
            adjacency->Release();
            materials->Release();
            names->Release();
            offsets->Release();
        }
    }
    IDirectXFileObject* child = nullptr;
    while (SUCCEEDED(data->GetNextObject(&child))) {
        IDirectXFileData* childData = nullptr;
        // A child that is no data object, such as a reference, fails this query and is only
        // released.
        if (SUCCEEDED(child->QueryData(&childData))) {
            Walk(childData, depth + 1);
            childData->Release();
        }
        child->Release();
    }
}

} // namespace

FUZZ_WITH_DEVICE

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    IDirectXFile* file = nullptr;
    DirectXFileCreate(&file);
    // Holds a pointer to the fuzzer's bytes, not a copy of them.
    DXFILELOADMEMORY mem{data, static_cast<uint32_t>(size)};
    IDirectXFileEnumObject* objects = nullptr;
    // Bytes refused here yield no enumerator, which leaves only the file object to release.
    if (SUCCEEDED(file->CreateEnumObject(&mem, DXFILELOAD_FROMMEMORY, &objects))) {
        IDirectXFileData* object = nullptr;
        while (SUCCEEDED(objects->GetNextDataObject(&object))) {
            Walk(object, 0);
            object->Release();
        }
        objects->Release();
    }
    file->Release();
    return 0;
}
