/*
 * Presents a landed fish in two stages stepped by Update: the kind banner zooms to full size, then
 * the numbers count up while the plaque and the species banner fade in and a flash dies away. Load
 * makes the sprites, Layout places them, and Show rewinds the run and clears m_Active, so the
 * owner must set m_Active after Show before Update or Render does anything. m_Zoomed and m_Counted
 * mark the end of the two stages, and Render reads them to decide on the flash.
 */
#include "stage/hud/CatchPanel.h"

#include "engine/app/SharedResources.h"
#include "engine/platform/SoundBank.h"
#include "engine/ui/CellSprite.h"

namespace {

// Turns an opacity of 0 to 1 into white with that alpha; 0.5 gives 127, so 0x7FFFFFFF. Callers
// must keep the range: 1.02 would give 260, which the shift cuts to 4, almost transparent.
D3DCOLOR FadedBy(float alpha) { return (static_cast<uint32_t>(alpha * 255.0f) << 24) | 0xFFFFFFu; }

// The kind banners, a texel short of their cells' right and bottom edges;
// kind 3 shows the third.
constexpr HudCellId kKindCells[4] = {HUD_CELL_NICE_CATCH, HUD_CELL_BIG_BASS, HUD_CELL_MONSTER, HUD_CELL_MONSTER};
constexpr int32_t kKindWidth = 183, kKindHeight = 47;
constexpr HudCellId kGradeCells[4] = {HUD_CELL_LARGEMOUTH_BASS, HUD_CELL_SMALLMOUTH_BASS, HUD_CELL_BLUEGILL,
                                      HUD_CELL_TROUT};

// The plaque's pieces by grade row: its left end, its middle, its right end.
constexpr HudCellId kLetterCells[2][3] = {
    {HUD_CELL_BASS_PLAQUE_LEFT, HUD_CELL_BASS_PLAQUE_MIDDLE, HUD_CELL_BASS_PLAQUE_RIGHT},
    {HUD_CELL_PANFISH_PLAQUE_LEFT, HUD_CELL_PANFISH_PLAQUE_MIDDLE, HUD_CELL_PANFISH_PLAQUE_RIGHT},
};

int PieceOf(int letter) { return letter == 0 ? 0 : (letter == 5 ? 2 : 1); }

} // namespace

int CCatchPanel::Load(IDirect3DDevice8* device, CSharedResources* shared)
{
    m_Sounds = shared ? &shared->m_SoundBank : nullptr;
    CreateCellSprite(m_WeightLabel, device, 100, 30, HudCellUV(HUD_CELL_WEIGHT));
    CreateCellSprite(m_SecondLabel, device, 100, 30, HudCellUV(HUD_CELL_LENGTH));
    for (int k = 0; k < 4; ++k)
        CreateCellSprite(m_KindBanners[k], device, kKindWidth, kKindHeight,
                         HudCellPartUV(kKindCells[k], 0, 0, kKindWidth, kKindHeight));
    CreateCellSprite(m_Flash, device, kKindWidth, kKindHeight,
                     HudCellPartUV(kKindCells[0], 0, 0, kKindWidth, kKindHeight));
    for (int g = 0; g < 4; ++g)
        CreateCellSprite(m_GradeBanners[g], device, 212, 32, HudCellUV(kGradeCells[g]));
    for (int i = 0; i < 6; ++i) {
        const HudCell& piece = HudCellOf(kLetterCells[0][PieceOf(i)]);
        // Until the first Show the middle pieces sample one texel more.
        const int32_t w = piece.id == HUD_CELL_BASS_PLAQUE_MIDDLE ? piece.w + 1 : piece.w;
        CreateCellSprite(m_Letters[i], device, 40, 48, HudCellPartUV(piece.id, 0, 0, w, piece.h));
    }
    m_Weight.Create(device);
    m_Second.Create(device);
    m_Count.Create(device, 312, 400);
    m_Active = 0;
    return 1;
}

void CCatchPanel::Layout(int showCount)
{
    m_ShowCount = showCount;
    auto place = [](CSprite2D& s, float x, float y) {
        s.SetPosition(x, y, 0, 1);
        s.Upload();
    };
    place(m_WeightLabel, 196, 328);
    place(m_SecondLabel, 196, 360);
    for (CSprite2D& s : m_KindBanners)
        place(s, 228, 48);
    place(m_Flash, 228, 48);
    for (CSprite2D& s : m_GradeBanners)
        place(s, 212, 268);
    for (int i = 0; i < 6; ++i)
        place(m_Letters[i], 198.0f + 40.0f * static_cast<float>(i), 260);
}

