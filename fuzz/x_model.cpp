// DirectX models as the model classes read them: the frames, mesh parts
// and bone links of any DirectX file (either mesh reader, chosen by the last
// byte), then a pose, the skin and the marker read, a draw, and the device
// steps of a reset.
#include <cstddef>
#include <cstdint>

#include "FuzzDevice.h"
#include "engine/render/SkinnedModel.h"

namespace {

class FuzzModel : public CSkinnedModel {
public:
    int Read(IDirect3DDevice8* device, const uint8_t* data, uint32_t size, int skinReader)
    {
        m_Device = device;
        m_MotionFlag = skinReader;
        return ReadXFile(data, size) && LinkBones();
    }
};

} // namespace

FUZZ_WITH_DEVICE

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    IDirect3DDevice8* device = FuzzDevice();
    if (!device || size == 0 || size > 0xFFFFFFFFu) {
        return 0;
    }
    FuzzModel model;
    if (model.Read(device, data, static_cast<uint32_t>(size), data[size - 1] & 1)) {
        const uint32_t starts[] = {0, 100};
        model.BuildMotionIndex(starts, 2);
        model.Animate(1);
        model.UpdateSkin();
        if (model.PrepareSkin()) {
            model.UpdatePose();
            D3DXMATRIX attach;
            model.GetAttachMatrixA(&attach);
        }
        device->BeginScene();
        model.Draw(device);
        model.DrawFaded(device, 0.5f);
        device->EndScene();
        model.InvalidateDeviceObjects();
        model.RestoreDeviceObjects(device);
    }
    model.Release();
    return 0;
}
