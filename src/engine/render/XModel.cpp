/*
 * Loads a skinned model into a flat list of frames, poses it from motion keys and draws it.
 * Loading reads the frames and mesh parts, then any motion tracks, and last ties each bone to the
 * matrices of the frame it names. Per picture, Animate fills each frame's m_Animated and
 * m_Combined from m_KeyTime, BlendPoses may mix in a second motion, UpdateSkin writes the vertices
 * of the draw meshes, and a draw call shows them. BuildMotionIndex has to run before Animate can
 * use any keys. The order of the frame list matters throughout, because a parent must be composed
 * before its children.
 */
#include "engine/render/XModel.h"

#include <strings.h>

#include <cstdio>
#include <cstring>

#include "engine/platform/LzFile.h"
#include "engine/render/ImageReader.h"

namespace {

// Records are copied straight into MotionKey, so this must equal its size: 4 bytes of time plus 16
// floats of 4 bytes.
constexpr uint32_t MOTION_KEY_BYTES = 68;

// Callers pass the list size after adding the new item, so numbering starts at 1 and counts named
// items too: an unnamed third frame becomes "NoName_003".
std::string NoName(size_t position)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "NoName_%03ld", static_cast<long>(position));
    return buf;
}

std::string ObjectName(IDirectXFileData* data)
{
    uint32_t len = 0;
    // The first call only asks for the length, which includes the closing NUL; 1 or less therefore
    // means no name.
    data->GetName(nullptr, &len);
    if (len <= 1) {
        return std::string();
    }
    std::string name(len, '\0');
    data->GetName(name.data(), &len);
    name.resize(len - 1);
    return name;
}

// out = (1 - f) a + f b, element by element.
void BlendMatrices(D3DXMATRIX* out, const D3DXMATRIX& a, const D3DXMATRIX& b, float f)
{
    // The result is not a true rotation in general: halfway between the identity and a half turn
    // about y, the x and z axes shrink to zero. Each element is read before it is written, so out
    // may be the same matrix as a or b, as BlendPoses needs.
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            out->m[r][c] = (1.0f - f) * a.m[r][c] + f * b.m[r][c];
        }
    }
}

} // namespace

// The textures are not released here because a texture library owns them. m_BoneOffsetMatrices is
// not freed either, since it only points at matrices held elsewhere, for a loaded part in
// m_BoneOffsets.
CXMeshPart::~CXMeshPart()
{
    SafeRelease(m_SkinMesh);
    SafeRelease(m_DrawMesh);
    SafeRelease(m_SourceMesh);
    SafeRelease(m_BoneNames);
    SafeRelease(m_BoneOffsets);
}

CXFrame::CXFrame()
{
    D3DXMatrixIdentity(&m_Local);
    D3DXMatrixIdentity(&m_Combined);
    D3DXMatrixIdentity(&m_Animated);
}

CXFrame::~CXFrame()
{
    for (CXMeshPart* p : m_Parts) {
        delete p;
    }
}

CXModel::CXModel() = default;

CXModel::~CXModel() { FreeFrames(); }

// Parts hold plain pointers to textures, so the frames go first and the model's own library after
// them. Textures taken from a library passed in by the caller stay with that library.
void CXModel::FreeFrames()
{
    for (CXFrame* f : m_Frames) {
        delete f;
    }
    m_Frames.clear();
    m_OwnTextures.ReleaseAll();
}

int CXModel::Load(IDirect3DDevice8* device, const char* fileName, CTextureLibrary* textures)
{
    return LoadFile(device, fileName, nullptr, textures);
}

int CXModel::LoadWithMotion(IDirect3DDevice8* device, const char* fileName, const char* motionFile,
                            CTextureLibrary* textures)
{
    return LoadFile(device, fileName, motionFile, textures);
}

int CXModel::LoadFile(IDirect3DDevice8* device, const char* fileName, const char* motionFile, CTextureLibrary* textures)
{
    m_Device = device;
    m_Textures = textures;
    // Set before the file is read, because ReadDataObject picks the mesh variant from it.
    m_MotionFlag = motionFile != nullptr ? 1 : 0;
    m_CapMaterialIndex = 0;
    if (device == nullptr || fileName == nullptr) {
        return 0;
    }

    uint8_t* block = nullptr;
    uint8_t* data = nullptr;
    uint32_t size = 0;
    if (!LzLoadFile(fileName, &block, &data, &size)) {
        return 0;
    }
    int ok = ReadXFile(data, size);
    // The block can go now, because the frames and meshes hold their own data and nothing reads
    // the expanded file any more.
    delete[] block;

    if (ok && motionFile != nullptr) {
        ok = ReadMotionFile(motionFile);
    }
    if (ok) {
        // Linking waits until the whole file is read, since a bone may name a frame that comes
        // after its mesh.
        ok = LinkBones();
    }
    m_KeyTime = 0;
    return ok;
}

