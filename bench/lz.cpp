// LZ packed files: expansion against zlib's inflate and a plain copy of the
// same data, the generator's encoder, and the engine's own compressor on
// save-sized input.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstring>
#include <vector>

#include "engine/platform/GameRandom.h"
#include "engine/platform/LzFile.h"
#include "sampledata/DdsWrite.h"
#include "sampledata/LzWrite.h"

namespace {

// Data like the game's packs: a DDS picture with smooth areas and noise,
// followed by vertex-like floats.
const Bytes& Corpus()
{
    // Built once, on the first call, from a fixed seed, so all the benchmarks work on the same
    // bytes. Each calls this ahead of its timed loop, which keeps the building out of the figures.
    static const Bytes data = [] {
        SampleImage img(512, 512);
        GameSrand(11);
        for (uint32_t y = 0; y < img.height; ++y) {
            for (uint32_t x = 0; x < img.width; ++x) {
                uint32_t base = ((x / 32 + y / 32) & 1) ? 0x5080A0 : 0x304020;
                // The same 0 to 7 is added to red, green and blue; the highest channel, 0xA0,
                // reaches 0xA7 at most, so nothing carries into its neighbour.
                uint32_t noise = (GameRand() & 7) * 0x010101;
                img.At(x, y) = 0xFF000000u | (base + noise);
            }
        }
        Bytes b = EncodeDds(img, D3DFMT_R5G6B5, 1);
        for (int i = 0; i < 40000; ++i) {
            // The floats walk a grid 100 wide: i = 250 gives 12.5, 1.0, 1.0. The 40000 triples add
            // 480000 bytes.
            float f[3] = {float(i % 100) * 0.25f, float(i / 100) * 0.5f, 1.0f};
            size_t at = b.size();
            b.resize(at + sizeof f);
            std::memcpy(b.data() + at, f, sizeof f);
        }
        return b;
    }();
    return data;
}

void BM_LzDecode(benchmark::State& state)
{
    const Bytes& data = Corpus();
    Bytes packed = LzPack(data);
    // The block has a window's worth of bytes on top of the expanded size; that leading part is
    // cleared before each decode, and the clearing is timed too.
    std::vector<uint8_t> block(LZ_WINDOW_SIZE + data.size());
    for (auto _ : state) {
        std::memset(block.data(), 0, LZ_WINDOW_SIZE);
        // The first four bytes of the packed data are not passed on, so the pointer and the size
        // both move by 4.
        LzDecode(block.data(), static_cast<uint32_t>(data.size()), packed.data() + 4, packed.size() - 4);
        benchmark::DoNotOptimize(block.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(data.size()));
    state.counters["ratio"] = double(packed.size()) / double(data.size());
}
BENCHMARK(BM_LzDecode);

void BM_ZlibInflate(benchmark::State& state)
{
    const Bytes& data = Corpus();
    uLongf packedSize = compressBound(data.size());
    Bytes packed(packedSize);
    // packedSize goes in as the worst-case bound and comes back as the real length. The vector
    // keeps its larger size, so the later calls and the ratio must use packedSize.
    compress2(packed.data(), &packedSize, data.data(), data.size(), 6);
    Bytes out(data.size());
    for (auto _ : state) {
        // uncompress reads this as the room available and overwrites it with the length written,
        // so it is set afresh each time.
        uLongf outSize = out.size();
        uncompress(out.data(), &outSize, packed.data(), packedSize);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(data.size()));
    state.counters["ratio"] = double(packedSize) / double(data.size());
}
BENCHMARK(BM_ZlibInflate);

// The floor any expander stands against: copying the expanded bytes.
void BM_Memcpy(benchmark::State& state)
{
    const Bytes& data = Corpus();
    Bytes out(data.size());
    for (auto _ : state) {
        std::memcpy(out.data(), data.data(), data.size());
        benchmark::DoNotOptimize(out.data());
        // Makes the compiler treat the copied bytes as read, so it cannot drop the copy.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(data.size()));
}
BENCHMARK(BM_Memcpy);

void BM_LzPackGenerator(benchmark::State& state)
{
    const Bytes& data = Corpus();
    for (auto _ : state) {
        // The result is allocated and freed inside the loop, so the figure includes that.
        Bytes packed = LzPack(data);
        benchmark::DoNotOptimize(packed.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(data.size()));
}
BENCHMARK(BM_LzPackGenerator)->Unit(benchmark::kMillisecond);

// The engine's compressor on a save file's worth of bytes.
void BM_LzEncodeSaveSized(benchmark::State& state)
{
    const Bytes& data = Corpus();
    const uint32_t n = 244;
    // The input sits behind a zeroed window, so the memory just before the pointer given to
    // LzEncode is valid and holds zeros.
    Bytes input(LZ_WINDOW_SIZE + n, 0);
    std::memcpy(input.data() + LZ_WINDOW_SIZE, data.data() + 4096, n);
    // Room for nine bits per input byte, rounded up: (244 * 9 + 7) / 8 = 275 bytes.
    Bytes out((n * 9 + 7) / 8);
    for (auto _ : state) {
        std::fill(out.begin(), out.end(), 0);
        uint32_t length = 0;
        LzEncode(out.data(), &length, input.data() + LZ_WINDOW_SIZE, n);
        benchmark::DoNotOptimize(length);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * n);
}
BENCHMARK(BM_LzEncodeSaveSized)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
