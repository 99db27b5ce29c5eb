// Commands for inspecting and making data files by hand: LZ-pack and unpack
// a file, list, extract and build a texture or model pack, and print the
// header of a model or a DDS texture.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "LzWrite.h"
#include "PackWrite.h"
#include "SampleData.h"
#include "engine/platform/LzFile.h"
#include "engine/render/PackEntry.h"
#include "host/dx/DdsImage.h"

namespace {

// Each command checks its argument count, loads its input whole into memory, and returns 0 on
// success or 1 on failure. Packed input goes from ReadPath through Unpack, and packs then go on to
// ReadPack, which fills a list of member views; model and DDS files are parsed from the raw bytes.
// Output goes through WritePath. The helpers that load and store files print their own error to
// stderr, so the commands only pass the failure on. The limit below, 268,435,456 bytes, applies to
// the file as stored, not to its expanded size.
constexpr size_t kMaxInput = 256u << 20;

bool ReadPath(const char* path, Bytes& out)
{
    // An early failure leaves out empty, but a short read leaves it at full size, so callers must
    // go by the result and not by the contents.
    out.clear();
    std::error_code ec;
    auto size = std::filesystem::file_size(path, ec);
    // The size is checked before the resize below, so an oversized file is refused without
    // allocating memory for it.
    if (ec || size > kMaxInput) {
        std::fprintf(stderr, "sampledata: cannot read %s\n", path);
        return false;
    }
    FILE* f = std::fopen(path, "rb");
    if (!f) {
        std::fprintf(stderr, "sampledata: cannot open %s\n", path);
        return false;
    }
    out.resize(size);
    // An empty file counts as a success and skips fread, since data() of an empty vector may be
    // null.
    bool ok = size == 0 || std::fread(out.data(), 1, out.size(), f) == out.size();
    std::fclose(f);
    if (!ok) {
        std::fprintf(stderr, "sampledata: short read of %s\n", path);
    }
    return ok;
}

bool WritePath(const std::string& path, const Bytes& bytes)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    bool ok = f && (bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size());
    // fclose comes before ok in the condition so that the file is closed even after a short write.
    // Its result counts too, because buffered bytes may reach the disk only here. A failed write
    // can leave a partial file behind.
    ok = f && std::fclose(f) == 0 && ok;
    if (!ok) {
        std::fprintf(stderr, "sampledata: cannot write %s\n", path.c_str());
    }
    return ok;
}

// The expanded bytes of a packed file.
bool Unpack(const char* path, Bytes& out)
{
    Bytes file;
    if (!ReadPath(path, file)) {
        return false;
    }
    uint8_t* block = nullptr;
    uint8_t* data = nullptr;
    uint32_t size = 0;
    if (!LzExpandImage(file.data(), file.size(), &block, &data, &size)) {
        std::fprintf(stderr, "sampledata: %s is not an LZ packed file\n", path);
        return false;
    }
    // The bytes are copied out before the block is released; it is block, not data, that must be
    // deleted.
    out.assign(data, data + size);
    delete[] block;
    return true;
}

// Expands the pack into image and reads its directory from there. Callers keep image alive and
// unchanged for as long as they use the members.
bool ReadPack(const char* path, Bytes& image, std::vector<PackMemberView>& members)
{
    if (!Unpack(path, image)) {
        return false;
    }
    if (!PackReadDirectory(image.data(), image.size(), members)) {
        std::fprintf(stderr, "sampledata: %s: directory or members run past the pack\n", path);
        return false;
    }
    return true;
}

// Reads a little-endian value byte by byte, so p needs no alignment but must have four readable
// bytes. The top byte is cast first because shifting it by 24 as an int could run into the sign
// bit.
uint32_t U32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }

int LzPackCommand(int argc, char** argv)
{
    Bytes in;
    if (argc != 3 || !ReadPath(argv[1], in)) {
        return 1;
    }
    return WritePath(argv[2], LzPack(in)) ? 0 : 1;
}

int LzUnpackCommand(int argc, char** argv)
{
    Bytes out;
    if (argc != 3 || !Unpack(argv[1], out)) {
        return 1;
    }
    return WritePath(argv[2], out) ? 0 : 1;
}

int PackListCommand(int argc, char** argv)
{
    Bytes image;
    std::vector<PackMemberView> members;
    if (argc != 2 || !ReadPack(argv[1], image, members)) {
        return 1;
    }
    std::printf("%zu members, %zu bytes expanded\n", members.size(), image.size());
    for (const PackMemberView& m : members) {
        std::printf("%10u  %s\n", m.entry.size, m.entry.name);
    }
    return 0;
}