int CXModel::ReadXFile(const uint8_t* data, uint32_t size)
{
    // The standard templates are built into the reader.
    IDirectXFile* file = nullptr;
    if (FAILED(DirectXFileCreate(&file))) {
        return 0;
    }
    DXFILELOADMEMORY memory;
    memory.lpMemory = data;
    memory.dSize = size;
    IDirectXFileEnumObject* objects = nullptr;
    int ok = SUCCEEDED(file->CreateEnumObject(&memory, DXFILELOAD_FROMMEMORY, &objects)) ? 1 : 0;
    if (ok) {
        IDirectXFileData* object = nullptr;
        while (ok && SUCCEEDED(objects->GetNextDataObject(&object))) {
            ok = ReadDataObject(object, nullptr);
            object->Release();
        }
        objects->Release();
    }
    file->Release();
    return ok;
}

// Dispatches one object by its type and returns 0 only for broken content. Types that aren't
// handled here count as success, so extra data in a file doesn't stop the load.
int CXModel::ReadDataObject(IDirectXFileData* data, CXFrame* parent)
{
    const XGUID* type = nullptr;
    data->GetType(&type);
    if (*type == TID_D3DRMFrame) {
        return ReadFrame(data, parent);
    }
    // Meshes and matrices belong to a frame; outside one the file is broken.
    if (*type == TID_D3DRMMesh) {
        if (parent == nullptr) {
            return 0;
        }
        return m_MotionFlag ? ReadSkinMesh(data, parent) : ReadMesh(data, parent);
    }
    if (*type == TID_D3DRMFrameTransformMatrix) {
        if (parent == nullptr) {
            return 0;
        }
        // ReadFrameMatrix returns nothing and can be overridden, so the size is checked here,
        // where a short matrix can still fail the load.
        D3DXMATRIX check;
        if (!ReadFileMatrix(data, &check)) {
            return 0;
        }
        ReadFrameMatrix(data, parent);
        return 1;
    }
    return 1;
}

int CXModel::ReadFrame(IDirectXFileData* data, CXFrame* parent)
{
    auto* frame = new CXFrame;
    // Added before its children are read, which puts each parent ahead of its children in
    // m_Frames. It also gives the model ownership at once, so a failed load leaves the frame to
    // FreeFrames.
    m_Frames.push_back(frame);
    frame->m_Parent = parent;
    frame->m_Name = ObjectName(data);
    if (frame->m_Name.empty()) {
        frame->m_Name = NoName(m_Frames.size());
    }
    IDirectXFileObject* child = nullptr;
    int ok = 1;
    while (ok && SUCCEEDED(data->GetNextObject(&child))) {
        IDirectXFileData* childData = nullptr;
        // A child that isn't a data object, such as a reference, fails the query and is passed
        // over.
        if (SUCCEEDED(child->QueryData(&childData))) {
            ok = ReadDataObject(childData, frame);
            childData->Release();
        }
        child->Release();
    }
    return ok;
}

bool CXModel::ReadFileMatrix(IDirectXFileData* data, D3DXMATRIX* out)
{
    uint32_t size = 0;
    void* bytes = nullptr;
    data->GetData(nullptr, &size, &bytes);
    if (size < 64) {
        return false;
    }
    std::memcpy(&out->m[0][0], bytes, 64);
    return true;
}

void CXModel::ReadFrameMatrix(IDirectXFileData* data, CXFrame* frame)
{
    // From the file's handedness into the engine's: turn half about y, then
    // mirror z.
    D3DXMATRIX file, turn, mirror;
    ReadFileMatrix(data, &file);
    D3DXMatrixRotationY(&turn, D3DX_PI);
    D3DXMatrixScaling(&mirror, 1.0f, 1.0f, -1.0f);
    // The file's matrix applies first, then the turn, then the mirror. Together the last two
    // negate x: the point (1, 2, 3) turns to (-1, 2, -3) and is mirrored to (-1, 2, 3).
    D3DXMatrixMultiply(&file, &file, &turn);
    D3DXMatrixMultiply(&frame->m_Local, &file, &mirror);
}

