#pragma once
// CutSceneProgramme1 — the cut scene's step table:
//   0: after 1 s of real time, step 1;
//   1: the main character's portrait and CutScene text 1, a tap goes on;
//   2: every player plays "s2"; a tap fast-forwards the rest of the step
//      (time scale 5); the clip's stepProceed event goes on; leaving gives
//      back time scale 1;
//   3: the mob's portrait and CutScene text 2, a tap goes on;
//   4: the main character's portrait and CutScene text 3, a tap goes on;
//   5: the end box.
// Its portraits ship with the game, so its resource operations have
// nothing to load.

#include <vector>

#include "assets/campaign/IStoreAssetPath.h"
#include "assets/campaign/ResourcesLoadedInlineTexture2D.h"
#include "campaign/hud/CutSceneProgramme.h"

class CutSceneProgramme1 : public CutSceneProgramme, public IStoreAssetPath {
    BD_REFLECT_OBJECT(CutSceneProgramme1)
public:
    static constexpr float FIRST_STEP_REAL_SECONDS = 1;

    engine::Ref<engine::Animation> cameraPivot;
    engine::Ref<engine::Animation> mainChar;
    engine::Ref<engine::Animation> mob1;
    std::vector<engine::Ref<engine::Animation>> mobOthers;
    ResourcesLoadedInlineTexture2D mainCharProtrait;
    ResourcesLoadedInlineTexture2D mobProtrait;

    void OnFrame() override;
    void startStep(int newStep, bool isInit) override;
    void endStep() override;
    std::vector<engine::Animation*> enumAnimation() override;

    engine::Routine loadRes() override;
    void freeRes() override {}
    void addLoadResRefCount() override {}
    bool isLoadResSuccess() override { return true; }
    bool isLoadResFinish() override { return true; }
    bool isLoadResInProgress() override { return false; }
};
