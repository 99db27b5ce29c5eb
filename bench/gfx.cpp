// Draw-call throughput of the GL backend (textured, lit, fogged triangle
// lists, headless) and the CPU cost per draw of the null device.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "host/gfx/D3D8.h"
#include "host/gfx/GfxCapture.h"

namespace {

// The field order and the 32-byte size have to agree with the format code 0x112 and the stride
// that Open hands to the device; a change here needs both changed with it.
struct Vertex {
    float x, y, z, nx, ny, nz, u, v;
};

// The scene owns raw interface pointers and has no destructor, so an opened scene keeps its
// objects until Close is called.
struct Scene {
    IDirect3D8* d3d = nullptr;
    IDirect3DDevice8* device = nullptr;
    IDirect3DVertexBuffer8* vb = nullptr;
    IDirect3DTexture8* texture = nullptr;
    uint32_t triangles = 0;

    bool Open(GfxBackend backend, uint32_t triangleCount)
    {
        GfxSelectBackend(backend);
        d3d = Direct3DCreate8(D3D_SDK_VERSION);
        if (!d3d) return false;
        D3DPRESENT_PARAMETERS p;
        p.Windowed = 1;
        p.BackBufferWidth = 640;
        p.BackBufferHeight = 480;
        p.BackBufferFormat = D3DFMT_X8R8G8B8;
        p.EnableAutoDepthStencil = 1;
        p.AutoDepthStencilFormat = D3DFMT_D16;
        if (FAILED(d3d->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING, &p, &device))) {
            return false;
        }
        triangles = triangleCount;
        // Each triangle gets three vertices of its own, so triangle i starts at vertex i * 3. Both
        // draw loops compute their start vertex from that.
        std::vector<Vertex> vertices;
        for (uint32_t i = 0; i < triangleCount; ++i) {
            // The triangles are strewn on a spiral: the radius runs from 0.2 to just under 0.8 and
            // the depth from 2.0 to 3.2 in 13 steps. For i = 100, i % 97 is 3 and i % 13 is 9,
            // which gives a radius of about 0.219 and a depth of 2.9.
            float a = i * 0.37f, r = 0.2f + 0.6f * (i % 97) / 97.0f;
            float x = r * std::cos(a), y = r * std::sin(a), z = 2.0f + (i % 13) * 0.1f;
            vertices.push_back({x, y, z, 0, 0, -1, 0, 0});
            vertices.push_back({x + 0.05f, y, z, 0, 0, -1, 1, 0});
            vertices.push_back({x, y + 0.05f, z, 0, 0, -1, 0, 1});
        }
        uint32_t bytes = static_cast<uint32_t>(vertices.size() * sizeof(Vertex));
        device->CreateVertexBuffer(bytes, D3DUSAGE_WRITEONLY, 0x112, D3DPOOL_MANAGED, &vb);
        uint8_t* data = nullptr;
        vb->Lock(0, 0, &data, 0);
        std::memcpy(data, vertices.data(), bytes);
        vb->Unlock();
        device->CreateTexture(64, 64, 0, 0, D3DFMT_R5G6B5, D3DPOOL_MANAGED, &texture);
        D3DMATRIX id;
        std::memset(&id, 0, sizeof id);
        id._11 = id._22 = id._33 = id._44 = 1;
        // With row vectors this gives w = z and a depth of 1.01 - 0.1 / z, so z = 2 lands at 0.96
        // and z = 3.2 at about 0.979. All the triangles therefore pass the near and far planes,
        // and dividing by w keeps them well inside the screen.
        D3DMATRIX proj = id;
        proj._33 = 1.01f;
        proj._34 = 1;
        proj._43 = -0.1f;
        proj._44 = 0;
        device->SetTransform(D3DTS_WORLD, &id);
        device->SetTransform(D3DTS_VIEW, &id);
        device->SetTransform(D3DTS_PROJECTION, &proj);
        D3DMATERIAL8 m;
        m.Diffuse = m.Ambient = {1, 1, 1, 1};
        device->SetMaterial(&m);
        D3DLIGHT8 light;
        light.Diffuse = {1, 1, 1, 1};
        // The light travels towards +z while the normals point to -z, so the faces are turned to
        // the light and get a diffuse share.
        light.Direction = {0.3f, -0.5f, 1};
        device->SetLight(0, &light);
        device->LightEnable(0, 1);
        device->SetRenderState(D3DRS_FOGENABLE, 1);
        device->SetRenderState(D3DRS_FOGTABLEMODE, D3DFOG_EXP2);
        // The corners run counterclockwise as seen on screen, which Direct3D's default culling
        // would throw away, leaving nothing to rasterise.
        device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        device->SetTexture(0, texture);
        device->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_LINEAR);
        device->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_LINEAR);
        // The shader, stream, texture and matrices set here stay bound; DrawFrame sets no state of
        // its own and relies on Open having run.
        device->SetVertexShader(0x112);
        device->SetStreamSource(0, vb, sizeof(Vertex));
        return true;
    }
    void WarmUp(); // compiles the shaders outside the timing
    void Close()
    {
        SafeRelease(texture);
        SafeRelease(vb);
        SafeRelease(device);
        SafeRelease(d3d);
    }
};

