// The camera of the opening fly-through: the eye and the point looked at
// each follow a Catmull-Rom spline through their track, both through their
// whole track in the same 300 frame steps whatever the number of points.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/render/CubicSegment.h"
#include "host/dx/DxMath.h"

constexpr int32_t CAMERA_PATH_STEPS = 300;

class CCameraPath {
public:
    CCameraPath();

    // Reads folder + "cam_pos.dat" and takes its tracks; 1, or 0 when the
    // file is missing or short (the tracks are left as they were).
    int Load(const char* folder);
    // Copies both tracks and rewinds.
    void SetTracks(const D3DXVECTOR3* eyePoints, uint32_t eyeCount, const D3DXVECTOR3* targetPoints,
                   uint32_t targetCount);
    // Back to the first segment of both tracks, done cleared.
    void Rewind();
    // One frame step along both tracks, the eye first.
    void Advance();
    void GetEye(D3DXVECTOR3* out) const;
    void GetTarget(D3DXVECTOR3* out) const;
    void Free();

    // Set when either track has reached its last point.
    int32_t m_Done = 0;

private:
    struct Track {
        CCubicSegment segment;
        std::unique_ptr<D3DXVECTOR3[]> points;
        uint32_t count = 0;
        uint32_t index = 0;
        float t = 0;
        float step = 0;
    };
    void RewindTrack(Track& track);
    void AdvanceTrack(Track& track);
    static void SetTrack(Track& track, const D3DXVECTOR3* points, uint32_t count);

    Track m_Eye;
    Track m_Target;
    int32_t m_Duration = CAMERA_PATH_STEPS;
};
