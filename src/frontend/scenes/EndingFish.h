// The ending's bass: a lake fish's parts and swim actions under a small
// free-swimming behaviour of its own that keeps it in front of a fixed
// camera. It turns back when it strays to either side of the view or too
// far away, and otherwise cruises, darts, rises, sinks and now and then
// leaps with its mouth open. One Steer is one frame step.
#pragma once

#include <cstdint>

#include "world/fish/Fish.h"

class CEndingFish {
public:
    // The four parts from folder (loose files: the libraries' pack names are
    // the caller's), the fish placed at the right of the view heading left
    // in a glide of glideSteps frame steps. 1, or 0 when a part fails.
    int Load(IDirect3DDevice8* device, CModelLibrary* models, CTextureLibrary* textures, const char* folder,
             int32_t glideSteps);
    void SetSpeedFromScale() { m_Fish.InitSpeed(); }
    void SetAction(int32_t action, float turnAngle, int32_t duration) { m_Fish.SetAction(action, turnAngle, duration); }
    void Steer(const D3DXMATRIX& view);
    // The head, the skinned body in its swim pose, the fins.
    void Draw(IDirect3DDevice8* device);
    void Release() { m_Fish.ReleaseParts(); }

    CFish m_Fish;

private:
    void Cruise(float h, float d, float heading);
    void Forward(float factor) { m_Fish.m_Transform.MoveForward(factor * m_Fish.m_Speed); }
    void PitchBy(float a);
    void Level(float k);
    void Settle(const D3DXVECTOR3& start);
};
