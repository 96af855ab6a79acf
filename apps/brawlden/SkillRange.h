#pragma once
// SkillRange — the skill range sample: a robot plays each of its
// character's skills in turn against three enemy dummies on the arena
// floor. After each skill it prints the hits, damage, kills, bullets and
// buffs the skill caused, then heals and resets the dummies for the next;
// at the end one line sums the whole range. Everything runs on simulated
// time, so every run prints the same lines.

#include <vector>

#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/core/routine/Routine.h"
#include "engine/math/Vector3.h"

class CharInfo;
class NPCInfo;
class Unit;

class SkillRange : public engine::Component {
    BD_REFLECT_OBJECT(SkillRange)
public:
    engine::Ref<CharInfo> robotInfo;                // the character whose skills are played
    engine::Ref<Unit> robotTemplate;                // the robot's unit template
    engine::Ref<Unit> dummyTemplate;                // the dummies' unit template
    std::vector<engine::Ref<NPCInfo>> dummyInfos;   // one definition per dummy
    std::vector<engine::Vector3> dummySpots;        // where each dummy stands
    engine::Vector3 robotSpot{0, 0, -2};            // where the robot stands, facing +z
    float settleSeconds = 1.0f;                     // wait after a skill for its bullets and bombs

    void OnStarted() override;

private:
    engine::Routine Run();
};
