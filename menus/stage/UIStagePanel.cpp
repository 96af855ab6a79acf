/*
 * Runs the stage selection screen: it builds a page per chapter, shows the page and mode held in
 * two statics, and opens the ready panel on a chosen stage. The arrows and mode switches change
 * one static and call ReloadDisplay, which sets the arrows, star box and pages from both.
 * ShowStage also writes the profile's battle stage, which the ready panel reads back, so that
 * write must come before the panel is refreshed or activated. The first automatic reload waits for
 * OnStarted, when OnCreated has built the pages.
 */
#include "menus/stage/UIStagePanel.h"

#include <algorithm>

#include "engine/content/Instantiate.h"
#include "profile/Inventory.h"

BD_REGISTER_TYPE(UIStagePanel)

engine::Static<int> UIStagePanel::m_ShowingIndex{0};
engine::Static<int> UIStagePanel::m_ShowingHardMode{0};

void UIStagePanel::Reflect(engine::TypeBuilder<UIStagePanel>& type) {
    type.Base<engine::Component>()
        .Field("m_ChapterGroupTemplates", &UIStagePanel::m_ChapterGroupTemplates)
        .Field("m_ChapterPanelParent", &UIStagePanel::m_ChapterPanelParent)
        .Field("m_StageReadyPanel", &UIStagePanel::m_StageReadyPanel)
        .Field("m_PrevChapterBtn", &UIStagePanel::m_PrevChapterBtn)
        .Field("m_NextChapterBtn", &UIStagePanel::m_NextChapterBtn)
        .Field("m_StarBox", &UIStagePanel::m_StarBox)
        .Method("ReloadDisplay", &UIStagePanel::ReloadDisplay)
        .Method("PrevChapter", &UIStagePanel::PrevChapter)
        .Method("NextChapter", &UIStagePanel::NextChapter)
        .Method("SwitchToNormalMode", &UIStagePanel::SwitchToNormalMode)
        .Method("SwitchToHardMode", &UIStagePanel::SwitchToHardMode)
        .Method("CheckLatestStage", &UIStagePanel::CheckLatestStage);
}

void UIStagePanel::OnCreated() {
    m_ChapterList.clear();
    const Inventory* inv = Inventory::mainInstance();
    if (!inv || !inv->chapterInfoRes || m_ChapterGroupTemplates.empty()) return;
    engine::GameObject* parent = m_ChapterPanelParent.Get();
    engine::GameObject* ready = m_StageReadyPanel ? m_StageReadyPanel->gameObject() : nullptr;
    size_t k = 0;
    for (const engine::Ref<ChapterInfo>& entry : inv->chapterInfoRes->chapterInfoArray) {
        ChapterInfo* chapter = entry.Get();
        if (!chapter) continue;
        // The counter moves on for each chapter that exists, even when its template slot is empty:
        // with 2 templates, chapters 0, 1 and 2 use templates 0, 1 and 0. A skipped entry gets no
        // page, so an index into m_ChapterList can differ from the index in the chapter table.
        UIStageChapterPanel* tmpl = m_ChapterGroupTemplates[k++ % m_ChapterGroupTemplates.size()].Get();
        if (!tmpl) continue;
        UIStageChapterPanel* page = engine::Instantiate(tmpl, parent ? parent->transform() : nullptr);
        page->transform()->SetLocalScale(tmpl->transform()->localScale());
        page->gameObject()->SetActive(true);
        page->m_StageReadyPanel = engine::Ref<engine::GameObject>(ready);
        page->SetByChapterInfo(chapter);
        m_ChapterList.emplace_back(page);
    }
}

// Enablings before the first frame skip the reload (the first showing after
// a scene load can be one), so the first frame shows the kept chapter and
// mode itself.
void UIStagePanel::OnStarted() {
    m_IsInited = true;
    ReloadDisplay();
}

void UIStagePanel::OnEnabled() {
    if (!m_IsInited) return;
    ReloadDisplay();
    // Disabling the ready panel leaves its open mark set, so it comes back here; activating it
    // redraws it through its own OnEnabled.
    if (UIStageReadyPanel* ready = m_StageReadyPanel.Get(); ready && ready->m_NeedResume())
        ready->gameObject()->SetActive(true);
}

