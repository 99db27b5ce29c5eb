/*
 * Runs a small flock of water birds, each with its own state. Load picks the model by spot and
 * places the flock, Place scatters the birds round a centre and sets them floating, Update moves
 * each bird one step, and Draw draws them all with the first material. Decisions fall while
 * floating, which leads to paddling or turning; both run a counter down into gliding, and gliding
 * returns to floating once the bird's last step was almost nothing.
 */
#include "world/environment/WaterBirds.h"

#include <cmath>

#include "engine/platform/GameRandom.h"
#include "engine/render/MathHelpers.h"
#include "engine/render/Model.h"
#include "engine/render/ModelLibrary.h"
#include "engine/render/TextureLibrary.h"
#include "host/dx/D3DXMesh.h"

const float BIRD_FLOCK_CENTRES[BIRD_FLOCK_COUNT][2] = {
    {-42, 35}, {-49, -46}, {66, 20}, {-66, -48}, {-58, 44},
};

namespace {

constexpr float kDegree = 0.017453292f;
constexpr float kWiggle = 0.0087266462f;
constexpr float kHalfTurn = 3.1415925f;

float Fraction() { return GameRandFraction(); }

void StartPaddle(WaterBird& bird)
{
    bird.state = BIRD_PADDLE;
    // Gives 5 to 7. The counter is lowered before it is tested for being below zero, so the
    // paddling lasts 6 to 8 updates.
    bird.counter = GameRand() % 3 + 5;
}

} // namespace

int CWaterBirds::Load(IDirect3DDevice8* device, CModelLibrary* models, CTextureLibrary* textures, int32_t spot)
{
    if (!device || !models) return 0;
    models->SetFolder("data\\cmn\\");
    if (textures) textures->SetFolder("data\\cmn\\");
    m_Model =
        models->GetXop(device, spot >= 2 ? "woody.xop" : "kamo.xop", D3DUSAGE_WRITEONLY, D3DPOOL_MANAGED, textures, 1);
    // The birds are drawn as mesh subsets: a model of strips has no mesh.
    m_Buffers = m_Model && m_Model->GetMesh() ? m_Model->GetBuffers() : nullptr;
    if (!m_Buffers || m_Buffers->materials.empty()) {
        // Both pointers are cleared together, so Draw, which checks only the buffers, never
        // reaches a model without a mesh.
        m_Model = nullptr;
        m_Buffers = nullptr;
        return 0;
    }
    Place(0);
    return 1;
}

void CWaterBirds::Place(int32_t flock)
{
    // Out of range numbers are clamped: -1 takes flock 0 and 9 takes flock 4.
    const float* centre = BIRD_FLOCK_CENTRES[flock < 0 ? 0 : flock > 4 ? 4 : flock];
    m_Centre = D3DXVECTOR3(centre[0], 0.0f, centre[1]);
    for (WaterBird& bird : m_Birds) {
        // Each placement starts afresh, so headings and sizes do not pile
        // up from one day to the next.
        bird.transform.Reset();
        float x = m_Centre.x + 6.0f * Fraction() - 3.0f;
        float z = m_Centre.z + 6.0f * Fraction() - 3.0f;
        bird.transform.m_Position = D3DXVECTOR3(x, 0.0f, z);
        bird.transform.Yaw(Fraction() * kHalfTurn);
        bird.transform.Scale(0.7f + static_cast<float>(GameRand()) / 65534.0f);
        bird.velocity = D3DXVECTOR3(0, 0, 0);
        bird.state = BIRD_FLOAT;
        bird.counter = 0;
        bird.wiggle = 0;
    }
}

void CWaterBirds::Update(const D3DXMATRIX* view)
{
    for (WaterBird& bird : m_Birds) {
        CTransform& t = bird.transform;
        const D3DXVECTOR3 old = t.m_Position;
        // Applied in every state: a draw of 0 moves the bird by -0.001 and one of 32767 by 0.010,
        // so it mostly creeps forward.
        t.MoveForward(static_cast<float>(GameRand()) * 0.00000033570359f - 0.001f);
        switch (bird.state) {
        case BIRD_FLOAT: {
            float d = Vec3Length(m_Centre - t.m_Position);
            if (d > 3.0f) {
                D3DXVECTOR3 local;
                // The centre as seen by the bird. Negative z means it lies behind, so the bird
                // turns by up to 10 degrees, the side chosen by the sign of x; once the centre is
                // ahead it paddles.
                TransformToLocal(&local, m_Centre, *t.GetWorldMatrix());
                if (local.z < 0.0f) {
                    float turn = Fraction() * 10.0f * kDegree;
                    t.Yaw(std::atan2(local.x, local.z) > 0.0f ? turn : -turn);
                } else {
                    StartPaddle(bird);
                }
            } else if (GameRand() % 50 == 0) {
                StartPaddle(bird);
            } else if (GameRand() % 50 == 0) {
                // Two of the three remainders choose left, so left comes up twice as often. The
                // counter of 10 to 15 makes 11 to 16 updates of turning.
                bird.state = GameRand() % 3 != 0 ? BIRD_TURN_LEFT : BIRD_TURN_RIGHT;
                bird.counter = GameRand() % 6 + 10;
            }
            break;
        }
        case BIRD_PADDLE:
            // Comes on top of the forward step made above for all states.
            t.MoveForward(0.004f);
            if (--bird.counter < 0) bird.state = BIRD_GLIDE;
            break;
        case BIRD_TURN_LEFT:
        case BIRD_TURN_RIGHT: {
            float turn = Fraction() * 5.0f * kDegree;
            t.Yaw(bird.state == BIRD_TURN_LEFT ? turn : -turn);
            if (--bird.counter < 0) bird.state = BIRD_GLIDE;
            break;
        }
        case BIRD_GLIDE: {
            // Still the velocity stored at the end of the previous update, as this update's is
            // worked out only after the switch.
            float s = Vec3Length(bird.velocity);
            if (s < 0.0001f) bird.state = BIRD_FLOAT;
            if (s > 0.001f) {
                // Bit 8 of a count from 0 to 31 changes every eight updates, so the bird swings
                // half a degree per update one way for eight, then the other way for eight.
                bird.wiggle = (bird.wiggle + 1) % 32;
                t.Yaw((bird.wiggle & 8) ? kWiggle : -kWiggle);
            }
            break;
        }
        default:
            break;
        }
        bird.velocity = (t.m_Position - old) * 0.97f;
    }
}

void CWaterBirds::Draw(IDirect3DDevice8* device)
{
    if (!m_Shown || !device || !m_Buffers) return;
    ID3DXMesh* mesh = m_Model->GetMesh();
    const ModelMaterial& first = m_Buffers->materials[0];
    device->SetMaterial(&first.material);
    device->SetTexture(0, first.texture);
    for (WaterBird& bird : m_Birds) {
        D3DXMATRIX world;
        // The flip comes first and so acts in the model's own space, leaving the bird's place in
        // the world unchanged.
        D3DXMatrixMultiply(&world, &g_FlipZMatrix, bird.transform.GetWorldMatrix());
        device->SetTransform(D3DTS_WORLD, &world);
        // DrawSubset sets no material or texture itself, so it relies on the ones set before the
        // loop.
        mesh->DrawSubset(0);
    }
}
