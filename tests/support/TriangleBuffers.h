// Model buffers made by hand for collision meshes: vertex and index buffers
// on a device, laid out as a model holds them, released when the holder
// goes.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <deque>
#include <utility>
#include <vector>

#include "engine/render/Model.h"
#include "host/gfx/D3D8.h"

struct MeshTriangle {
    D3DXVECTOR3 a, b, c;
};

class TriangleBuffers {
public:
    explicit TriangleBuffers(IDirect3DDevice8* device) : m_Device(device) {}
    ~TriangleBuffers()
    {
        for (ModelBuffers& b : m_Buffers) {
            SafeRelease(std::experimental::get_underlying(b.vertexBuffer));
            SafeRelease(std::experimental::get_underlying(b.indexBuffer));
        }
    }
    TriangleBuffers(const TriangleBuffers&) = delete;
    TriangleBuffers& operator=(const TriangleBuffers&) = delete;

    // Buffers as a model holds them: the positions first in every vertex of
    // the format's size, the rest of each vertex filled with junk.
    ModelBuffers* Make(const std::vector<D3DXVECTOR3>& positions, const std::vector<uint16_t>& indices,
                       uint32_t fvf = 0x112, uint32_t vertexSize = 32, uint32_t primitiveType = 4)
    {
        ModelBuffers b{};
        uint32_t vbBytes = static_cast<uint32_t>(positions.size()) * vertexSize;
        uint32_t ibBytes = static_cast<uint32_t>(indices.size()) * 2;
        EXPECT_EQ(m_Device->CreateVertexBuffer(vbBytes, 0, 0, D3DPOOL_MANAGED,
                                               &std::experimental::get_underlying(b.vertexBuffer)),
                  D3D_OK);
        EXPECT_EQ(m_Device->CreateIndexBuffer(ibBytes, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED,
                                              &std::experimental::get_underlying(b.indexBuffer)),
                  D3D_OK);
        uint8_t* p = nullptr;
        b.vertexBuffer->Lock(0, 0, &p, 0);
        std::memset(p, 0x7F, vbBytes);
        for (size_t i = 0; i < positions.size(); ++i) {
            std::memcpy(p + i * vertexSize, &positions[i], 12);
        }
        b.vertexBuffer->Unlock();
        b.indexBuffer->Lock(0, 0, &p, 0);
        std::memcpy(p, indices.data(), ibBytes);
        b.indexBuffer->Unlock();
        b.vertexCount = static_cast<uint32_t>(positions.size());
        b.indexCount = static_cast<uint32_t>(indices.size());
        b.fvf = fvf;
        b.stride = vertexSize;
        b.primitiveType = primitiveType;
        m_Buffers.push_back(std::move(b));
        return &m_Buffers.back();
    }

    // A triangle list of the given triangles.
    ModelBuffers* MakeList(const std::vector<MeshTriangle>& triangles, uint32_t fvf = 0x112, uint32_t vertexSize = 32)
    {
        std::vector<D3DXVECTOR3> positions;
        std::vector<uint16_t> indices;
        for (const MeshTriangle& t : triangles) {
            for (const D3DXVECTOR3& v : {t.a, t.b, t.c}) {
                indices.push_back(static_cast<uint16_t>(positions.size()));
                positions.push_back(v);
            }
        }
        return Make(positions, indices, fvf, vertexSize);
    }

private:
    IDirect3DDevice8* m_Device;
    std::deque<ModelBuffers> m_Buffers; // stays put as it grows
};
