/*
 * Holds what the two end screens share: three texture sheets, a sliding title and heading, and a
 * full-screen shade. Create comes first and Release last; in between the owner moves the slide,
 * sets the shade and calls DrawHeader before DrawShade, with its own sprites around them.
 */
#include "stage/hud/ResultsFrame.h"

#include "engine/ui/CellSprite.h"
#include "stage/hud/SpriteGroup.h"

void ResultsSheets::Load(IDirect3DDevice8* device)
{
    library.SetFolder("data\\shuhen\\");
    library.SetPackName("");
    pt00 = library.GetTexture(device, "pt00.dds", 1);
    pt01 = library.GetTexture(device, "pt01.dds", 1);
    pt02 = library.GetTexture(device, "pt02.dds", 1);
}

void ResultsSheets::Release()
{
    library.ReleaseAll();
    // The library owned the textures, so the pointers are cleared along with them.
    pt00 = pt01 = pt02 = nullptr;
}

void CResultsFrame::Create(IDirect3DDevice8* device, float headingWidth, float headingHeight, const HudUV& heading)
{
    m_Sheets.Load(device);
    CreateCellSprite(m_Title, device, 504, 56, HudCellUV(HUD_CELL_RIBBON));
    CreateCellSprite(m_Heading, device, headingWidth, headingHeight, heading);
    // At -512 the 504-wide title lies from -520 to -16, just off the left edge.
    PlaceSlide(-512);
    m_Shade.Create(device, 640, 480, 0, 0, 0, 0);
    m_Shade.SetPosition(0, 0, 0, 1);
    m_Shade.SetColour(0);
    m_Shade.Upload();
}

void CResultsFrame::PlaceSlide(float x)
{
    m_Title.SetPosition(x - 8, 12, 0, 1);
    m_Title.Upload();
    m_Heading.SetPosition(x + 260, 16, 0, 1);
    m_Heading.Upload();
}

void CResultsFrame::SetShade(int32_t alpha)
{
    // Black at half the message's alpha: 255 gives 127, so the board stays visible behind the
    // message.
    m_Shade.SetColour(static_cast<uint32_t>(alpha / 2) << 24);
    m_Shade.Upload();
}

// Leaves blending on and pt02 bound. Callers draw on with that sheet and turn blending off
// themselves.
void CResultsFrame::DrawHeader(IDirect3DDevice8* device, std::initializer_list<CSprite2D*> onTitleSheet)
{
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    device->SetTexture(0, m_Sheets.pt01);
    m_Title.Draw(device);
    for (CSprite2D* s : onTitleSheet)
        s->Draw(device);
    device->SetTexture(0, m_Sheets.pt02);
    m_Heading.Draw(device);
}

void CResultsFrame::DrawShade(IDirect3DDevice8* device)
{
    // The shade is plain colour; a caller has to bind a sheet again before its next textured
    // sprite.
    device->SetTexture(0, nullptr);
    m_Shade.Draw(device);
}

HRESULT CResultsFrame::Restore(IDirect3DDevice8* device)
{
    return RestoreSprites(device, {&m_Title, &m_Heading, &m_Shade});
}

void CResultsFrame::Invalidate() { InvalidateSprites({&m_Title, &m_Heading, &m_Shade}); }

void CResultsFrame::Release()
{
    ReleaseSprites({&m_Title, &m_Heading, &m_Shade});
    m_Sheets.Release();
}