void UIStagePanel::ReloadDisplay() {
    // The count is signed so that an empty list gives count - 1 = -1 and hides the next arrow
    // instead of wrapping round. With 3 pages, index 0 hides the previous arrow and index 2 the
    // next one.
    const int count = int(m_ChapterList.size());
    if (engine::GameObject* prev = m_PrevChapterBtn.Get()) prev->SetActive(*m_ShowingIndex > 0);
    if (engine::GameObject* next = m_NextChapterBtn.Get()) next->SetActive(*m_ShowingIndex < count - 1);
    for (int i = 0; i < count; ++i) {
        UIStageChapterPanel* page = m_ChapterList[size_t(i)].Get();
        if (!page) continue;
        const bool shown = i == *m_ShowingIndex;
        if (shown)
            if (UIStageStarReward* box = m_StarBox.Get()) {
                box->m_ChapterId = page->m_ChapterInfo ? page->m_ChapterInfo->chapterId : 0;
                box->m_HardMode = *m_ShowingHardMode;
                box->ReloadDisplay();
            }
        page->gameObject()->SetActive(shown);
        page->SwitchDisplayMode(*m_ShowingHardMode);
    }
}

void UIStagePanel::PrevChapter() {
    *m_ShowingIndex = std::max(0, *m_ShowingIndex - 1);
    ReloadDisplay();
}

void UIStagePanel::NextChapter() {
    *m_ShowingIndex = std::min(int(m_ChapterList.size()) - 1, *m_ShowingIndex + 1);
    ReloadDisplay();
}

void UIStagePanel::SwitchToNormalMode() {
    *m_ShowingHardMode = 0;
    ReloadDisplay();
}

void UIStagePanel::SwitchToHardMode() {
    *m_ShowingHardMode = 1;
    ReloadDisplay();
}

void UIStagePanel::ShowStage(StageInfo* stage) {
    Inventory* inv = Inventory::mainInstance();
    if (!stage || !inv) return;
    // The first page with the stage's chapter name id wins. Without a match the shown page and
    // mode stay, but the stage still becomes the battle stage.
    for (size_t i = 0; i < m_ChapterList.size(); ++i) {
        const UIStageChapterPanel* page = m_ChapterList[i].Get();
        if (page && page->m_ChapterNameId() == stage->chapterNameId) {
            *m_ShowingIndex = int(i);
            *m_ShowingHardMode = stage->hardMode;
            break;
        }
    }
    inv->battleStageInfo = engine::Ref<StageInfo>(stage);
    if (UIStageReadyPanel* ready = m_StageReadyPanel.Get()) {
        // Returns at once while the panel is inactive, and SetActive then redraws it through
        // OnEnabled. On a panel already open this call is what brings in the new stage.
        ready->RefreshDetails();
        ready->gameObject()->SetActive(true);
    }
    ReloadDisplay();
}

StageInfo* UIStagePanel::LatestStage(int hardMode) const {
    Inventory* inv = Inventory::mainInstance();
    if (!inv || !inv->stageInfoRes) return nullptr;
    StageInfo* best = nullptr;
    for (const engine::Ref<StageInfo>& entry : inv->stageInfoRes->stageInfoArray) {
        StageInfo* stage = entry.Get();
        if (!stage || stage->hardMode != hardMode || inv->isStageRequirementPass(stage) <= 0) continue;
        // Chapter outranks stage number: of the playable stages 3-9, 4-2 and 4-5, the last is
        // picked.
        if (!best || stage->chapterNameId > best->chapterNameId ||
            (stage->chapterNameId == best->chapterNameId && stage->chapterStageNumber > best->chapterStageNumber))
            best = stage;
    }
    return best;
}

void UIStagePanel::CheckLatestStage() {
    StageInfo* best = LatestStage(*m_ShowingHardMode);
    if (!best && *m_ShowingHardMode != 0) {
        *m_ShowingHardMode = 0;
        best = LatestStage(0);
    }
    if (best) ShowStage(best);
}
