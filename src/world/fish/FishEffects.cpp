/*
 * Each spawn call leaves its effects pointer unused and hands a kind name, a position and a size
 * to one process-wide recorder; while that recorder is empty the event is dropped.
 */
#include "world/fish/FishEffects.h"

namespace {

// The function-local static is built on first use, so a recorder can be installed even while
// another file's statics are being set up.
FishEffectsRecorder& Recorder()
{
    static FishEffectsRecorder recorder;
    return recorder;
}

void Record(const char* kind, const D3DXVECTOR3& at, float size)
{
    if (Recorder()) {
        Recorder()(kind, at, size);
    }
}

} // namespace

void FishSetEffectsRecorder(FishEffectsRecorder recorder) { Recorder() = std::move(recorder); }

void FishSpawnStrikeSplash(CWaterEffects*, const D3DXVECTOR3& at) { Record("strike", at, 0); }

void FishSpawnThrashSplash(CWaterEffects*, const D3DXVECTOR3& at) { Record("thrash", at, 0); }

void FishSpawnBubble(CWaterEffects*, const D3DXVECTOR3& at, float size) { Record("bubble", at, size); }

void FishSpawnSandPuff(CWaterEffects*, const D3DXVECTOR3& at) { Record("sand", at, 0); }