int CXModel::ReadMesh(IDirectXFileData* data, CXFrame* frame) { return ReadMeshPart(data, frame, false); }

int CXModel::ReadSkinMesh(IDirectXFileData* data, CXFrame* frame) { return ReadMeshPart(data, frame, true); }

int CXModel::ReadMeshPart(IDirectXFileData* data, CXFrame* frame, bool skinVariant)
{
    auto* part = new CXMeshPart;
    // The frame owns the part from here on, so a failure further down leaves it to the frame's
    // destructor.
    frame->m_Parts.push_back(part);
    part->m_Name = ObjectName(data);
    if (part->m_Name.empty()) {
        part->m_Name = NoName(frame->m_Parts.size());
    }
    ID3DXBuffer* adjacency = nullptr;
    ID3DXBuffer* materials = nullptr;
    HRESULT hr =
        D3DXLoadSkinMeshFromXof(data, D3DXMESH_MANAGED, m_Device, &adjacency, &materials, &part->m_MaterialCount,
                                &part->m_BoneNames, &part->m_BoneOffsets, &part->m_SkinMesh);
    if (FAILED(hr)) {
        return 0;
    }
    part->m_BoneCount = part->m_SkinMesh->GetNumBones();
    int ok = part->m_BoneCount > 0 ? 1 : 0; // meshes without bones are not supported
    if (ok) {
        // Points into the m_BoneOffsets buffer rather than copying it, so that buffer must live as
        // long as the part.
        part->m_BoneOffsetMatrices = static_cast<D3DXMATRIX*>(part->m_BoneOffsets->GetBufferPointer());
        // The third-last step of precision is the minimum blend weight: 0 for the skin variant,
        // while the plain variant lets influences below 0.1 be dropped.
        ok = SUCCEEDED(part->m_SkinMesh->GenerateSkinnedMesh(
            D3DXMESH_SYSTEMMEM, skinVariant ? 0.0f : 0.1f, static_cast<const uint32_t*>(adjacency->GetBufferPointer()),
            &part->m_SourceMesh));
        if (ok) {
            // The generated mesh needs adjacency of its own for the optimize step, with three
            // entries per face, one for each edge.
            std::vector<uint32_t> faceAdjacency(3 * static_cast<size_t>(part->m_SourceMesh->GetNumFaces()));
            part->m_SourceMesh->GenerateAdjacency(0.0f, faceAdjacency.data());
            // Only faces are rearranged. The vertices keep their order, which skinning depends on
            // when it writes them into the clone made from this mesh.
            uint32_t flags = D3DXMESHOPT_IGNOREVERTS | (skinVariant ? D3DXMESHOPT_COMPACT : D3DXMESHOPT_ATTRSORT);
            ok = SUCCEEDED(part->m_SourceMesh->OptimizeInplace(flags, faceAdjacency.data()));
        }
    }
    if (ok) {
        auto* list = static_cast<D3DXMATERIAL*>(materials->GetBufferPointer());
        // Without a library from the caller, the model's own one loads the textures, and
        // FreeFrames releases them.
        CTextureLibrary* textures = m_Textures ? m_Textures : &m_OwnTextures;
        part->m_Materials.resize(part->m_MaterialCount);
        part->m_Textures.assign(part->m_MaterialCount, nullptr);
        for (uint32_t k = 0; k < part->m_MaterialCount; ++k) {
            D3DMATERIAL8& m = part->m_Materials[k];
            m = list[k].MatD3D;
            // The DirectX file format stores no ambient colour for a material, so the diffuse
            // colour serves for both.
            m.Ambient = m.Diffuse;
            m.Specular = D3DCOLORVALUE{0, 0, 0, 0};
            m.Power = 0;
            const char* name = list[k].pTextureFilename;
            if (name == nullptr || name[0] == 0) {
                continue;
            }
            if (skinVariant && strcasecmp(name, "capred.dds") == 0) {
                // This material keeps a null texture and only its index is recorded. The index
                // counts within its own part, a later match overwrites it, and it stays 0 when
                // nothing matches.
                m_CapMaterialIndex = k;
                continue;
            }
            part->m_Textures[k] = textures->GetTexture(m_Device, name, 1);
        }
        // Drawing uses a dynamic clone, while the source stays in system memory so that
        // RestoreDeviceObjects can build the clone again after a device reset.
        ok = SUCCEEDED(part->m_SourceMesh->CloneMeshFVF(D3DXMESH_DYNAMIC, part->m_SourceMesh->GetFVF(), m_Device,
                                                        &part->m_DrawMesh));
    }
    SafeRelease(materials);
    SafeRelease(adjacency);
    return ok;
}

