/*
 * Runs a scripted cut scene as a state machine over the inherited step number. startStep puts up
 * what a step shows, OnFrame polls for the condition that ends it, and endStep takes down what
 * startStep opened. The three switches therefore have to agree whenever a step is added or
 * renumbered.
 */
#include "campaign/hud/CutSceneProgramme1.h"

#include "engine/anim/Animation.h"
#include "engine/core/time/Time.h"

BD_REGISTER_TYPE(CutSceneProgramme1)

void CutSceneProgramme1::Reflect(engine::TypeBuilder<CutSceneProgramme1>& type) {
    type.Base<CutSceneProgramme>()
        .Implements<IStoreAssetPath>()
        .Field("cameraPivot", &CutSceneProgramme1::cameraPivot)
        .Field("mainChar", &CutSceneProgramme1::mainChar)
        .Field("mob1", &CutSceneProgramme1::mob1)
        .Field("mobOthers", &CutSceneProgramme1::mobOthers)
        .Field("mainCharProtrait", &CutSceneProgramme1::mainCharProtrait)
        .Field("mobProtrait", &CutSceneProgramme1::mobProtrait);
}

void CutSceneProgramme1::OnFrame() {
    CutSceneProgramme::OnFrame();
    switch (step) {
    case 0:
        // With stepRealTime at 10.0, the step ends on the first frame where the clock reads 11.0
        // or more.
        if (engine::Time::realtimeSinceStartup() - stepRealTime >= FIRST_STEP_REAL_SECONDS) startNextStep();
        break;
    case 1:
    case 3:
    case 4:
        waitPressToNextStep();
        break;
    case 2:
        holdButtonFastForward();
        break;
    default:
        break;
    }
}

// The base call comes first because the switch reads the inherited step, not newStep.
void CutSceneProgramme1::startStep(int newStep, bool isInit) {
    CutSceneProgramme::startStep(newStep, isInit);
    switch (step) {
    case 1:
        dialogOn(mainCharProtrait.getResLoaded(), Text(TextResGroupEnum::CutScene, 1));
        break;
    case 2:
        syncPlay("s2");
        break;
    case 3:
        dialogOn(mobProtrait.getResLoaded(), Text(TextResGroupEnum::CutScene, 2));
        break;
    case 4:
        dialogOn(mainCharProtrait.getResLoaded(), Text(TextResGroupEnum::CutScene, 3));
        break;
    case 5:
        OnCutSceneEnd();
        break;
    default:
        break;
    }
}

// Mirrors startStep: the cases that opened a dialog close it, and step 2 ends its fast-forward.
void CutSceneProgramme1::endStep() {
    switch (step) {
    case 1:
    case 3:
    case 4:
        dialogOff();
        break;
    case 2:
        endHoldFastForward();
        break;
    default:
        break;
    }
}

// References are passed on unfiltered, so an unset one arrives as a null entry.
std::vector<engine::Animation*> CutSceneProgramme1::enumAnimation() {
    std::vector<engine::Animation*> players{cameraPivot.Get(), mainChar.Get(), mob1.Get()};
    for (const engine::Ref<engine::Animation>& mob : mobOthers) players.push_back(mob.Get());
    return players;
}

// The co_return makes this a coroutine that finishes without waiting.
engine::Routine CutSceneProgramme1::loadRes() { co_return; }
