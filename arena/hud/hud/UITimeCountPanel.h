#pragma once
// Zestrun::UITimeCountPanel — the match clock and the own team's score of
// a team battle. Before its first frame it hides its object; outside team
// battle (room mode 1) it stays hidden and listens to nothing. In team
// battle the room's PLAYING state shows it and (re)starts the clock, which
// writes the time left ("mm:ss", below 0 as 0) at once and after each
// second of real time until the time left read is 0 or less; each ranking
// rewrites "<own team's score sum>/1000".

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/core/routine/Routine.h"
#include "engine/core/routine/RoutineHandle.h"
#include "engine/ui/UIText.h"
#include "foundation/protocol/PbForward.h"
#include "realtime/pb.pb.h"
#include "realtime/messages/RoomState.h"

namespace Zestrun {

class UITimeCountPanel : public engine::Component {
    BD_REFLECT_OBJECT(UITimeCountPanel)
public:
    static constexpr int32_t WIN_SCORE = 1000;

    engine::Ref<engine::UIText> m_TimeCountText;
    engine::Ref<engine::UIText> m_WinScoreText;
    engine::RoutineHandle countDownRoutine;

    void SetupTime(RoomState state);
    void OnRankDataChange(std::shared_ptr<Pb::TopRankInfo> info);
    // "mm:ss" of a time left in seconds (below 0 as 0).
    static std::string ClockText(float timeLeft);
    bool Subscribed() const { return m_Subscribed; }

protected:
    void OnStarted() override;
    void OnDestroyed() override;

private:
    bool m_Subscribed = false;
    engine::Routine SecondCountDown();
};

}  // namespace Zestrun
