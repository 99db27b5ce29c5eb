/*
 * Reads X files from memory and checks the objects, names, types and packed data that come out, or
 * that a broken file yields nothing. Parse runs the whole path: it creates the reader, opens an
 * enumerator on the bytes and collects the top-level objects into a Parsed, which releases them at
 * the end. Children, NameOf, SizeOf and At then walk an object and read its data by byte offset.
 * Good input comes from the xwrite builders or from literal text, and most broken input is made by
 * cutting or patching it.
 */
#include "host/dx/DirectXFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "sampledata/XWrite.h"

namespace {

using xwrite::Node;

// The parsed top-level objects, or none when the file is refused.
struct Parsed {
    // Starts as a failure, so a Parse that stops before the file is opened cannot pass for a
    // success.
    HRESULT hr = E_FAIL;
    std::vector<IDirectXFileData*> objects;
    // Each stored object carries one reference. A copy of this struct would release them twice, so
    // it is passed by reference.
    ~Parsed()
    {
        for (auto* o : objects) {
            o->Release();
        }
    }
};

// Fills the caller's struct instead of returning one, because ASSERT_EQ can be used only in a
// function that returns void.
void Parse(const std::vector<uint8_t>& bytes, Parsed& out)
{
    IDirectXFile* file = nullptr;
    ASSERT_EQ(DirectXFileCreate(&file), DXFILE_OK);
    DXFILELOADMEMORY mem;
    // Points at the caller's buffer without copying it, so bytes must stay alive while the file is
    // read.
    mem.lpMemory = bytes.data();
    mem.dSize = static_cast<uint32_t>(bytes.size());
    IDirectXFileEnumObject* e = nullptr;
    out.hr = file->CreateEnumObject(&mem, DXFILELOAD_FROMMEMORY, &e);
    if (SUCCEEDED(out.hr)) {
        IDirectXFileData* d = nullptr;
        // The enumerator signals its end by failing. The reference that comes with each object
        // passes to out.
        while (SUCCEEDED(e->GetNextDataObject(&d))) {
            out.objects.push_back(d);
        }
        // The enumerator and the file are released before any test looks at the objects, so the
        // objects have to stay valid without them.
        e->Release();
    }
    file->Release();
}

std::vector<uint8_t> Text(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

std::string NameOf(IDirectXFileObject* o)
{
    // Zeroed first, so an object for which GetName writes nothing reads as an empty name.
    char buf[64] = {};
    uint32_t len = sizeof buf;
    o->GetName(buf, &len);
    return buf;
}

// The caller owns a reference to each child and must release it. The position in the list is kept
// by d and not here, so the tests call this once for an object.
std::vector<IDirectXFileObject*> Children(IDirectXFileData* d)
{
    std::vector<IDirectXFileObject*> out;
    IDirectXFileObject* c = nullptr;
    while (SUCCEEDED(d->GetNextObject(&c))) {
        out.push_back(c);
    }
    return out;
}

template <typename T>
T At(IDirectXFileData* d, size_t offset)
{
    // GetData with a null member name gives the object's whole data block.
    uint32_t size = 0;
    void* p = nullptr;
    d->GetData(nullptr, &size, &p);
    T v{};
    // An offset past the end yields a zero value instead of a stray read. Where zero is the
    // expected value, the size has to be checked separately.
    if (offset + sizeof(T) <= size) {
        // Copied and not cast, since members are packed and an offset need not suit the alignment
        // of T.
        std::memcpy(&v, static_cast<uint8_t*>(p) + offset, sizeof(T));
    }
    return v;
}

uint32_t SizeOf(IDirectXFileData* d)
{
    uint32_t size = 0;
    void* p = nullptr;
    d->GetData(nullptr, &size, &p);
    return size;
}

// A frame holding a matrix and a skinned mesh that uses every template.
std::vector<Node> SampleTree()
{
    // Row-major with the translation in the last row: 2.5 is float 12, at byte 48, and -3 is float
    // 13, at byte 52.
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 2.5f, -3, 4, 1};
    Node frame = xwrite::Frame("Root", m);
    // Four corners and one face that uses them all, which keeps the expected sizes below easy to
    // add up.
    Node mesh = xwrite::Mesh("Body", {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0}, {{0, 1, 2, 3}});
    mesh.Add(xwrite::MeshNormals({0, 0, -1}, {{0, 0, 0, 0}}));
    mesh.Add(xwrite::MeshTextureCoords({0, 0, 1, 0, 0, 1, 1, 1}));
    mesh.Add(xwrite::MeshVertexColors({1, 0, 0, 1, 0, 1, 0, 1, 0, 0, 1, 1, 1, 1, 1, 0.5f}));
    mesh.Add(xwrite::MeshMaterialList({0}, {xwrite::Material(0.25f, 0.5f, 0.75f, 1, "skin.dds")}));
    mesh.Add(xwrite::SkinMeshHeader(1, 4, 1));
    mesh.Add(xwrite::SkinWeights("Root", {0, 1, 2, 3}, {1, 1, 1, 1}, m));
    frame.Add(mesh);
    return {xwrite::Object("Header").Int(1).Int(0).Int(1), frame};
}

} // namespace

