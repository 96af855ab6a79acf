#pragma once
// Zestrun::UIMessageList — the base of the in-match line lists: a queue of
// at most Capacity() lines shown oldest first, joined with "\n". A line
// added to a full list drops the oldest and restarts the removal period;
// while shown, the removal routine drops the oldest line every 10 seconds
// of game time counted from its start (an addition to a list that is not
// full does not restart it).

#include <cstddef>
#include <deque>
#include <functional>
#include <string>

#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/core/routine/Routine.h"
#include "engine/core/routine/RoutineHandle.h"
#include "engine/ui/UIText.h"

namespace Zestrun {

class UIMessageList : public engine::Component {
    BD_REFLECT_OBJECT(UIMessageList)
public:
    static constexpr float kRemovalSeconds = 10;

    engine::Ref<engine::UIText> m_InfoText;
    std::deque<std::string> m_Records;
    engine::RoutineHandle m_TryDeque;
    // Told each line as it is added, after the redraw (the match's report
    // listens here); not part of the content.
    std::function<void(const std::string&)> m_OnLineAdded;

    void appendMsg(const std::string& line);

protected:
    virtual size_t Capacity() const = 0;
    void OnEnabled() override;

private:
    void Redraw();
    engine::Routine TryDeque();
};

}  // namespace Zestrun
