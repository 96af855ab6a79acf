#pragma once
// UIStageChapterPanel — one chapter page of the stage screen: the chapter
// and map names, a button per stage of each mode at the page's positions,
// the boss effect on the button of the last position and the hint bubble
// that shows why a click was refused.
//
// Rules it keeps:
// - A mode's buttons come from the first group of that mode; a stage past
//   the positions gets no button and logs "Chapter {0} hardMode {1} contain
//   too many stage {2}" (once for each such stage).
// - The hard buttons are built only when the normal ones were; the page
//   has a hard mode only when both were. Without it the page shows its
//   normal group whatever mode is asked.

#include <string>
#include <vector>

#include "engine/core/object/Component.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/math/Vector2.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIText.h"
#include "menus/stage/UIStageBtn.h"
#include "profile/defs/StageInfo.h"

class UIStageChapterPanel : public engine::Component {
    BD_REFLECT_OBJECT(UIStageChapterPanel)
public:
    engine::Ref<engine::UIText> m_StageName;               // chapter name (text group Chapter)
    engine::Ref<engine::UIText> m_MapName;                 // map name (text group Map)
    engine::Ref<engine::RectTransform> m_BossStageFX;      // effect for the last position's button
    engine::Ref<UIStageBtn> m_StageBtnTemplate;            // button template
    std::vector<engine::Vector2> m_StagePositionArray;     // button positions, in stage order
    engine::Ref<engine::GameObject> m_StageBtnEasyGroup;   // parent of the normal buttons
    engine::Ref<engine::GameObject> m_StageBtnHardGroup;   // parent of the hard buttons
    engine::Ref<engine::GameObject> m_StageHintsPanel;     // refusal bubble
    engine::Ref<engine::UIText> m_StageHintsText;          // its text
    bool m_HasHardMode = false;                            // both modes were built
    engine::Ref<engine::GameObject> m_StageReadyPanel;     // what a playable button opens
    engine::Ref<ChapterInfo> m_ChapterInfo;                // the chapter shown

    int32_t m_ChapterNameId() const { return m_ChapterInfo ? m_ChapterInfo->chapterNameId : 0; }

    void SetByChapterInfo(ChapterInfo* chapter);
    bool CreateStageModeUI(int32_t hardMode, engine::GameObject* parent);
    void SwitchDisplayMode(int32_t hardMode);
    void ShowErrorMessagePanel(const std::string& text);
    // The buttons built for a mode, in stage order.
    const std::vector<engine::Ref<UIStageBtn>>& Buttons(int32_t hardMode) const {
        return hardMode >= 1 ? m_HardButtons : m_EasyButtons;
    }

    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;

private:
    void HideHints();
    std::vector<engine::Ref<UIStageBtn>> m_EasyButtons;  // built normal buttons
    std::vector<engine::Ref<UIStageBtn>> m_HardButtons;  // built hard buttons
};
