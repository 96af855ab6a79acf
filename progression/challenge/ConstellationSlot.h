#pragma once
// ConstellationSlot — one constellation on the constellation page: its
// name bar and background, the boss's name and element, and a live model
// of the hard stage's boss. A newer model routine wins over an older one
// still loading (boss_model::LoadBossModel); the slot holds at most one
// model and one load reference once that is done. Its button raises
// m_OnPressEvent.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/content/assets/Sprite.h"
#include "engine/core/events/Event.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/core/object/Transform.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/core/routine/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIText.h"
#include "progression/widgets/UICharElementType.h"

class CharAttrib;
class StageInfo;
class Unit;

class ConstellationSlot : public engine::Component {
    BD_REFLECT_OBJECT(ConstellationSlot)
public:
    engine::Ref<UICharElementType> m_BossType;
    engine::Ref<engine::UIText> m_BossName;
    engine::Ref<engine::Image> m_NameBar;
    engine::Ref<engine::Image> m_Bg;
    engine::Ref<engine::Transform> m_BossModelBase;  // parent of the boss model
    engine::Ref<Unit> m_UnitTemplate;                // body of the boss model
    int32_t m_ConstellationType = 0;                 // UIConstellationPanel::ConstellationName
    std::vector<engine::Ref<engine::Sprite>> m_NameBarSpriteArray;  // per constellation
    std::vector<engine::Ref<engine::Sprite>> m_BgSpriteArray;       // per constellation
    engine::Event<ConstellationSlot*> m_OnPressEvent;

    std::shared_ptr<CharAttrib> m_BossCharAttrib;         // the boss record in use, or null
    bool m_bossCharAttribLoadRes = false;                 // its resources are loaded and referenced
    engine::Ref<engine::GameObject> m_BossUnitTransform;  // the model shown, or none

    std::vector<engine::Ref<StageInfo>> m_StageInfo;  // the StageInfo property: the constellation's stages, 0 hard, 1 hell
    int32_t Index = 0;                              // slot position

    void DataChanged();
    engine::Routine CreateBossModel();
    void SetUpTexture(int32_t constellation);
    void OnPress();

    void OnDestroyed() override;
};