// One frame of batches of 100 triangles each.
void DrawFrame(Scene& s)
{
    s.device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF304050, 1.0f, 0);
    s.device->BeginScene();
    // Only full batches are drawn: 3000 triangles make 30 draws, and 250 would make 2 and leave
    // out the last 50. The draw counter uses the same whole division.
    for (uint32_t first = 0; first + 100 <= s.triangles; first += 100) {
        s.device->DrawPrimitive(D3DPT_TRIANGLELIST, first * 3, 100);
    }
    s.device->EndScene();
    s.device->Present(nullptr, nullptr, nullptr, nullptr);
}

void Scene::WarmUp() { DrawFrame(*this); }

void BM_GlTexturedLitFoggedBatches(benchmark::State& state)
{
    Scene s;
    if (!s.Open(GfxBackend::OpenGL, static_cast<uint32_t>(state.range(0)))) {
        state.SkipWithError("no GL device");
        return;
    }
    s.WarmUp();
    std::vector<uint32_t> pixels;
    uint32_t w, h;
    for (auto _ : state) {
        DrawFrame(s);
        GfxCaptureRenderTarget(s.device, &pixels, &w, &h); // waits for the frame
    }
    state.counters["draws/s"] =
        benchmark::Counter(static_cast<double>(state.iterations() * (s.triangles / 100)), benchmark::Counter::kIsRate);
    state.counters["triangles/s"] =
        benchmark::Counter(static_cast<double>(state.iterations() * s.triangles), benchmark::Counter::kIsRate);
    s.Close();
}
BENCHMARK(BM_GlTexturedLitFoggedBatches)->Arg(3000)->Arg(30000)->Unit(benchmark::kMillisecond);

// The CPU cost of a draw on the GL backend: single small triangles, every
// other one with blending and another world matrix, so the cost is the
// device's work per draw rather than the rasteriser's.
void BM_GlPerDraw(benchmark::State& state)
{
    Scene s;
    if (!s.Open(GfxBackend::OpenGL, 1000)) {
        state.SkipWithError("no GL device");
        return;
    }
    s.WarmUp();
    // The second matrix differs from the first only by a shift of 0.01 along x, so both halves of
    // the draws cover nearly the same pixels.
    D3DMATRIX worlds[2];
    std::memset(worlds, 0, sizeof worlds);
    for (D3DMATRIX& m : worlds)
        m._11 = m._22 = m._33 = m._44 = 1;
    worlds[1]._41 = 0.01f;
    std::vector<uint32_t> pixels;
    uint32_t w, h;
    // One scene spans the whole timed loop, with no clear or present between iterations, so the
    // loop holds just state changes, draws and the readback. WarmUp has already ended its own
    // scene by now.
    s.device->BeginScene();
    for (auto _ : state) {
        // Even triangles are drawn opaque and unshifted, odd ones blended and shifted. As the
        // count is even, the last draw of a pass differs from the first of the next, so both
        // states change before every draw after the first.
        for (uint32_t i = 0; i < s.triangles; ++i) {
            s.device->SetRenderState(D3DRS_ALPHABLENDENABLE, i & 1);
            s.device->SetTransform(D3DTS_WORLD, &worlds[i & 1]);
            s.device->DrawPrimitive(D3DPT_TRIANGLELIST, i * 3, 1);
        }
        GfxCaptureRenderTarget(s.device, &pixels, &w, &h); // waits for the draws
    }
    s.device->EndScene();
    state.counters["draws/s"] =
        benchmark::Counter(static_cast<double>(state.iterations() * s.triangles), benchmark::Counter::kIsRate);
    s.Close();
}
BENCHMARK(BM_GlPerDraw)->Unit(benchmark::kMillisecond);

