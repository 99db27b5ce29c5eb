// What the probe and the views hand out of a running outing only reads. Each
// numbered case tries one write through one of them and must not compile;
// case 0 reads through every one of them the same way and must compile, so
// that a failure is the write's own and not the file's.
#include "engine/platform/PlayerProfile.h"
#include "engine/platform/SoundClip.h"
#include "engine/render/KeyframeModel.h"
#include "engine/render/LureMesh.h"
#include "engine/render/Model.h"
#include "engine/render/ShaderModel.h"
#include "engine/render/SkinnedModel.h"
#include "host/dx/D3DXRenderToSurface.h"
#include "stage/hud/NoticePopup.h"
#include "stage/seams/StageProbe.h"
#include "world/environment/Waterfall.h"
#include "world/tackle/Lure.h"
#include "world/tackle/SoftLure.h"

// PROBE_WRITE picks one branch for the whole compilation, so each write is tried alone and cannot
// hide behind another one's error. Left undefined it counts as 0 and gives the reading case. A new
// write needs its own #elif: a number without a branch leaves only the empty function, which
// compiles.
int ReadOrWrite(const CStage& stage, const CStagePoint& point)
{
    // The three objects are const, so only const member functions can be called on them. That
    // alone does not protect what their pointers lead to; the types they hand out must carry the
    // const further.
    const CStageProbe probe(stage);
    const CStageView view(stage);
    const CSpotProbe spot(point);
    int read = 0;
#if PROBE_WRITE == 0
    // The same field is read by four routes, because each accessor has its own return type and
    // could let a write through by itself. Cases 2 to 5 try the write by the same routes.
    read += probe.CurrentLure()->m_Appeal + probe.LureSet()->CurrentLure()->m_Appeal +
            probe.LureSet()->GetLure(0)->m_Appeal + view.CurrentLure()->m_Appeal;
    read += probe.m_Hud.StrikeBanner()->IsActive() + probe.m_Hud.LostFishBanner()->IsActive() +
            probe.m_Hud.StartBanner()->IsActive() + probe.m_Hud.TimeUpBanner()->IsDone();
    // Comparing with null needs no call on the object, so it works on a pointer to const, whereas
    // Release in case 10 must be refused.
    read += probe.m_Hud.Sheet(0) != nullptr;
    read += static_cast<int>(probe.m_FishSchool.EngagedFish()->m_Weight + probe.m_FishSchool.FishAt(0)->m_Weight);
    read += probe.m_GameSound.GetEffect(0)->IsPlaying() + probe.m_GameSound.GetBgm()->IsPlaying() +
            probe.m_GameSound.GetJingle(0)->IsPlaying() + probe.m_GameSound.GetResultsMusic()->IsPlaying();
    read += probe.SpotSelect()->m_Done + probe.DisplaySettings()->m_Done + probe.CatchRecords()->m_Done +
            probe.LureOverlay()->m_Done;
    read += probe.PauseMenu() != nullptr;
    read += probe.ConfirmDialog() != nullptr;
    read += probe.Notice()->IsFinished();
    read += probe.m_Sky.Texture(0) != nullptr;
    read += (probe.m_LensFlare.ProbeRenderer() != nullptr) + (probe.m_LensFlare.ProbeTexture() != nullptr) +
            (probe.m_LensFlare.SunTexture() != nullptr) + (probe.m_LensFlare.GhostTexture(0) != nullptr);
    read += spot.m_Waterfall->Sound()->IsPlaying();
    read += static_cast<int>(probe.CurrentLure()->LineEyeWorld().y);
    read += static_cast<int>(probe.m_Angler.Skeleton()->m_Attach[0].x) + (probe.m_Angler.Figure() != nullptr);
    // IsMade has to be callable on the const texture while BeginScene, in case 37, must not be.
    read += (probe.m_Line.VertexBuffer() != nullptr) + (probe.m_Fader.VertexBuffer() != nullptr) +
            (probe.m_ReflectionTexture.Texture() != nullptr) + probe.m_ReflectionTexture.IsMade();
    read += (probe.PauseMenu()->Sheet() != nullptr) + (probe.LureOverlay()->PanelTexture(0) != nullptr) +
            probe.LureOverlay()->m_Carousel.LureAt(0)->m_Appeal;
    read += (probe.Notice()->WindowTexture() != nullptr) + (probe.Notice()->MessageTexture() != nullptr);
    read += (probe.m_Hud.m_WindArrow.Model() != nullptr) + (probe.m_Hud.m_RodReel.RodModel() != nullptr);
    // A const struct keeps its pointer members from being reassigned but not the objects they
    // point to from being changed, so both buffers need const in their own pointer types. Cases 59
    // and 60 test this.
    read += (probe.m_Birds.Model()->GetBuffers()->vertexBuffer != nullptr) +
            (probe.m_Birds.Model()->GetBuffers()->indexBuffer != nullptr);
    read += (probe.m_FishSchool.FishAt(0)->m_Body.Model() != nullptr) +
            (probe.m_WaterSurface.TileTexture().FrameTexture(0) != nullptr) +
            (probe.m_Birds.Model()->GetMesh() != nullptr);
    // The X-file model tree: frames, parts, meshes, bones and textures.
    const CXFrame* frame = probe.m_Angler.Figure()->Frames()[0];
    // A pointer to const also accepts a pointer to non-const, so these two locals prove nothing
    // about what the accessors return. The write cases therefore start again from Figure() instead
    // of going through such locals.
    const CXMeshPart* part = frame->Parts()[0];
    // The counts are real calls on the meshes and have to compile, while DrawSubset on the same
    // meshes must not, in cases 47 and 51.
    read += (part->DrawMesh()->GetNumVertices() + part->SourceMesh()->GetNumFaces()) > 0;
    read += static_cast<int>(frame->m_Local._11 + frame->Parent()->m_Combined._11);
    read += (part->SkinMesh() != nullptr) + (part->Textures()[0] != nullptr);
    // BoneCombined and BoneLocal are indexed to reach a pointer to a matrix; BoneOffsetMatrices is
    // dereferenced directly and so gives its first matrix.
    read +=
        static_cast<int>(part->BoneCombined()[0]->_11 + part->BoneLocal()[0]->_11 + part->BoneOffsetMatrices()->_11);
    read += probe.m_Angler.Skeleton()->SkinnedPart()->DrawMesh() != nullptr;
    read += probe.m_FishSchool.FishAt(0)->m_Body.Model()->Frames()[0]->Parts()[0]->DrawMesh() != nullptr;
    // dynamic_cast cannot remove const, so the target type has to be const as well. Without it the
    // cast itself would fail to compile, here and in cases 57 and 58, and hide whether the last
    // call is refused.
    read += dynamic_cast<const CSoftLure*>(probe.CurrentLure())->Body()->SkinnedPart()->DrawMesh() != nullptr;
#elif PROBE_WRITE == 1
    // Goes through the member where case 2 goes through the accessor. A const owner does not make
    // the target of a plain pointer member const, so the two can differ.
    probe.LureSet()->m_CurrentLure->m_Appeal = 99;
#elif PROBE_WRITE == 2
    probe.LureSet()->CurrentLure()->m_Appeal = 99;
#elif PROBE_WRITE == 3
    probe.LureSet()->GetLure(0)->m_Appeal = 99;
#elif PROBE_WRITE == 4
    probe.CurrentLure()->m_Appeal = 99;
#elif PROBE_WRITE == 5
    view.CurrentLure()->m_Appeal = 99;
#elif PROBE_WRITE == 6
    probe.m_Hud.StrikeBanner()->Start();
#elif PROBE_WRITE == 7
    probe.m_Hud.LostFishBanner()->Start();
#elif PROBE_WRITE == 8
    probe.m_Hud.StartBanner()->Start();
#elif PROBE_WRITE == 9
    probe.m_Hud.TimeUpBanner()->Start();
#elif PROBE_WRITE == 10
    probe.m_Hud.Sheet(0)->Release();
#elif PROBE_WRITE == 11
    probe.m_FishSchool.m_Profile->m_Points = 0;
#elif PROBE_WRITE == 12
    probe.m_FishSchool.EngagedFish()->m_Weight = 0;
#elif PROBE_WRITE == 13
    probe.m_FishSchool.FishAt(0)->m_Weight = 0;
#elif PROBE_WRITE == 14
    // Reaches the fish through the array itself, past FishAt.
    probe.m_FishSchool.m_Fish[0].m_Weight = 0;
#elif PROBE_WRITE == 15
    probe.m_GameSound.GetEffect(0)->StopAll();
#elif PROBE_WRITE == 16
    probe.m_GameSound.GetBgm()->StopAll();
#elif PROBE_WRITE == 17
    probe.m_GameSound.GetJingle(0)->StopAll();
#elif PROBE_WRITE == 18
    probe.m_GameSound.GetResultsMusic()->StopAll();
#elif PROBE_WRITE == 19
    probe.SpotSelect()->m_Done = 1;
#elif PROBE_WRITE == 20
    probe.DisplaySettings()->m_Done = 1;
#elif PROBE_WRITE == 21
    probe.CatchRecords()->m_Done = 1;
#elif PROBE_WRITE == 22
    probe.LureOverlay()->m_Done = 1;
#elif PROBE_WRITE == 23
    // A null pointer converts to any pointer type, so the argument adds no error of its own and
    // the const menu is left as the reason for the refusal.
    probe.PauseMenu()->Update(nullptr);
#elif PROBE_WRITE == 24
    probe.ConfirmDialog()->Update(nullptr);
#elif PROBE_WRITE == 25
    probe.Notice()->Update();
#elif PROBE_WRITE == 26
    probe.m_Sky.Texture(0)->Release();
#elif PROBE_WRITE == 27
    probe.m_LensFlare.ProbeRenderer()->EndScene();
#elif PROBE_WRITE == 28
    probe.m_LensFlare.SunTexture()->Release();
#elif PROBE_WRITE == 29
    spot.m_Waterfall->Sound()->StopAll();
#elif PROBE_WRITE == 30
    probe.m_ResultsBoard.m_Profile->m_Points = 0;
#elif PROBE_WRITE == 31
    // Here the pointer itself is replaced, not what it points to, so const has to reach through
    // the HUD to the panel inside it.
    probe.m_Hud.m_CatchPanel.m_Sounds = nullptr;
#elif PROBE_WRITE == 32
    probe.m_Angler.Skeleton()->UpdatePose();
#elif PROBE_WRITE == 33
    probe.m_Angler.Figure()->Release();
#elif PROBE_WRITE == 34
    probe.m_Line.VertexBuffer()->Release();
#elif PROBE_WRITE == 35
    probe.m_Fader.VertexBuffer()->Release();
#elif PROBE_WRITE == 36
    probe.m_ReflectionTexture.Texture()->Release();
#elif PROBE_WRITE == 37
    probe.m_ReflectionTexture.BeginScene();
#elif PROBE_WRITE == 38
    probe.PauseMenu()->Sheet()->Release();
#elif PROBE_WRITE == 39
    probe.LureOverlay()->PanelTexture(0)->Release();
#elif PROBE_WRITE == 40
    probe.LureOverlay()->m_Carousel.LureAt(0)->m_Appeal = 0;
#elif PROBE_WRITE == 41
    probe.Notice()->WindowTexture()->Release();
#elif PROBE_WRITE == 42
    probe.m_Hud.m_WindArrow.Model()->Release();
#elif PROBE_WRITE == 43
    probe.m_Hud.m_RodReel.RodModel()->Release();
#elif PROBE_WRITE == 44
    probe.m_FishSchool.FishAt(0)->m_Body.Model()->Release();
#elif PROBE_WRITE == 45
    probe.m_WaterSurface.TileTexture().FrameTexture(0)->Release();
#elif PROBE_WRITE == 46
    probe.m_Birds.Model()->GetMesh()->Release();
#elif PROBE_WRITE == 47
    probe.m_Angler.Figure()->Frames()[0]->Parts()[0]->DrawMesh()->DrawSubset(0);
#elif PROBE_WRITE == 48
    probe.m_Angler.Figure()->Frames()[0]->AddPart(nullptr);
#elif PROBE_WRITE == 49
    probe.m_Angler.Figure()->Frames()[0]->m_Local._11 = 0;
#elif PROBE_WRITE == 50
    // Going up to the parent must not lose the const that going down through Frames() gave.
    probe.m_Angler.Figure()->Frames()[1]->Parent()->m_Combined._11 = 0;
#elif PROBE_WRITE == 51
    probe.m_Angler.Figure()->SkinnedPart()->SourceMesh()->DrawSubset(0);
#elif PROBE_WRITE == 52
    probe.m_Angler.Figure()->SkinnedPart()->SkinMesh()->Release();
#elif PROBE_WRITE == 53
    // Const is needed at the inner level: a list that cannot be changed may still hold pointers
    // through which a texture could be released. Case 54 asks the same of the bone matrices.
    probe.m_Angler.Figure()->SkinnedPart()->Textures()[0]->Release();
#elif PROBE_WRITE == 54
    probe.m_Angler.Figure()->SkinnedPart()->BoneCombined()[0]->_11 = 0;
#elif PROBE_WRITE == 55
    probe.m_Angler.Skeleton()->SkinnedPart()->DrawMesh()->DrawSubset(0);
#elif PROBE_WRITE == 56
    // Cases 55 to 57 repeat the DrawSubset attempt through the skeleton, a fish's body and a soft
    // lure, since each hands out its model through an accessor of its own.
    probe.m_FishSchool.FishAt(0)->m_Body.Model()->Frames()[0]->Parts()[0]->DrawMesh()->DrawSubset(0);
#elif PROBE_WRITE == 57
    dynamic_cast<const CSoftLure*>(probe.CurrentLure())->Body()->SkinnedPart()->DrawMesh()->DrawSubset(0);
#elif PROBE_WRITE == 58
    dynamic_cast<const CSoftLure*>(probe.CurrentLure())->Body()->UpdateBones(nullptr);
#elif PROBE_WRITE == 59
    probe.m_Birds.Model()->GetBuffers()->vertexBuffer->Release();
#elif PROBE_WRITE == 60
    probe.m_Birds.Model()->GetBuffers()->indexBuffer->Unlock();
#endif
    return read;
}
