/*
 * Creates the stage for a lake spot and dresses it with water, birds, light, fog and sky. Tables
 * hold the presets, mostly one row per spot and one column per time of day; SetupSpot loads the
 * rows for the weather into the light and fog objects, lets the night event replace them, and only
 * then applies the column of the current sky phase. Spot 1 adds a waterfall, which it loads before
 * the shared set-up and drives through the stage's virtual hooks.
 */
#include "stage/play/spots/StagePoint.h"

#include "engine/app/SharedResources.h"
#include "engine/render/MathHelpers.h"

namespace {

// One spot's fixed layout. Three tiles of 45 span 135 and seven tiles of 30 span 210, so spots 2
// and 4 have the wider water.
struct SpotLayout {
    int32_t tilesAcross;
    int32_t tilesDeep;
    float tileSize;
    int32_t flock;
    D3DCOLOR underwaterColour;
};

// Indexed by spot number minus 1. The last column holds the same colours as UNDER_FOG: 0xFF103838
// is 16, 56, 56 and 0xFF102030 is 16, 32, 48. Change both together, or the underwater colour and
// the fog will no longer match.
const SpotLayout SPOT_LAYOUTS[5] = {
    {3, 3, 45.0f, 0, 0xFF103838}, {7, 7, 30.0f, 1, 0xFF103838}, {3, 3, 45.0f, 2, 0xFF102030},
    {7, 7, 30.0f, 3, 0xFF102030}, {3, 3, 45.0f, 4, 0xFF102030},
};

// One time of day's pair of colours; the arrays below hold morning, midday and evening in that
// order, because the sky phase is the preset index.
struct SunPreset {
    uint32_t diffuse;
    uint32_t ambient;
};

// Above-water sun by weather: fine at spots 1-2, fine at 3-5, cloudy, rain, night.
const SunPreset SUN_FINE_NEAR[3] = {{0xA6A688, 0x82826E}, {0xF0F0F0, 0xA0A0A0}, {0xA69C88, 0x827864}};
const SunPreset SUN_FINE_FAR[3] = {{0x969678, 0x787864}, {0xCCCCCC, 0x828282}, {0x968C78, 0x6E6450}};
const SunPreset SUN_CLOUDY[3] = {{0x6E6E6E, 0x606060}, {0x828282, 0x6E6E6E}, {0x6E6E6E, 0x606060}};
const SunPreset SUN_RAIN[3] = {{0x5A5A5A, 0x555555}, {0x6E6E6E, 0x646464}, {0x5A5A5A, 0x555555}};
const SunPreset SUN_NIGHT[3] = {{0x303040, 0x202030}, {0x202030, 0x202030}, {0x404030, 0x303020}};
// Underwater sun: spots 1-2, spots 3-5, night.
const SunPreset UNDER_NEAR[3] = {{0x669999, 0x4C664C}, {0x669999, 0x4C664C}, {0x669999, 0x4C664C}};
const SunPreset UNDER_FAR[3] = {{0x669999, 0x4C664C}, {0x8686B9, 0x6C6C86}, {0x669999, 0x4C664C}};
const SunPreset UNDER_NIGHT[3] = {{0x324B4B, 0x263226}, {0x43435C, 0x363643}, {0x324C4C, 0x263226}};

// Colour channels are on a 0 to 255 scale. A FogSet holds one preset for each sky phase, in the
// same order as the sun presets.
struct FogPreset {
    float r, g, b, density;
};
using FogSet = FogPreset[3];

const FogSet FOG_FINE[5] = {
    {{129, 118, 115, 0.007f}, {128, 128, 128, 0.002f}, {128, 42, 20, 0.0058f}},
    {{109, 96, 92, 0.005f}, {121, 123, 125, 0.0045f}, {131, 46, 20, 0.0037f}},
    {{115, 117, 129, 0.006f}, {111, 115, 125, 0.0045f}, {128, 45, 23, 0.005f}},
    {{115, 117, 129, 0.006f}, {111, 115, 125, 0.0045f}, {128, 45, 23, 0.005f}},
    {{115, 117, 129, 0.006f}, {111, 115, 125, 0.0045f}, {128, 45, 23, 0.005f}},
};
// The greys are the same at all five spots and only the density differs: in the morning spot 4 has
// 0.006 against 0.018 at spot 1.
const FogSet FOG_CLOUDY[5] = {
    {{70, 70, 70, 0.018f}, {90, 90, 90, 0.015f}, {60, 60, 60, 0.017f}},
    {{70, 70, 70, 0.018f}, {90, 90, 90, 0.015f}, {60, 60, 60, 0.017f}},
    {{70, 70, 70, 0.016f}, {90, 90, 90, 0.014f}, {60, 60, 60, 0.017f}},
    {{70, 70, 70, 0.006f}, {90, 90, 90, 0.005f}, {60, 60, 60, 0.007f}},
    {{70, 70, 70, 0.012f}, {90, 90, 90, 0.011f}, {60, 60, 60, 0.013f}},
};
const FogSet FOG_RAIN[5] = {
    {{60, 60, 60, 0.02f}, {70, 70, 70, 0.018f}, {50, 50, 50, 0.019f}},
    {{60, 60, 60, 0.02f}, {70, 70, 70, 0.018f}, {50, 50, 50, 0.019f}},
    {{60, 60, 60, 0.02f}, {70, 70, 70, 0.018f}, {50, 50, 50, 0.019f}},
    {{60, 60, 60, 0.008f}, {70, 70, 70, 0.007f}, {50, 50, 50, 0.009f}},
    {{60, 60, 60, 0.016f}, {70, 70, 70, 0.015f}, {50, 50, 50, 0.017f}},
};
const FogSet FOG_NIGHT = {{32, 32, 32, 0.012f}, {32, 32, 32, 0.015f}, {32, 32, 32, 0.012f}};
// At spots 4 and 5 the midday density is half that of morning and evening, 0.08 against 0.16; the
// other spots keep 0.1 all day.
const FogSet UNDER_FOG[5] = {
    {{16, 56, 56, 0.1f}, {16, 56, 56, 0.1f}, {16, 56, 56, 0.1f}},
    {{16, 56, 56, 0.1f}, {16, 56, 56, 0.1f}, {16, 56, 56, 0.1f}},
    {{16, 32, 48, 0.1f}, {16, 32, 48, 0.1f}, {16, 32, 48, 0.1f}},
    {{16, 32, 48, 0.16f}, {16, 32, 48, 0.08f}, {16, 32, 48, 0.16f}},
    {{16, 32, 48, 0.16f}, {16, 32, 48, 0.08f}, {16, 32, 48, 0.16f}},
};
const FogSet UNDER_FOG_NIGHT = {{8, 32, 48, 0.3f}, {8, 32, 48, 0.3f}, {8, 32, 48, 0.3f}};

// Taking the array by reference fixes its length at three, so a table of another size does not
// compile. This only stores the presets; ApplyPreset selects one later.
void SetSunPresets(CSunLight* light, const SunPreset (&presets)[3])
{
    for (int32_t i = 0; i < 3; ++i) {
        light->SetPreset(i, presets[i].diffuse, presets[i].ambient);
    }
    light->SetDirection(-1.0f, -1.0f, -1.0f);
}

void SetFogPresets(CFogControl* fog, const FogSet& presets)
{
    for (int32_t i = 0; i < 3; ++i) {
        fog->m_ColourPresets[i] = FogColour{presets[i].r, presets[i].g, presets[i].b};
        fog->m_DensityPresets[i] = presets[i].density;
    }
}

} // namespace

