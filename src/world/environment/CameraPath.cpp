/*
 * Moves two points, the eye and the one looked at, along splines through their tracks. SetTracks
 * copies the points and rewinds; each Advance then adds a fixed step to a track's t and, when t
 * reaches 1, moves on to the next pair of points. GetEye and GetTarget evaluate the current
 * segments, and m_Done is shared by both tracks.
 */
#include "world/environment/CameraPath.h"

#include <algorithm>
#include <new>

#include "world/environment/CamPosFile.h"

CCameraPath::CCameraPath() { Rewind(); }

int CCameraPath::Load(const char* folder)
{
    CCamPosFile file;
    if (!file.Read(folder)) {
        return 0;
    }
    const D3DXVECTOR3* eye = nullptr;
    const D3DXVECTOR3* target = nullptr;
    uint16_t eyeCount = 0, targetCount = 0;
    file.GetTrack(0, &eye, &eyeCount);
    file.GetTrack(1, &target, &targetCount);
    SetTracks(eye, eyeCount, target, targetCount);
    return 1;
}

void CCameraPath::SetTrack(Track& track, const D3DXVECTOR3* points, uint32_t count)
{
    track.points.reset();
    track.count = 0;
    if (!points || count == 0) {
        return;
    }
    track.points.reset(new (std::nothrow) D3DXVECTOR3[count]);
    if (!track.points) {
        return;
    }
    std::copy(points, points + count, track.points.get());
    track.count = count;
}

void CCameraPath::SetTracks(const D3DXVECTOR3* eyePoints, uint32_t eyeCount, const D3DXVECTOR3* targetPoints,
                            uint32_t targetCount)
{
    SetTrack(m_Eye, eyePoints, eyeCount);
    SetTrack(m_Target, targetPoints, targetCount);
    Rewind();
}

void CCameraPath::RewindTrack(Track& track)
{
    track.index = 0;
    track.t = 0;
    const uint32_t n = track.count;
    if (n >= 2) {
        // Four points make three segments: 3 / 300 gives 0.01 a step, so 100 steps a segment.
        track.step = static_cast<float>(n - 1) / static_cast<float>(m_Duration);
        const D3DXVECTOR3* p = track.points.get();
        // The first point stands in for the missing one before it; with just two points the last
        // is doubled as well.
        track.segment.SetPoints(p[0], p[0], p[1], p[std::min<uint32_t>(2, n - 1)]);
    } else if (n == 1) {
        // A lone point ends its track at the first Advance.
        track.step = 1;
        const D3DXVECTOR3& p = track.points[0];
        track.segment.SetPoints(p, p, p, p);
    } else {
        track.step = 0;
        const D3DXVECTOR3 origin(0, 0, 0);
        track.segment.SetPoints(origin, origin, origin, origin);
    }
}

void CCameraPath::Rewind()
{
    RewindTrack(m_Eye);
    RewindTrack(m_Target);
    m_Done = 0;
}

void CCameraPath::AdvanceTrack(Track& track)
{
    track.t += track.step;
    if (track.t < 1) {
        return;
    }
    track.index += 1;
    // The remainder is kept, so the speed stays even across a joint.
    track.t -= 1;
    const uint32_t last = track.count > 0 ? track.count - 1 : 0;
    if (track.index >= last) {
        track.index = last;
        track.t = 1;
        m_Done = 1;
    }
    if (track.count == 0) {
        return; // an empty track stays at the origin
    }
    auto point = [&](int64_t i) -> const D3DXVECTOR3& {
        // Signed 64 bits let i - 1 go to -1 at index 0 and clamp to the first point instead of
        // wrapping round.
        return track.points[static_cast<size_t>(std::clamp<int64_t>(i, 0, last))];
    };
    const int64_t i = track.index;
    track.segment.SetPoints(point(i - 1), point(i), point(i + 1), point(i + 2));
}

void CCameraPath::Advance()
{
    AdvanceTrack(m_Eye);
    AdvanceTrack(m_Target);
}

void CCameraPath::GetEye(D3DXVECTOR3* out) const
{
    if (out) {
        *out = m_Eye.segment.Evaluate(m_Eye.t);
    }
}

void CCameraPath::GetTarget(D3DXVECTOR3* out) const
{
    if (out) {
        *out = m_Target.segment.Evaluate(m_Target.t);
    }
}

void CCameraPath::Free()
{
    m_Eye.points.reset();
    m_Eye.count = 0;
    m_Target.points.reset();
    m_Target.count = 0;
}
