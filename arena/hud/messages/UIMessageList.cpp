/*
 * Keeps a bounded queue of text lines and redraws the whole label after each change. Lines leave
 * in two ways: appendMsg pushes out the oldest when full, and a timed routine started on enabling
 * removes one per period.
 */
#include "arena/hud/messages/UIMessageList.h"

#include "engine/core/routine/Wait.h"

BD_REGISTER_TYPE(Zestrun::UIMessageList)

namespace Zestrun {

void UIMessageList::Reflect(engine::TypeBuilder<UIMessageList>& type) {
    type.Base<engine::Component>().Field("m_InfoText", &UIMessageList::m_InfoText);
}

void UIMessageList::OnEnabled() { m_TryDeque = StartRoutine(TryDeque()); }

void UIMessageList::appendMsg(const std::string& line) {
    bool dropped = false;
    if (m_Records.size() >= Capacity()) {
        if (!m_Records.empty()) m_Records.pop_front();
        dropped = true;
    }
    m_Records.push_back(line);
    Redraw();
    if (m_OnLineAdded) m_OnLineAdded(line);
    if (dropped && isActiveAndEnabled()) {
        if (m_TryDeque) StopRoutine(m_TryDeque);
        m_TryDeque = StartRoutine(TryDeque());
    }
}

void UIMessageList::Redraw() {
    std::string text;
    for (size_t i = 0; i < m_Records.size(); ++i) {
        if (i > 0) text += '\n';
        text += m_Records[i];
    }
    if (m_InfoText) m_InfoText->SetText(text);
}

engine::Routine UIMessageList::TryDeque() {
    for (;;) {
        // The period is not tied to a line's age: a line added to an empty list at second 9 leaves
        // at second 10.
        co_yield engine::WaitForSeconds{kRemovalSeconds};
        if (!m_Records.empty()) m_Records.pop_front();
        Redraw();
    }
}

}  // namespace Zestrun