// Maps the zero-based lake spot to the one-based spot classes: 2 gives CStagePoint3, whose table
// index is again 2. The stage comes from new, so the caller owns it and must handle null.
CStage* NewStageForSpot(int32_t lakeSpot)
{
    switch (lakeSpot) {
    case 0:
        return new CStagePoint1;
    case 1:
        return new CStagePoint2;
    case 2:
        return new CStagePoint3;
    case 3:
        return new CStagePoint4;
    case 4:
        return new CStagePoint5;
    default:
        return nullptr;
    }
}

int32_t CStagePoint::SetupSpot()
{
    // The tables are read without a range check, so m_Spot has to be 1 to 5, as the five
    // subclasses pass it.
    const int32_t index = m_Spot - 1;
    const SpotLayout& layout = SPOT_LAYOUTS[index];
    if (m_Spot == 5) {
        m_ModelLibrary.SetFolder("data\\cmn\\");
        m_ModelLibrary.SetPackName("");
    }
    m_Sky.m_Transform.m_Position = D3DXVECTOR3(0, 0, 0);
    if (!m_WaterSurface.Create(Device(), layout.tilesAcross, layout.tilesDeep, layout.tileSize, layout.tileSize,
                               &Shared()->m_TextureLibrary)) {
        // A failure here leaves the rest of the set-up undone, so the stage must not be used after
        // a 0.
        return 0;
    }
    m_WaterSurface.m_Transform.m_Position = D3DXVECTOR3(0, 0, 0);
    m_Birds.Place(layout.flock);
    m_Birds.m_Shown = 1;
    if (m_Spot == 4) {
        m_Boat.m_Placement.m_Position = D3DXVECTOR3(-16.0f, 0.0f, 5.05f);
        m_Boat.m_Placement.GetWorldMatrix();
    }
    PlaceSpotCamera(D3DXVECTOR3(0, 1.7f, 0), -0.05f);

    const bool far = m_Spot >= 3;
    switch (LightPreset()) {
    case LIGHT_PRESET_CLOUDY:
        SetSunPresets(&m_SunLight, SUN_CLOUDY);
        SetFogPresets(&m_Fog, FOG_CLOUDY[index]);
        break;
    case LIGHT_PRESET_RAIN:
        SetSunPresets(&m_SunLight, SUN_RAIN);
        SetFogPresets(&m_Fog, FOG_RAIN[index]);
        break;
    // Fine weather and any unlisted preset land here, and this is the only weather whose sun
    // differs between near and far spots.
    default:
        SetSunPresets(&m_SunLight, far ? SUN_FINE_FAR : SUN_FINE_NEAR);
        SetFogPresets(&m_Fog, FOG_FINE[index]);
        break;
    }
    SetSunPresets(&m_UnderwaterSunLight, far ? UNDER_FAR : UNDER_NEAR);
    SetFogPresets(&m_UnderwaterFog, UNDER_FOG[index]);

    m_WhiteLight.Init();
    m_WhiteLight.SetDiffuse(1, 1, 1, 1);
    m_WhiteLight.SetAmbient(0, 0, 0, 1);
    m_WhiteLight.SetDirection(-1, -1, -1);
    m_UpLight.Init();
    m_UpLight.SetDiffuse(0.8f, 0.8f, 0.8f, 1);
    m_UpLight.SetAmbient(0, 0, 0, 1);
    m_UpLight.SetDirection(0, 1, 0);

    // Sky states share one number range: 0 to 2 are the times of day in fine weather, 3 is cloudy
    // and 4 is rain, taken straight from the light presets. The fine preset is 6, so it has to be
    // swapped for the phase.
    m_Sky.SetState(LightPreset() == LIGHT_PRESET_FINE ? SkyPhase() : LightPreset());
    m_Night = 0;
    // The goal must be set up and active before this runs, since IsType answers 0 for an inactive
    // goal. The block comes after the weather choice because it overwrites those presets, the sky
    // state and the birds' shown flag.
    if (far && Goal().IsType(EVENT_GOAL_HEAVY_BAG)) {
        m_Night = 1;
        SetSunPresets(&m_SunLight, SUN_NIGHT);
        SetSunPresets(&m_UnderwaterSunLight, UNDER_NIGHT);
        SetFogPresets(&m_Fog, FOG_NIGHT);
        SetFogPresets(&m_UnderwaterFog, UNDER_FOG_NIGHT);
        m_Sky.SetState(5);
        m_Birds.m_Shown = 0;
    }
    // Applied last, so that the chosen column comes from the final presets; done before the night
    // block, the day colours would stay in effect.
    m_SunLight.ApplyPreset(SkyPhase());
    m_UnderwaterSunLight.ApplyPreset(SkyPhase());
    m_Fog.ApplyPreset(SkyPhase());
    m_UnderwaterFog.ApplyPreset(SkyPhase());
    m_LensFlare.SetPreset(SkyPhase());
    // Taken from the layout by night as well; only the fog and the lights change for the night
    // event.
    m_UnderwaterColour = layout.underwaterColour;
    return 1;
}

