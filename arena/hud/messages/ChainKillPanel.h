#pragma once
// Zestrun::ChainKillPanel — the kill-streak banner of the own player's
// kills: each own kill of a victim the replica knows queues a record (the
// names and the killer's streak); the records show one after another, a
// hidden frame and then 1.5 seconds of game time each. The streak is drawn
// most significant digit first in the digit places: places past the
// streak's digits are hidden, a streak wider than the places shows its
// leading digits, and a digit with no picture hides its place.

#include <cstdint>
#include <functional>
#include <list>
#include <string>
#include <vector>

#include "engine/content/assets/Sprite.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/object/Transform.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/core/routine/Routine.h"
#include "engine/core/routine/RoutineHandle.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIText.h"

namespace Zestrun {

class ChainKillPanel : public engine::Component {
    BD_REFLECT_OBJECT(ChainKillPanel)
public:
    struct Record {
        BD_REFLECT_RECORD(Record)
        std::string DiePlayerName;
        std::string KillerPlayerName;
        int32_t ChainKillCount = 0;
    };
    static constexpr float kShowSeconds = 1.5f;

    engine::Ref<engine::Transform> m_DisplayRoot;
    engine::Ref<engine::UIText> m_KillerPlayerName;
    engine::Ref<engine::UIText> m_DiePlayerName;
    std::vector<engine::Ref<engine::Image>> m_ChainKillCount;
    std::vector<engine::Ref<engine::Sprite>> m_KillCounNumSpriteList;
    engine::RoutineHandle m_ShowPanelRoutine;
    std::list<Record> m_Records;
    // Told each record as it is queued (the match's report listens here);
    // not part of the content.
    std::function<void(const Record&)> m_OnRecordQueued;

    void OnKillEvent(uint32_t victim, uint32_t killer, uint32_t gunType);
    // The digit of num at decimal place numIndex (0 = units).
    static int32_t GetNumSpriteIndex(int32_t num, int32_t numIndex);
    void DrawStreak(int32_t streak);

protected:
    void OnStarted() override;
    void OnDestroyed() override;

private:
    bool m_Listening = false;
    engine::Routine showPanel();
};

}  // namespace Zestrun
