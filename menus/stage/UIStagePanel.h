#pragma once
// UIStagePanel — the stage selection screen: a page per chapter (built once
// at creation from the chapter table), chapter arrows, the mode switch, the
// star box, and the ready panel a playable stage opens.
//
// Rules it keeps:
// - The shown chapter and mode are class statics: they last the whole run,
//   across scene loads, and the screen reopens on them.
// - Showing a page again does not redraw its buttons; the menu scene is
//   loaded anew after every battle, which builds them again.
// - ShowStage jumps to the stage's page and mode (when a page has its
//   chapter name id) and opens the ready panel for it without a
//   requirement check.
// - CheckLatestStage picks, among the playable stages of the shown mode,
//   the greatest chapter name id, then stage number (the earlier in the
//   table on a tie); in hard mode without one it retries in normal mode.
// - Coming back to the screen with the ready panel left open reopens it.
// - Enabled before its first frame the screen does not reload; its first
//   frame does.

#include <vector>

#include "engine/core/app/Static.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "menus/stage/UIStageChapterPanel.h"
#include "menus/stage/UIStageReadyPanel.h"
#include "menus/stage/UIStageStarReward.h"

class UIStagePanel : public engine::Component {
    BD_REFLECT_OBJECT(UIStagePanel)
public:
    std::vector<engine::Ref<UIStageChapterPanel>> m_ChapterGroupTemplates;  // page templates, used in turn
    engine::Ref<engine::GameObject> m_ChapterPanelParent;   // parent of the pages
    engine::Ref<UIStageReadyPanel> m_StageReadyPanel;       // the ready panel
    engine::Ref<engine::GameObject> m_PrevChapterBtn;       // previous-chapter button
    engine::Ref<engine::GameObject> m_NextChapterBtn;       // next-chapter button
    engine::Ref<UIStageStarReward> m_StarBox;               // the chapter star box
    std::vector<engine::Ref<UIStageChapterPanel>> m_ChapterList;  // the pages, in table order
    bool m_IsInited = false;                                // the first frame has come

    static engine::Static<int> m_ShowingIndex;     // the shown page
    static engine::Static<int> m_ShowingHardMode;  // the shown mode: 0 normal, 1 hard

    void ReloadDisplay();
    void PrevChapter();
    void NextChapter();
    void SwitchToNormalMode();
    void SwitchToHardMode();
    void ShowStage(StageInfo* stage);
    void CheckLatestStage();
    bool CanShowStage(const StageInfo* stage) const { return stage && stage->chapterNameId != 0; }

    void OnCreated() override;
    void OnStarted() override;
    void OnEnabled() override;

private:
    StageInfo* LatestStage(int hardMode) const;
};