int PackExtractCommand(int argc, char** argv)
{
    Bytes image;
    std::vector<PackMemberView> members;
    if (argc != 3 || !ReadPack(argv[1], image, members)) {
        return 1;
    }
    std::error_code ec;
    // An error here is not reported by itself; if the folder is missing, the first member's
    // WritePath fails.
    std::filesystem::create_directories(argv[2], ec);
    for (const PackMemberView& m : members) {
        std::string name = m.entry.name;
        // Only plain file names are written, so each of these members would otherwise land outside
        // the folder or name no file. A skipped member does not change the exit code, and a
        // repeated name overwrites the earlier file.
        if (name.empty() || name.find('/') != std::string::npos || name.find('\\') != std::string::npos ||
            name == "." || name == "..") {
            std::fprintf(stderr, "sampledata: skipping member with the name \"%s\"\n", name.c_str());
            continue;
        }
        if (!WritePath(std::string(argv[2]) + "/" + name, Bytes(m.bytes, m.bytes + m.entry.size))) {
            return 1;
        }
    }
    return 0;
}

int PackBuildCommand(int argc, char** argv)
{
    if (argc < 3) {
        return 1;
    }
    std::vector<PackMember> members;
    for (int i = 2; i < argc; ++i) {
        PackMember m;
        // Only the last part of the path is kept, so a/x.dds and b/x.dds both become x.dds.
        // Members keep the order of the arguments.
        m.name = std::filesystem::path(argv[i]).filename().string();
        if (!ReadPath(argv[i], m.bytes)) {
            return 1;
        }
        members.push_back(std::move(m));
    }
    Bytes file;
    if (!BuildPackFile(members, file)) {
        std::fprintf(stderr, "sampledata: a member name is longer than %zu characters, or too many members\n",
                     PACK_NAME_MAX);
        return 1;
    }
    return WritePath(argv[1], file) ? 0 : 1;
}

// Copies 17 floats, 68 bytes, with memcpy since m may be unaligned; the caller must have checked
// that they are there. Floats 8 to 15 are not printed.
void PrintMaterial(const uint8_t* m)
{
    float f[17];
    std::memcpy(f, m, sizeof f);
    std::printf("diffuse %.3f %.3f %.3f %.3f  ambient %.3f %.3f %.3f %.3f  power %.1f", f[0], f[1], f[2], f[3], f[4],
                f[5], f[6], f[7], f[16]);
}

// Walks the file with a running offset, as each block's place depends on the counts before it.
int PrintXop(const Bytes& b)
{
    if (b.size() < 20) {
        std::printf("truncated header\n");
        return 1;
    }
    uint32_t kind = U32(&b[4]), fvf = U32(&b[8]), stride = U32(&b[12]), vertices = U32(&b[16]);
    std::printf("XOP kind %u  fvf 0x%X  stride %u  vertices %u\n", kind, fvf, stride, vertices);
    // The 64-bit arithmetic keeps large counts from wrapping past the bounds checks. With 100
    // vertices of stride 32 the index count is at 20 + 3200 = 3220, and 300 two-byte indices then
    // move the offset to 3224 + 600 = 3824.
    uint64_t at = 20 + uint64_t(vertices) * stride;
    if (at + 4 > b.size()) {
        std::printf("vertex data runs past the file\n");
        return 1;
    }
    uint32_t indices = U32(&b[at]);
    at += 4 + uint64_t(indices) * 2;
    std::printf("indices %u\n", indices);
    // Kind 4 alone has a face block, four bytes per face, between the indices and the materials.
    if (kind == 4) {
        if (at + 4 > b.size()) {
            std::printf("index data runs past the file\n");
            return 1;
        }
        uint32_t faces = U32(&b[at]);
        at += 4 + uint64_t(faces) * 4;
        std::printf("faces %u\n", faces);
    }
    if (kind != 4 && kind != 5) {
        return 0;
    }
    if (at + 4 > b.size()) {
        std::printf("data runs past the file\n");
        return 1;
    }
    uint32_t count = U32(&b[at]);
    at += 4;
    // Both records hold 68 bytes of material and a 64-byte name, 132 in all; kind 5 adds the start
    // and count, making 140.
    uint32_t record = kind == 4 ? 132 : 140;
    std::printf("materials %u\n", count);
    for (uint32_t j = 0; j < count; ++j, at += record) {
        // Checked per record, so a count too large for the file still prints the materials that
        // fit before failing.
        if (at + record > b.size()) {
            std::printf("material %u runs past the file\n", j);
            return 1;
        }
        char name[64];
        std::memcpy(name, &b[at + 68], 64);
        // The field may be filled without a terminator, so its last byte is forced to zero for
        // printf.
        name[63] = 0;
        std::printf("  %u: ", j);
        PrintMaterial(&b[at]);
        std::printf("  texture \"%s\"", name);
        if (kind == 5) {
            std::printf("  start %u count %u", U32(&b[at + 132]), U32(&b[at + 136]));
        }
        std::printf("\n");
    }
    return 0;
}