int CXModel::ReadMotionFile(const char* fileName)
{
    uint8_t* block = nullptr;
    uint8_t* data = nullptr;
    uint32_t size = 0;
    if (!LzLoadFile(fileName, &block, &data, &size)) {
        return 0;
    }
    int ok = ReadMotionData(data, size);
    delete[] block;
    return ok;
}

int CXModel::ReadMotionData(const uint8_t* data, uint32_t size)
{
    // Check the whole layout first, so that a broken file attaches nothing.
    struct Track {
        std::string name;
        const uint8_t* keys;
        uint32_t count;
    };
    std::vector<Track> tracks;
    ImageReader in(data, size);
    uint32_t trackCount = 0;
    if (!in.U32(&trackCount)) {
        return 0;
    }
    for (uint32_t t = 0; t < trackCount; ++t) {
        uint32_t nameLength = 0;
        const uint8_t* name = nullptr;
        Track track;
        // The byte count is worked out in 64 bits so that a huge key count can't wrap: 63161284
        // keys need 4294967312 bytes, which would look like 16 in 32 bits. A track count that is
        // too large ends at the first read past the data.
        if (!in.U32(&nameLength) || nameLength == 0 || !(name = in.Take(nameLength)) || !in.U32(&track.count) ||
            !(track.keys = in.Take(uint64_t(track.count) * MOTION_KEY_BYTES))) {
            return 0;
        }
        // Stops at the first NUL but never reads past nameLength, so a name stored without its NUL
        // is still accepted.
        track.name.assign(reinterpret_cast<const char*>(name),
                          strnlen(reinterpret_cast<const char*>(name), nameLength));
        tracks.push_back(std::move(track));
    }
    for (const Track& track : tracks) {
        CXFrame* frame = nullptr;
        // The first frame with the name, in file order and ignoring case, takes the track; later
        // frames of the same name get no keys from it.
        for (CXFrame* f : m_Frames) {
            if (strcasecmp(f->m_Name.c_str(), track.name.c_str()) == 0) {
                frame = f;
                break;
            }
        }
        if (frame == nullptr) {
            continue; // a track for a frame the model lacks
        }
        // A later track for the same frame replaces the earlier one, so that
        // the key count always matches the keys.
        frame->m_KeyCount = track.count;
        frame->m_Keys.resize(track.count);
        for (uint32_t k = 0; k < track.count; ++k) {
            // Copied as bytes because names of any length come before the keys, so the records may
            // not be aligned for direct access.
            std::memcpy(&frame->m_Keys[k], track.keys + static_cast<size_t>(k) * MOTION_KEY_BYTES, MOTION_KEY_BYTES);
        }
    }
    return 1;
}

int CXModel::LinkBones()
{
    for (CXFrame* frame : m_Frames) {
        for (CXMeshPart* part : frame->m_Parts) {
            // Starting from nulls lets the check below find a bone without a frame. The stored
            // pointers stay valid because each frame is a separate allocation that doesn't move
            // when the list grows.
            part->m_BoneCombined.assign(part->m_BoneCount, nullptr);
            part->m_BoneLocal.assign(part->m_BoneCount, nullptr);
            auto** names = static_cast<char**>(part->m_BoneNames->GetBufferPointer());
            for (uint32_t k = 0; k < part->m_BoneCount; ++k) {
                for (CXFrame* f : m_Frames) {
                    if (strcasecmp(f->m_Name.c_str(), names[k]) == 0) {
                        part->m_BoneCombined[k] = &f->m_Combined;
                        part->m_BoneLocal[k] = &f->m_Local;
                        break;
                    }
                }
                if (part->m_BoneCombined[k] == nullptr) {
                    return 0; // every bone must name a frame of the model
                }
            }
        }
    }
    return 1;
}