// The three encodings of one tree give the same objects and the same data.
TEST(DirectXFileTest, TextAndBinaryFormsReadTheSame)
{
    // The two binary forms differ in the width of their floats. The data handed out must be the
    // same, so the checks in the loop know nothing of the encoding.
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"text", Text(xwrite::WriteText(SampleTree()))},
        {"binary 64", xwrite::WriteBinary(SampleTree(), true)},
        {"binary 32", xwrite::WriteBinary(SampleTree(), false)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Parsed p;
        Parse(c.bytes, p);
        ASSERT_EQ(p.hr, DXFILE_OK);
        ASSERT_EQ(p.objects.size(), 2u);
        EXPECT_EQ(SizeOf(p.objects[0]), 8u); // WORD, WORD, DWORD

        IDirectXFileData* frame = p.objects[1];
        const XGUID* type = nullptr;
        frame->GetType(&type);
        EXPECT_TRUE(*type == TID_D3DRMFrame);
        EXPECT_EQ(NameOf(frame), "Root");
        auto kids = Children(frame);
        ASSERT_EQ(kids.size(), 2u);

        IDirectXFileData* matrix = nullptr;
        // A child arrives as a general object. QueryData gives its data interface and with it a
        // second reference, released apart from the one in kids.
        ASSERT_EQ(kids[0]->QueryData(&matrix), DXFILE_OK);
        matrix->GetType(&type);
        EXPECT_TRUE(*type == TID_D3DRMFrameTransformMatrix);
        // Sixteen floats of 4 bytes, also when the file stored them as 64-bit values.
        ASSERT_EQ(SizeOf(matrix), 64u);
        EXPECT_FLOAT_EQ(At<float>(matrix, 48), 2.5f);
        EXPECT_FLOAT_EQ(At<float>(matrix, 52), -3.0f);

        IDirectXFileData* mesh = nullptr;
        ASSERT_EQ(kids[1]->QueryData(&mesh), DXFILE_OK);
        EXPECT_EQ(NameOf(mesh), "Body");
        // nVertices, 4 vectors, nFaces, one face of 4 corners.
        EXPECT_EQ(SizeOf(mesh), 4u + 48 + 4 + 4 + 16);
        EXPECT_EQ(At<uint32_t>(mesh, 0), 4u);
        // Skips the count and three vertices, then x: the y of the last vertex (1, 1, 0).
        EXPECT_FLOAT_EQ(At<float>(mesh, 4 + 12 * 3 + 4), 1.0f);
        // The face count follows 4 + 48 bytes. The corner count is at 56 and the indices start at
        // 60, so the fourth index is at 72.
        EXPECT_EQ(At<uint32_t>(mesh, 52), 1u);
        EXPECT_EQ(At<uint32_t>(mesh, 56), 4u);
        EXPECT_EQ(At<uint32_t>(mesh, 72), 3u);

        auto parts = Children(mesh);
        ASSERT_EQ(parts.size(), 6u);
        std::vector<IDirectXFileData*> data(parts.size());
        for (size_t i = 0; i < parts.size(); ++i) {
            ASSERT_EQ(parts[i]->QueryData(&data[i]), DXFILE_OK);
        }
        // A count, one normal, a face count, and one face of a corner count plus four indices.
        EXPECT_EQ(SizeOf(data[0]), 4u + 12 + 4 + 20); // normals
        EXPECT_EQ(SizeOf(data[1]), 4u + 32);          // texture coordinates
        EXPECT_EQ(SizeOf(data[2]), 4u + 4 * 20);      // vertex colours
        // An entry is a vertex index and four floats, 20 bytes. The alpha of entry 3 is at 4 + 60
        // + 16.
        EXPECT_FLOAT_EQ(At<float>(data[2], 4 + 3 * 20 + 16), 0.5f);
        // Material count, index count and one index. The material itself is a child and adds
        // nothing to this size.
        EXPECT_EQ(SizeOf(data[3]), 12u); // material list
        EXPECT_EQ(SizeOf(data[4]), 6u);  // skin header: three WORDs
        // A string is stored as a pointer, so the size depends on the platform. After it come the
        // count, four indices, four weights and the matrix.
        EXPECT_EQ(SizeOf(data[5]), sizeof(char*) + 4 + 16 + 16 + 64);
        EXPECT_STREQ(At<const char*>(data[5], 0), "Root");

        auto materials = Children(data[3]);
        ASSERT_EQ(materials.size(), 1u);
        IDirectXFileData* material = nullptr;
        ASSERT_EQ(materials[0]->QueryData(&material), DXFILE_OK);
        // Four floats of face colour, the power, and three floats each for specular and emissive.
        // Byte 8 is the blue of the face colour.
        EXPECT_EQ(SizeOf(material), 44u);
        EXPECT_FLOAT_EQ(At<float>(material, 8), 0.75f);
        auto texture = Children(material);
        ASSERT_EQ(texture.size(), 1u);
        IDirectXFileData* name = nullptr;
        ASSERT_EQ(texture[0]->QueryData(&name), DXFILE_OK);
        EXPECT_STREQ(At<const char*>(name, 0), "skin.dds");

        for (auto* o : {matrix, mesh, material, name}) {
            o->Release();
        }
        for (auto* d : data) {
            d->Release();
        }
        for (auto* list : {&kids, &parts, &materials, &texture}) {
            for (auto* o : *list) {
                o->Release();
            }
        }
    }
}