void CCatchPanel::SetLetterRow(int32_t grade)
{
    // Grades 0 and 1 use the first plaque row, grades 2 and 3 the second. Colour 0 has zero alpha,
    // so the new plaque stays unseen until Update fades it in.
    const int row = grade >= 2 ? 1 : 0;
    for (int i = 0; i < 6; ++i) {
        const int piece = PieceOf(i);
        SetCellUV(m_Letters[i], HudCellUV(kLetterCells[row][piece]));
        m_Letters[i].SetColour(0);
        m_Letters[i].Upload();
    }
}

void CCatchPanel::Show(int32_t kind, int32_t grade, float weight, float second, int32_t count)
{
    // Kind and grade index the banner arrays from here on, so out-of-range values are pulled to
    // the nearest end: kind 7 becomes 3, grade -1 becomes 0.
    kind = kind < 0 ? 0 : (kind > 3 ? 3 : kind);
    grade = grade < 0 ? 0 : (grade > 3 ? 3 : grade);
    m_Weight.SetValue(0);
    m_Weight.Upload();
    m_Second.SetValue(0);
    m_Second.Upload();
    if (m_ShowCount) {
        m_Count.SetValue(0);
        m_Count.Upload();
    }
    // Kind 3 draws neither banner nor flash, yet the zoom stage still runs its time before the
    // count-up.
    m_KindShown = kind != 3;
    m_Kind = kind;
    m_Grade = grade;
    m_Scale = 0;
    for (CSprite2D& s : m_KindBanners) {
        s.SetScale(0, 0, 0.5f, 0.5f, 1);
        s.SetColour(0xFFFFFFFFu);
        s.Upload();
    }
    m_Flash.SetScale(0, 0, 0.5f, 0.5f, 1);
    // The flash samples kind's banner cell whole (kind 3: the row below the third).
    const HudCell& flash = HudCellOf(HUD_CELL_NICE_CATCH);
    SetCellUV(m_Flash, HudCellPartUV(flash.id, 0, kind * flash.h, flash.w, flash.h));
    m_Flash.Upload();
    m_GradeBanners[grade].SetColour(0);
    m_GradeBanners[grade].Upload();
    SetLetterRow(grade);
    m_Targets[0] = weight;
    m_Targets[1] = second;
    m_Targets[2] = static_cast<float>(count);
    for (int i = 0; i < 3; ++i) {
        m_Counters[i] = 0;
        // A sixtieth of the target per update lets the three numbers arrive together after about
        // 60 updates: a weight of 1200 climbs by 20 each time.
        m_Steps[i] = m_Targets[i] * 0.016666668f;
    }
    m_Alpha = 0;
    m_Counted = 0;
    m_Zoomed = 0;
    m_Active = 0;
}

void CCatchPanel::ShowCounters()
{
    m_Weight.SetValue(m_Counters[0]);
    m_Weight.UploadInPlace();
    m_Second.SetValue(m_Counters[1]);
    m_Second.UploadInPlace();
    // The points counter is a float so that its steps can be fractions; the cast drops the
    // fraction, so 149.9 shows as 149.
    m_Count.SetValue(static_cast<int32_t>(m_Counters[2]));
    m_Count.Upload();
}

void CCatchPanel::Update()
{
    if (!m_Active) return;
    if (!m_Zoomed) {
        // Steps of 0.02 take about 50 updates to pass 1, where the scale is capped.
        m_Scale += 0.02f;
        if (m_Scale > 1.0f) {
            m_Scale = 1.0f;
            m_Zoomed = 1;
        }
        m_KindBanners[m_Kind].SetScale(m_Scale, m_Scale, 0.5f, 0.5f, 1);
        m_KindBanners[m_Kind].Upload();
    }
    // The update that ends the zoom goes straight on to the first count step, so the flash has its
    // colour and scale before Render first draws it.
    if (!m_Zoomed || m_Counted) return;
    for (int i = 0; i < 3; ++i) {
        m_Counters[i] += m_Steps[i];
        // The counter has to pass its target, not just meet it, and one number doing so ends the
        // count for all three. A zero target never passes itself and relies on the others.
        if (m_Counters[i] > m_Targets[i]) {
            m_Counters[i] = m_Targets[i];
            m_Counted = 1;
        }
    }
    // The count-up ends with every number on its target, not only the first
    // one to get there.
    if (m_Counted)
        for (int i = 0; i < 3; ++i)
            m_Counters[i] = m_Targets[i];
    ShowCounters();
    m_Alpha = m_Alpha + 0.02f > 1.0f ? 1.0f : m_Alpha + 0.02f;
    m_GradeBanners[m_Grade].SetColour(FadedBy(m_Alpha));
    m_GradeBanners[m_Grade].Upload();
    for (CSprite2D& s : m_Letters) {
        s.SetColour(FadedBy(m_Alpha));
        s.Upload();
    }
    // With the zoom over, m_Scale grows by 0.025 an update for the flash: it starts 1 wide by 1.2
    // high and by the 60th count step is 2.475 by 0.02, drawn out into a thin line while its alpha
    // falls to 0.
    m_Flash.SetColour(FadedBy(1.0f - m_Alpha));
    m_Flash.SetScale(m_Scale, 2.0f - m_Scale * 0.8f, 0.5f, 0.5f, 1);
    m_Flash.Upload();
    m_Scale += 0.025f;
    if (m_Sounds) m_Sounds->Play(BANK_SOUND_TICK, 0);
}

