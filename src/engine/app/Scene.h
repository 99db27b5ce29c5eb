// The interface of everything the player sees full screen: each front-end
// screen of the game flow and the fishing stage. The game application holds
// one current scene, calls its Init once, then Update and Render once per
// frame step, forwards the device steps to it, reads its answer once the
// done flag is set, and deletes it. A scene never creates its successor.
#pragma once

#include <cstdint>

#include "host/os/HostTypes.h"

class IDirect3DDevice8;
class CSoundDevice;
class CSharedResources;
class CPlayerProfile;
class CKeyMouseInput;
class CSaveData;

class CScene {
public:
    CScene() = default;
    virtual ~CScene();
    CScene(const CScene&) = delete;
    CScene& operator=(const CScene&) = delete;

    // Called once, right after construction: loads what the scene needs and
    // creates its device objects.
    virtual HRESULT Init(IDirect3DDevice8* device, CSoundDevice* sound, CSharedResources* shared,
                         CPlayerProfile* profile) = 0;
    // One frame step; sets the done flag once the scene has finished.
    virtual HRESULT Update(CKeyMouseInput* input) = 0;
    // Draws between BeginScene and EndScene; the result is ignored.
    virtual HRESULT Render(IDirect3DDevice8* device) = 0;
    // Frees every device object, right before deletion and at shutdown.
    virtual HRESULT DeleteDeviceObjects() = 0;
    // Re-creates the default-pool objects after a device reset.
    virtual HRESULT RestoreDeviceObjects(IDirect3DDevice8* device) { return 0; }
    // Releases the default-pool objects before a device reset.
    virtual HRESULT InvalidateDeviceObjects() { return 0; }
    // The answer, read once the done flag is set.
    virtual int32_t GetResult() { return 0; }
    // Called on every activation change of the window.
    virtual void OnActivate() {}
    // Whether a close request may open the quit overlay over this scene.
    virtual int32_t AllowsQuitOverlay() { return 1; }
    // The save image (three 80-byte slots), for the load and save scenes.
    virtual void SetSaveImage(CSaveData* image) {}

    int32_t m_Done = 0;
};