// Finds, for each keyed frame, the key where each motion starts, given the start times. It relies
// on ascending key times and picks the last key at or before the start: with keys at 0, 10 and 20,
// a start of 10 or 15 gives index 1 and a start of 25 gives 2. A start before the first key gives
// 0.
void CXModel::BuildMotionIndex(const uint32_t* times, uint32_t count)
{
    for (CXFrame* frame : m_Frames) {
        frame->m_MotionIndex.clear();
    }
    for (uint32_t j = 0; j < count; ++j) {
        for (CXFrame* frame : m_Frames) {
            // Frames without keys keep an empty index, which Animate and BlendPoses take as the
            // sign to use m_Local.
            if (frame->m_Keys.empty()) {
                continue;
            }
            // A start past the last key takes the last key, so that every
            // keyed frame holds one index per motion.
            int32_t index = static_cast<int32_t>(frame->m_Keys.size()) - 1;
            for (size_t k = 0; k < frame->m_Keys.size(); ++k) {
                if (frame->m_Keys[k].time == times[j]) {
                    index = static_cast<int32_t>(k);
                    break;
                }
                if (frame->m_Keys[k].time > times[j]) {
                    index = k == 0 ? 0 : static_cast<int32_t>(k - 1);
                    break;
                }
            }
            frame->m_MotionIndex.push_back(index);
        }
    }
}

// Walks from start to the first key at or after time, then blends it with the key before. With
// keys at 0, 10 and 20, time 14 and start 0, the walk stops at index 2 and f is 0.4, so the result
// is 60% of key 1 and 40% of key 2. The differences are unsigned, so time must not be earlier than
// the key before start.
D3DXMATRIX* CXModel::InterpolateKey(D3DXMATRIX* out, CXFrame* frame, uint32_t time, uint32_t start)
{
    const std::vector<MotionKey>& keys = frame->m_Keys;
    uint32_t n = static_cast<uint32_t>(keys.size());
    if (n == 0) {
        *out = frame->m_Local;
        return out;
    }
    // Times past the end hold the last key's pose; nothing wraps round to the beginning.
    if (time > keys[n - 1].time) {
        time = keys[n - 1].time;
    }
    // The walk stops at the last key at the latest, whose time bounds time.
    uint32_t i = start < n ? start : n - 1;
    while (i < n && time > keys[i].time) {
        ++i;
    }
    // One value serves the whole model, so after Animate it belongs to the last frame that had
    // keys to interpolate.
    m_LastKeyIndex = static_cast<int32_t>(i);
    uint32_t prev = i == 0 ? 0 : i - 1;
    float f = 0.0f;
    // At index 0 there is no earlier key, so f stays 0 and the first key is used unchanged.
    if (i > 0) {
        uint32_t span = keys[i].time - keys[prev].time;
        // Equal times (a key repeated) take the later key.
        f = span == 0 ? 1.0f : static_cast<float>(time - keys[prev].time) / static_cast<float>(span);
    }
    BlendMatrices(out, keys[prev].matrix, keys[i].matrix, f);
    return out;
}

void CXModel::ComposeFrame(CXFrame* frame)
{
    if (frame->m_Parent) {
        // The frame's own matrix comes first and the parent's second, as row vectors need. The
        // parent's m_Combined must already be up to date, which holds when frames are visited in
        // list order.
        D3DXMatrixMultiply(&frame->m_Combined, &frame->m_Animated, &frame->m_Parent->m_Combined);
    } else {
        frame->m_Combined = frame->m_Animated;
    }
}

void CXModel::Animate(uint32_t motion)
{
    for (CXFrame* frame : m_Frames) {
        // A motion number beyond the index, or a frame without keys, falls back to the matrix from
        // the model file.
        if (motion < frame->m_MotionIndex.size()) {
            InterpolateKey(&frame->m_Animated, frame, m_KeyTime, static_cast<uint32_t>(frame->m_MotionIndex[motion]));
        } else {
            frame->m_Animated = frame->m_Local;
        }
        ComposeFrame(frame);
    }
}

void CXModel::BlendPoses(uint32_t motion, float weight)
{
    for (CXFrame* frame : m_Frames) {
        D3DXMATRIX pose;
        if (motion < frame->m_MotionIndex.size()) {
            InterpolateKey(&pose, frame, m_KeyTime, static_cast<uint32_t>(frame->m_MotionIndex[motion]));
        } else {
            pose = frame->m_Local;
        }
        // The weight is the share of the pose already in m_Animated, not of the new motion: 0.25
        // keeps a quarter of the old pose and takes three quarters of the new one. Animate
        // therefore has to run first.
        BlendMatrices(&frame->m_Animated, pose, frame->m_Animated, weight);
        ComposeFrame(frame);
    }
}

