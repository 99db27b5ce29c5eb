// What a fish and the school spawn into the stage's water effects: splashes
// where a fish strikes or thrashes at the surface, bubbles while hooked, sand
// puffs where it touches the bottom. A null effects object takes nothing.
//
// The water effects class is not part of the fish code; until it is in
// place these forward to a recorder that tests can install.
#pragma once

#include <functional>
#include <string>

#include "host/dx/DxMath.h"

class CWaterEffects;

void FishSpawnStrikeSplash(CWaterEffects* effects, const D3DXVECTOR3& at);
void FishSpawnThrashSplash(CWaterEffects* effects, const D3DXVECTOR3& at);
void FishSpawnBubble(CWaterEffects* effects, const D3DXVECTOR3& at, float size);
void FishSpawnSandPuff(CWaterEffects* effects, const D3DXVECTOR3& at);

// Tests: every spawn with its kind ("strike", "thrash", "bubble", "sand"),
// whatever the effects pointer; an empty function stops recording.
using FishEffectsRecorder = std::function<void(const std::string& kind, const D3DXVECTOR3& at, float size)>;
void FishSetEffectsRecorder(FishEffectsRecorder recorder);
