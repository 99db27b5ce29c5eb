/*
 * Load takes the cursor surface from a packed texture, and Apply then hands it to the device,
 * failing until a Load has succeeded.
 */
#include "engine/app/DeviceCursor.h"

HRESULT CDeviceCursor::Load(IDirect3DDevice8* device)
{
    m_Device = device;
    m_Library.SetFolder("data\\shuhen\\");
    m_Library.SetPackName("cursor.tpk");
    m_Texture = m_Library.GetTexture(device, "cursor.dds", 1);
    m_Library.SetPackName("");
    if (!m_Texture) {
        return E_FAIL;
    }
    // GetSurfaceLevel overwrites the pointer with a new counted reference, so a repeated Load must
    // first drop the old one.
    SafeRelease(m_Surface);
    HRESULT hr = m_Texture->GetSurfaceLevel(0, &m_Surface);
    if (FAILED(hr)) {
        m_Surface = nullptr;
        return hr;
    }
    return S_OK;
}

HRESULT CDeviceCursor::Apply()
{
    if (!m_Device || !m_Surface) {
        return E_FAIL;
    }
    HRESULT hr = m_Device->SetCursorProperties(0, 0, m_Surface);
    return FAILED(hr) ? hr : S_OK;
}

HRESULT CDeviceCursor::Release()
{
    SafeRelease(m_Surface);
    m_Library.ReleaseAll();
    m_Texture = nullptr;
    return S_OK;
}