// Unlike the XOP walk, this goes by fixed 192-byte part records after a 16-byte header, each
// giving the offset of its own materials.
int PrintXbg(const Bytes& b)
{
    if (b.size() < 16) {
        std::printf("truncated header\n");
        return 1;
    }
    uint32_t parts = U32(&b[4]), sizeA = U32(&b[8]), sizeB = U32(&b[12]);
    std::printf("XBG parts %u  block A %u bytes  block B %u bytes  (file %zu bytes)\n", parts, sizeA, sizeB, b.size());
    for (uint32_t i = 0; i < parts; ++i) {
        uint64_t r = 16 + uint64_t(i) * 192;
        // A part must fit both the file and block A, which is counted from the end of the header:
        // part 2 spans 400 to 592, so sizeA must be at least 576.
        if (r + 192 > b.size() || r + 192 > 16 + uint64_t(sizeA)) {
            std::printf("part %u runs past block A\n", i);
            return 1;
        }
        const uint8_t* p = &b[r];
        std::printf("part %u: vertices %u  index offset %u  indices %u  fvf 0x%X  stride %u  primitive code %u"
                    "  materials %u at %u\n",
                    i, U32(p + 76), U32(p + 84), U32(p + 92), U32(p + 96), U32(p + 100), U32(p + 104), U32(p + 108),
                    U32(p + 112));
        // The offset counts from the start of the file, not from the part or the block.
        uint64_t m = U32(p + 112);
        for (uint32_t j = 0; j < U32(p + 108); ++j, m += 152) {
            if (m + 152 > b.size()) {
                std::printf("  material %u runs past the file\n", j);
                return 1;
            }
            char name[64];
            // The name starts at 72 here, not at 68 as in an XOP record.
            std::memcpy(name, &b[m + 72], 64);
            name[63] = 0;
            std::printf("  %u: ", j);
            PrintMaterial(&b[m]);
            std::printf("  texture \"%s\"  start %u count %u\n", name, U32(&b[m + 144]), U32(&b[m + 148]));
        }
    }
    return 0;
}

int ModelInfoCommand(int argc, char** argv)
{
    Bytes b;
    if (argc != 2 || !ReadPath(argv[1], b)) {
        return 1;
    }
    // The size test comes first because U32 reads four bytes. The constant is the bytes 'X', 'O',
    // 'P', 1 read as little-endian; a shorter file falls through to the message below.
    if (b.size() >= 4 && U32(b.data()) == 0x01504F58) {
        return PrintXop(b);
    }
    if (b.size() >= 4 && U32(b.data()) == 0x02474258) {
        return PrintXbg(b);
    }
    std::printf("%s: neither an .xop (\"XOP\" 1) nor an .xbg (\"XBG\" 2) file\n", argv[1]);
    return 1;
}

const char* FormatName(D3DFORMAT f)
{
    switch (f) {
    case D3DFMT_A8R8G8B8:
        return "A8R8G8B8";
    case D3DFMT_X8R8G8B8:
        return "X8R8G8B8";
    case D3DFMT_R5G6B5:
        return "R5G6B5";
    case D3DFMT_X1R5G5B5:
        return "X1R5G5B5";
    case D3DFMT_A1R5G5B5:
        return "A1R5G5B5";
    case D3DFMT_A4R4G4B4:
        return "A4R4G4B4";
    case D3DFMT_DXT1:
        return "DXT1";
    case D3DFMT_DXT2:
        return "DXT2";
    case D3DFMT_DXT3:
        return "DXT3";
    case D3DFMT_DXT4:
        return "DXT4";
    case D3DFMT_DXT5:
        return "DXT5";
    default:
        return "unknown";
    }
}

int DdsInfoCommand(int argc, char** argv)
{
    Bytes b;
    if (argc != 2 || !ReadPath(argv[1], b)) {
        return 1;
    }
    DdsImage image;
    if (!DdsParse(b.data(), b.size(), &image)) {
        std::printf("%s: not a DDS file the engine reads (or its levels run past the file)\n", argv[1]);
        return 1;
    }
    std::printf("%u x %u  %s  %u levels\n", image.width, image.height, FormatName(image.format), image.levelCount);
    for (uint32_t i = 0; i < image.levelCount; ++i) {
        std::printf("  level %u: %u x %u, %zu bytes\n", i, image.levels[i].width, image.levels[i].height,
                    image.levels[i].size);
    }
    return 0;
}

} // namespace

// The argument text leaves out argv[0], which the handlers count: two arguments here mean argc
// must be 3.
SAMPLEDATA_COMMAND(lz_pack, "<file> <packed file>", LzPackCommand);
SAMPLEDATA_COMMAND(lz_unpack, "<packed file> <file>", LzUnpackCommand);
SAMPLEDATA_COMMAND(pack_list, "<.tpk or .mpk>", PackListCommand);
SAMPLEDATA_COMMAND(pack_extract, "<.tpk or .mpk> <folder>", PackExtractCommand);
SAMPLEDATA_COMMAND(pack_build, "<.tpk or .mpk> <member files...>", PackBuildCommand);
SAMPLEDATA_COMMAND(model_info, "<.xop or .xbg>", ModelInfoCommand);
SAMPLEDATA_COMMAND(dds_info, "<.dds>", DdsInfoCommand);