void CCatchPanel::Render(IDirect3DDevice8* device, IDirect3DTexture8* const* textures)
{
    if (!m_Active || !device || !textures) return;
    device->SetTexture(0, textures[0]);
    if (m_KindShown) m_KindBanners[m_Kind].Draw(device);
    if (m_KindShown && m_Zoomed && !m_Counted) {
        device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        // Adding the flash to the picture brightens what lies under it. Only the destination
        // factor is put back afterwards, since the source factor is already the one ordinary
        // blending uses.
        device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
        m_Flash.Draw(device);
        device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    }
    for (CSprite2D& s : m_Letters)
        s.Draw(device);
    // The banners of grades 2 and 3 are drawn from the second sheet, so the first is bound again
    // for the labels and read-outs that follow.
    if (m_Grade >= 2) {
        device->SetTexture(0, textures[1]);
        m_GradeBanners[m_Grade].Draw(device);
        device->SetTexture(0, textures[0]);
    } else {
        m_GradeBanners[m_Grade].Draw(device);
    }
    m_WeightLabel.Draw(device);
    m_Weight.Render(device);
    m_SecondLabel.Draw(device);
    m_Second.Render(device);
    if (m_ShowCount) m_Count.Render(device);
}

HRESULT CCatchPanel::Restore(IDirect3DDevice8* device)
{
    CSprite2D* sprites[] = {&m_WeightLabel,     &m_SecondLabel,     &m_KindBanners[0],  &m_KindBanners[1],
                            &m_KindBanners[2],  &m_KindBanners[3],  &m_Flash,           &m_GradeBanners[0],
                            &m_GradeBanners[1], &m_GradeBanners[2], &m_GradeBanners[3], &m_Letters[0],
                            &m_Letters[1],      &m_Letters[2],      &m_Letters[3],      &m_Letters[4],
                            &m_Letters[5]};
    for (CSprite2D* s : sprites) {
        HRESULT hr = s->RestoreDeviceObjects(device, 1);
        if (FAILED(hr)) return hr;
    }
    // The kind banner and the flash keep their zoom across the reset.
    if (m_Active || m_Zoomed) {
        // m_Scale runs past 1 once the flash uses it, so the banner takes it capped at full size.
        m_KindBanners[m_Kind].SetScale(m_Scale > 1.0f ? 1.0f : m_Scale, m_Scale > 1.0f ? 1.0f : m_Scale, 0.5f, 0.5f, 1);
        m_KindBanners[m_Kind].Upload();
    }
    HRESULT hr = m_Weight.Restore(device);
    if (FAILED(hr)) return hr;
    hr = m_Second.Restore(device);
    if (FAILED(hr)) return hr;
    return m_Count.Restore(device);
}

HRESULT CCatchPanel::Invalidate()
{
    m_WeightLabel.InvalidateDeviceObjects();
    m_SecondLabel.InvalidateDeviceObjects();
    for (CSprite2D& s : m_KindBanners)
        s.InvalidateDeviceObjects();
    m_Flash.InvalidateDeviceObjects();
    for (CSprite2D& s : m_GradeBanners)
        s.InvalidateDeviceObjects();
    for (CSprite2D& s : m_Letters)
        s.InvalidateDeviceObjects();
    m_Weight.InvalidateBuffers();
    m_Second.InvalidateBuffers();
    m_Count.InvalidateBuffers();
    return 0;
}

void CCatchPanel::Release()
{
    m_WeightLabel.Release();
    m_SecondLabel.Release();
    for (CSprite2D& s : m_KindBanners)
        s.Release();
    m_Flash.Release();
    for (CSprite2D& s : m_GradeBanners)
        s.Release();
    for (CSprite2D& s : m_Letters)
        s.Release();
    m_Weight.Release();
    m_Second.Release();
    m_Count.Release();
}