// A screen-wide grid of thin pre-transformed triangles at 1280 by 1024, as
// the water's reflection is drawn: 32 columns by 128 rows of textured,
// half-transparent, fogged vertices at depth 0 and 1/w 1, one indexed strip,
// depth test off, drawn to the end each frame.
void BM_GlScreenGrid(benchmark::State& state)
{
    // The grid has 32 * 128 = 4096 vertices, which 16-bit indices can address. A larger grid must
    // stay within 65536.
    constexpr uint32_t kColumns = 32, kRows = 128, kWidth = 1280, kHeight = 1024;
    // The fields follow the order that kFvf prescribes: transformed position with rhw, then
    // diffuse colour, then one texture coordinate pair.
    struct GridVertex {
        float x, y, z, rhw;
        uint32_t diffuse;
        float u, v;
    };
    GfxSelectBackend(GfxBackend::OpenGL);
    IDirect3D8* d3d = Direct3DCreate8(D3D_SDK_VERSION);
    IDirect3DDevice8* device = nullptr;
    D3DPRESENT_PARAMETERS p{};
    p.Windowed = 1;
    p.BackBufferWidth = kWidth;
    p.BackBufferHeight = kHeight;
    p.BackBufferFormat = D3DFMT_X8R8G8B8;
    p.EnableAutoDepthStencil = 1;
    p.AutoDepthStencilFormat = D3DFMT_D16;
    if (!d3d ||
        FAILED(d3d->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING, &p, &device))) {
        SafeRelease(d3d);
        state.SkipWithError("no GL device");
        return;
    }
    constexpr uint32_t kFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;
    std::vector<GridVertex> vertices;
    for (uint32_t r = 0; r < kRows; ++r) {
        for (uint32_t i = 0; i < kColumns; ++i) {
            // The offset is at most 0.002, about half a texel of the 256-wide texture, and varies
            // from vertex to vertex so that the texture is sampled unevenly.
            const float wobble = 0.002f * std::sin(static_cast<float>(r * kColumns + i));
            // Dividing by the count less one puts the last column at x = 1280 and the last row at
            // y = 1024, so cells are about 41.3 by 8.1 pixels. The v coordinate falls from 1 at
            // the top to 0 at the bottom.
            vertices.push_back({static_cast<float>(i * kWidth) / (kColumns - 1),
                                static_cast<float>(r * kHeight) / (kRows - 1), 0.0f, 1.0f, 0x7FC0C0C0u,
                                static_cast<float>(i) / (kColumns - 1) + wobble,
                                1.0f - static_cast<float>(r) / (kRows - 1) + wobble});
        }
    }
    std::vector<uint16_t> indices;
    // Each pair of neighbouring rows gives 64 indices, lower vertex first, so the triangles wind
    // clockwise and survive the CCW culling. Rows are joined by repeating the last index of one
    // and the first of the next: 63, 31, 31, 64, 64, 32. That makes four empty triangles, and the
    // even number of extra indices keeps the winding. The total is 127 * 64 + 126 * 2 = 8380
    // indices.
    for (uint32_t r = 0; r + 1 < kRows; ++r) {
        if (r > 0) indices.push_back(static_cast<uint16_t>((r + 1) * kColumns));
        for (uint32_t k = 0; k < kColumns; ++k) {
            indices.push_back(static_cast<uint16_t>((r + 1) * kColumns + k));
            indices.push_back(static_cast<uint16_t>(r * kColumns + k));
        }
        if (r + 2 < kRows) indices.push_back(static_cast<uint16_t>(r * kColumns + kColumns - 1));
    }
    IDirect3DVertexBuffer8* vb = nullptr;
    IDirect3DIndexBuffer8* ib = nullptr;
    IDirect3DTexture8* texture = nullptr;
    const auto vertexBytes = static_cast<uint32_t>(vertices.size() * sizeof(GridVertex));
    const auto indexBytes = static_cast<uint32_t>(indices.size() * 2);
    // The vertices are rewritten every frame, hence the dynamic buffer, which the discarding lock
    // needs; the indices are filled once.
    device->CreateVertexBuffer(vertexBytes, D3DUSAGE_WRITEONLY | D3DUSAGE_DYNAMIC, kFvf, D3DPOOL_DEFAULT, &vb);
    device->CreateIndexBuffer(indexBytes, D3DUSAGE_WRITEONLY, D3DFMT_INDEX16, D3DPOOL_MANAGED, &ib);
    uint8_t* data = nullptr;
    ib->Lock(0, indexBytes, &data, 0);
    std::memcpy(data, indices.data(), indexBytes);
    ib->Unlock();
    device->CreateTexture(256, 256, 1, 0, D3DFMT_X8R8G8B8, D3DPOOL_MANAGED, &texture);
    D3DLOCKED_RECT rect{};
    texture->LockRect(0, &rect, nullptr, 0);
    for (uint32_t y = 0; y < 256; ++y) {
        // Rows are stepped by the pitch in bytes, since it may be larger than 256 * 4. The texel
        // at x = 3, y = 5 becomes 0xFF030506.
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(rect.pBits) + y * rect.Pitch);
        for (uint32_t x = 0; x < 256; ++x)
            row[x] = 0xFF000000u | (x << 16) | (y << 8) | ((x ^ y) & 255);
    }
    texture->UnlockRect(0);
    device->SetRenderState(D3DRS_ZENABLE, 0);
    device->SetRenderState(D3DRS_LIGHTING, 0);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device->SetRenderState(D3DRS_FOGENABLE, 1);
    device->SetRenderState(D3DRS_FOGTABLEMODE, D3DFOG_EXP);
    const float density = 0.1f;
    uint32_t densityBits = 0;
    // The render state takes a 32-bit integer holding the float's bits; converting the value
    // instead would turn 0.1 into 0.
    std::memcpy(&densityBits, &density, 4);
    device->SetRenderState(D3DRS_FOGDENSITY, densityBits);
    device->SetTexture(0, texture);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    // The second argument defaults to the current colour, which in stage 0 is the vertex diffuse.
    // The alpha is thus 0x7F, about half; the texture's own alpha of 0xFF would make the grid
    // opaque.
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
    device->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_LINEAR);
    device->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_LINEAR);
    device->SetVertexShader(kFvf);
    device->SetStreamSource(0, vb, sizeof(GridVertex));
    device->SetIndices(ib, 0);
    auto frame = [&] {
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF304050, 1.0f, 0);
        device->BeginScene();
        // Discarding gives up the old contents, so the whole buffer has to be written again before
        // the draw.
        vb->Lock(0, vertexBytes, &data, D3DLOCK_DISCARD);
        std::memcpy(data, vertices.data(), vertexBytes);
        vb->Unlock();
        // A strip of n indices makes n - 2 triangles, here 8378, of which 504 are the empty ones
        // at the row joins.
        device->DrawIndexedPrimitive(D3DPT_TRIANGLESTRIP, 0, kColumns * kRows, 0,
                                     static_cast<uint32_t>(indices.size() - 2));
        device->EndScene();
        device->Present(nullptr, nullptr, nullptr, nullptr);
        GfxFinishDrawing(device);
    };
    // One frame runs before the timing so that first-use work stays out of the figures.
    frame();
    for (auto _ : state) {
        frame();
    }
    SafeRelease(texture);
    SafeRelease(ib);
    SafeRelease(vb);
    SafeRelease(device);
    SafeRelease(d3d);
}
BENCHMARK(BM_GlScreenGrid)->Unit(benchmark::kMillisecond)->Iterations(200)->MeasureProcessCPUTime()->UseRealTime();

void BM_NullDevicePerDraw(benchmark::State& state)
{
    Scene s;
    if (!s.Open(GfxBackend::Null, 100)) {
        state.SkipWithError("no null device");
        return;
    }
    s.device->BeginScene();
    for (auto _ : state) {
        // One iteration is one draw with unchanged state, so the time per iteration is directly
        // the cost per draw.
        s.device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 100);
    }
    s.device->EndScene();
    s.Close();
}
BENCHMARK(BM_NullDevicePerDraw);

} // namespace

BENCHMARK_MAIN();