// Templates a file declares are registered and used; references are
// children without data; objects of unknown templates are skipped.
TEST(DirectXFileTest, DeclaredTemplatesReferencesAndUnknownObjects)
{
    // The length of v is given by the member n before it, so the offsets of w and tag vary from
    // object to object. The [...] makes Bag open, which lets it hold both a reference and a nested
    // Pair.
    const char* text = "xof 0302txt 0032\n"
                       "// a comment\n"
                       "template Pair { <11111111-2222-3333-4444-555555555555>\n"
                       "  DWORD n; array FLOAT v[n]; array WORD w[2]; STRING tag; }\n"
                       "template Bag { <11111111-2222-3333-4444-555555555556> [...] }\n"
                       "Pair first { 2; 1.5, -2; 7, 8; \"hi\"; }\n"
                       "Mystery { 1; 2; Inner { 3; } }\n"
                       "# another comment\n"
                       "Bag <11111111-2222-3333-4444-555555555557> { { first } Pair { 0;; 1, 2; \"\"; } }\n";
    Parsed p;
    Parse(Text(text), p);
    ASSERT_EQ(p.hr, DXFILE_OK);
    // Pair and Bag. Mystery has no template, so it is skipped together with the Inner inside it,
    // and reading resumes after its closing brace.
    ASSERT_EQ(p.objects.size(), 2u);
    EXPECT_EQ(SizeOf(p.objects[0]), 4u + 8 + 4 + sizeof(char*));
    // v[1] is at 4 + 4. With n = 2 the array ends at 12, so w[1] is at 14 and the pointer for tag
    // at 16.
    EXPECT_FLOAT_EQ(At<float>(p.objects[0], 8), -2.0f);
    EXPECT_EQ(At<uint16_t>(p.objects[0], 14), 8u);
    EXPECT_STREQ(At<const char*>(p.objects[0], 16), "hi");

    auto kids = Children(p.objects[1]);
    ASSERT_EQ(kids.size(), 2u);
    IDirectXFileData* d = nullptr;
    EXPECT_TRUE(FAILED(kids[0]->QueryData(&d)));
    EXPECT_EQ(NameOf(kids[0]), "first");
    ASSERT_EQ(kids[1]->QueryData(&d), DXFILE_OK);
    // This Pair has n = 0; its empty array still takes its own semicolon in the text.
    EXPECT_EQ(At<uint32_t>(d, 0), 0u);
    d->Release();
    for (auto* k : kids) {
        k->Release();
    }
}

