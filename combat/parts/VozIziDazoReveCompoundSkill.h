#pragma once
// VozIziDazoReveCompoundSkill — plays the appearance and big-skill models
// of one compound skill on a fixed timeline: appearance from 0 to 1.03 s,
// big skill from 1.03 s to 4.83 s. The two model copies are shared by every
// such skill object of the run.

#include "engine/core/reflect/Reflection.h"
#include "engine/core/app/Static.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/core/object/Transform.h"

class VozIziDazoReveCompoundSkill : public engine::Component {
    BD_REFLECT_OBJECT(VozIziDazoReveCompoundSkill)
public:
    engine::Ref<engine::Transform> appearModelPrefab;    // appearance model
    engine::Ref<engine::Transform> bigSkillModelPrefab;  // big-skill model
    engine::Ref<engine::Transform> appearFxPrefab;       // effect shown with the appearance
    engine::Ref<engine::Transform> bigSkillFxPrefab;     // effect shown with the big skill
    static engine::Static<engine::Ref<engine::GameObject>> appearModelInst;    // the shared appearance copy
    static engine::Static<engine::Ref<engine::GameObject>> bigSkillModelInst;  // the shared big-skill copy

    void OnStarted() override;
    void playAppearAnim();
    void stopAppearAnim();
    void playBigSkillAnim();
    void stopBigSkillAnim();

private:
    void play(engine::GameObject* model, engine::Transform* fx);
};
