// Three water birds paddling about a flock centre on the water surface: a
// duck at lake spots 1 and 2, a wading bird at spots 3 to 5. Shown by day,
// hidden in the night event. Scenery only: nothing else reads them.
#pragma once

#include <cstdint>

#include "engine/render/Transform.h"
#include "host/gfx/D3D8.h"

class CModel;
class CModelLibrary;
class CTextureLibrary;
struct ModelBuffers;

constexpr int32_t WATER_BIRD_COUNT = 3;
constexpr int32_t BIRD_FLOCK_COUNT = 5;
// The flock centres (x, z) by flock index; an index above 4 uses row 4.
extern const float BIRD_FLOCK_CENTRES[BIRD_FLOCK_COUNT][2];

enum WaterBirdState : int32_t {
    BIRD_FLOAT = 0,
    BIRD_PADDLE = 1,
    BIRD_TURN_LEFT = 2,  // turns by positive angles
    BIRD_TURN_RIGHT = 3, // turns by negative angles
    BIRD_GLIDE = 4,
};

struct WaterBird {
    CTransform transform;
    D3DXVECTOR3 velocity{0, 0, 0};
    int32_t state = BIRD_FLOAT;
    int32_t counter = 0;
    int32_t wiggle = 0;
};

class CWaterBirds {
public:
    // "woody.xop" from spot index 2 on, else "kamo.xop", from "data\cmn\"
    // (the caller sets the packs); then placed at flock 0. 1 or 0.
    int Load(IDirect3DDevice8* device, CModelLibrary* models, CTextureLibrary* textures, int32_t spot);
    // Each bird anew about the flock's centre, at a random heading and size.
    void Place(int32_t flock);
    // The view matrix is not used.
    void Update(const D3DXMATRIX* view);
    void Draw(IDirect3DDevice8* device);

    const D3DXVECTOR3& Centre() const { return m_Centre; }
    const WaterBird& Bird(int32_t i) const { return m_Birds[i]; }
    WaterBird& Bird(int32_t i) { return m_Birds[i]; }
    const CModel* Model() const { return m_Model; }

    int32_t m_Shown = 0; // written by the spot set-up

private:
    D3DXVECTOR3 m_Centre{0, 0, 0};
    WaterBird m_Birds[WATER_BIRD_COUNT];
    CModel* m_Model = nullptr; // owned by the model library
    ModelBuffers* m_Buffers = nullptr;
};