// Broken files are refused as a whole, never read past their end.
TEST(DirectXFileTest, BrokenFilesAreRefused)
{
    std::vector<uint8_t> good = xwrite::WriteBinary(SampleTree(), false);
    auto cut = [&](size_t n) { return std::vector<uint8_t>(good.begin(), good.begin() + n); };
    // The list count patched below is at byte 32: 16 bytes of file header, 12 for the name token
    // with its length and the six letters of Header, 2 for the brace and 2 for the list token. A
    // count of 0x40000000 four-byte integers is 2^32 bytes, which would wrap to 0 in 32 bits.
    auto patched = [&](size_t at, uint32_t v) {
        std::vector<uint8_t> b = good;
        std::memcpy(b.data() + at, &v, 4);
        return b;
    };
    // Offset of the vertex count's list header: "Header" object first.
    std::string goodText = xwrite::WriteText(SampleTree());
    // The text is kept up to here, 999999 is put in, and the rest goes on from the next semicolon,
    // so just the vertex count changes.
    size_t meshCount = goodText.find("Mesh Body {") + std::strlen("Mesh Body {\n ");

    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"short header", Text("xof 0302txt")},
        {"unknown encoding", Text("xof 0302tzip0032Frame{}")},
        {"unknown float size", Text("xof 0302txt 0016Frame{}")},
        {"binary cut in a token", cut(good.size() - 1)},
        {"binary cut after half", cut(good.size() / 2)},
        {"binary list longer than the file", patched(16 + 12 + 2 + 2, 0x40000000)},
        {"text count beyond the data",
         Text(goodText.substr(0, meshCount) + "999999" + goodText.substr(goodText.find(';', meshCount)))},
        {"text unterminated string", Text("xof 0302txt 0032 TextureFilename { \"abc }")},
        {"text missing brace", Text("xof 0302txt 0032 Frame a { Frame b { }")},
        {"float where an integer belongs", Text("xof 0302txt 0032 Header { 1.5; 0; 0; }")},
        {"reference in a closed template", Text("xof 0302txt 0032 Vector { 1.0; 2.0; 3.0; { a } }")},
        {"template of an undeclared type",
         Text("xof 0302txt 0032 template T { <11111111-2222-3333-4444-555555555555> Nope x; }")},
        {"array sized by an unknown member",
         Text("xof 0302txt 0032 template T { <11111111-2222-3333-4444-555555555555> array DWORD x[n]; }")},
        {"bad guid", Text("xof 0302txt 0032 template T { <1111111-2222-3333-4444-555555555555> }")},
        {"nesting without end", Text("xof 0302txt 0032 " + std::string(2000, '{'))},
        {"frames nested too deep", Text("xof 0302txt 0032 " +
                                        [] {
                                            // The hundred frames are properly closed, so the depth
                                            // alone is the reason to refuse this file.
                                            std::string s;
                                            for (int i = 0; i < 100; ++i)
                                                s += "Frame {";
                                            for (int i = 0; i < 100; ++i)
                                                s += "}";
                                            return s;
                                        }())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Parsed p;
        Parse(c.bytes, p);
        // Parse enumerates only after CreateEnumObject has succeeded, so the error must come from
        // that call: a fault near the end of the file is found before any object is handed out.
        EXPECT_TRUE(FAILED(p.hr));
        EXPECT_TRUE(p.objects.empty());
    }
}