void CXModel::UpdateSkin()
{
    for (CXFrame* frame : m_Frames) {
        for (CXMeshPart* part : frame->m_Parts) {
            // Skips parts whose draw mesh has been released and parts whose bones aren't linked,
            // where the loop below would read past m_BoneCombined.
            if (part->m_DrawMesh == nullptr || part->m_BoneCombined.size() != part->m_BoneCount) {
                continue;
            }
            std::vector<D3DXMATRIX> bones(part->m_BoneCount);
            for (uint32_t k = 0; k < part->m_BoneCount; ++k) {
                // The offset takes a vertex from mesh space into the bone's space, and the
                // combined matrix then carries it to the posed position.
                D3DXMatrixMultiply(&bones[k], &part->m_BoneOffsetMatrices[k], part->m_BoneCombined[k]);
            }
            part->m_SkinMesh->UpdateSkinnedMesh(bones.data(), part->m_BoneCount, nullptr, part->m_DrawMesh);
        }
    }
}

void CXModel::DrawMaterials(IDirect3DDevice8* device, const CXMeshPart& part, bool faded, float alpha)
{
    for (uint32_t k = 0; k < part.m_MaterialCount; ++k) {
        // Works on a copy, so a fade leaves no trace in the part's materials for the next plain
        // draw.
        D3DMATERIAL8 material = part.m_Materials[k];
        if (faded) {
            material.Diffuse.a = alpha;
            material.Ambient.a = alpha;
        }
        device->SetMaterial(&material);
        device->SetTexture(0, part.m_Textures[k]);
        // Subset k of the mesh holds the faces of material k, so both share one index.
        part.m_DrawMesh->DrawSubset(k);
    }
}

void CXModel::Draw(IDirect3DDevice8* device)
{
    for (CXFrame* frame : m_Frames) {
        for (CXMeshPart* part : frame->m_Parts) {
            if (part->m_DrawMesh) {
                DrawMaterials(device, *part, false, 0.0f);
            }
        }
    }
}

void CXModel::DrawWithBones(IDirect3DDevice8* device, const D3DXMATRIX* bones, uint32_t count)
{
    for (CXFrame* frame : m_Frames) {
        for (CXMeshPart* part : frame->m_Parts) {
            if (part->m_DrawMesh) {
                // The matrices go in as given, so bone offsets must already be multiplied in. This
                // overwrites the vertices left by UpdateSkin, and a later Draw shows this pose
                // until the mesh is skinned again.
                part->m_SkinMesh->UpdateSkinnedMesh(bones, count, nullptr, part->m_DrawMesh);
                DrawMaterials(device, *part, false, 0.0f);
            }
        }
    }
}

// Sets only the material alpha; whether it shows depends on the blend states the device already
// has.
void CXModel::DrawFaded(IDirect3DDevice8* device, float alpha)
{
    for (CXFrame* frame : m_Frames) {
        for (CXMeshPart* part : frame->m_Parts) {
            if (part->m_DrawMesh) {
                DrawMaterials(device, *part, true, alpha);
            }
        }
    }
}

// The new clones carry the vertices of the source mesh, not the last pose, so UpdateSkin has to
// run before the model shows its pose again.
HRESULT CXModel::RestoreDeviceObjects(IDirect3DDevice8* device)
{
    for (CXFrame* frame : m_Frames) {
        for (CXMeshPart* part : frame->m_Parts) {
            if (part->m_SourceMesh == nullptr) {
                return E_FAIL;
            }
            // A restore without an invalidate first must not leak the old mesh.
            SafeRelease(part->m_DrawMesh);
            if (FAILED(part->m_SourceMesh->CloneMeshFVF(D3DXMESH_DYNAMIC, part->m_SourceMesh->GetFVF(), device,
                                                        &part->m_DrawMesh))) {
                return E_FAIL;
            }
        }
    }
    return 0;
}

// Drops just the dynamic clones. The null pointers left behind make UpdateSkin and the draw
// methods skip these parts until RestoreDeviceObjects runs.
HRESULT CXModel::InvalidateDeviceObjects()
{
    for (CXFrame* frame : m_Frames) {
        for (CXMeshPart* part : frame->m_Parts) {
            SafeRelease(part->m_DrawMesh);
        }
    }
    return 0;
}

// The returned part still belongs to its frame, so the pointer is valid only until the frames are
// freed.
CXMeshPart* CXModel::FindFirstPart() const
{
    for (CXFrame* frame : m_Frames) {
        if (!frame->m_Parts.empty()) {
            return frame->m_Parts[0];
        }
    }
    return nullptr;
}