// ---- spot 1 -------------------------------------------------------------------------

CStagePoint1::~CStagePoint1() { m_Waterfall.Release(); }

int32_t CStagePoint1::SetupSpot()
{
    m_ModelLibrary.SetFolder("data\\point1\\");
    // The folder is set first because the model library is handed to the load. The sound is tried
    // only once the load has succeeded, and either failure ends the set-up before the shared part.
    if (!m_Waterfall.Load(Device(), "data\\point1\\", &m_ModelLibrary, &m_TextureLibrary,
                          &Shared()->m_TextureLibrary) ||
        FAILED(m_Waterfall.LoadSound(SoundDevice()))) {
        return 0;
    }
    m_ModelLibrary.SetPackName("");
    return CStagePoint::SetupSpot();
}

void CStagePoint1::UpdateSpot(CKeyMouseInput* input)
{
    // The waterfall stands still while the pause menu or the display settings are open. Otherwise
    // it gets the boat's current world matrix on each update.
    if (State() != STAGE_PAUSE_MENU && State() != STAGE_DISPLAY_SETTINGS) {
        m_Waterfall.Update(0.0025f, 0.005f, *m_Boat.m_Placement.GetWorldMatrix());
    }
}

void CStagePoint1::ReleaseSpotObjects() { m_Waterfall.Release(); }

void CStagePoint1::StopSpotSounds() { m_Waterfall.StopSound(); }

void CStagePoint1::DrawSpotObjects(IDirect3DDevice8* device, int32_t nearOnly) { m_Waterfall.Draw(device, nearOnly); }
