#pragma once
// Zestrun::UISkillInfoPopup — the upgrade note: the text of group Skill of
// the upgrade just chosen, one line at a time (a second note replaces the
// first and restarts the removal period); the line leaves after the
// list's removal period.

#include <cstddef>
#include <cstdint>

#include "arena/hud/messages/UIMessageList.h"

namespace Zestrun {

class UISkillInfoPopup : public UIMessageList {
    BD_REFLECT_OBJECT(UISkillInfoPopup)
public:
    // Adds the note of that upgrade type when the text table gives one.
    void onUnitAttribUpdate(uint32_t upgradeType);
    uint32_t ShownType() const { return m_ShownType; }

protected:
    size_t Capacity() const override { return 1; }

private:
    uint32_t m_ShownType = 0;
};

}  // namespace Zestrun
