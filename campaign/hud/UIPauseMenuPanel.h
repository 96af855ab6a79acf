#pragma once
// UIPauseMenuPanel — the pause menu of a campaign battle: the stage's name
// and its stage quests, with the stars saved by earlier wins (not the ones
// the running battle would earn). Quest lines show only for a Normal stage;
// the debug group shows only in the DEBUG edition. Built once before its
// first frame.

#include <vector>

#include "engine/content/assets/Sprite.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"

namespace engine {
class GameObject;
class Image;
class UIText;
}  // namespace engine

class UIPauseMenuPanel : public engine::Component {
    BD_REFLECT_OBJECT(UIPauseMenuPanel)
public:
    // One quest line: its star and its description.
    struct UIStageQuestGroup {
        BD_REFLECT_RECORD(UIStageQuestGroup)
        engine::Ref<engine::Image> m_StarImage;  // the star picture
        engine::Ref<engine::UIText> m_QuestDesc;  // the quest's description
    };

    engine::Ref<engine::UIText> m_StageNumber;      // the stage's name
    engine::Ref<engine::Sprite> m_EmptyStar;        // a star not earned
    engine::Ref<engine::Sprite> m_NormalStar;       // an earned star
    std::vector<UIStageQuestGroup> m_QuestGroup;    // one per quest line
    engine::Ref<engine::GameObject> m_DebugGroup;   // debug controls

    void RefreshDetail();

    void OnStarted() override;
};
