/*
 * Builds a chapter's stage buttons, one set for normal and one for hard mode, over the same list
 * of positions, and shows one set at a time. SetByChapterInfo builds both and records in
 * m_HasHardMode whether hard mode exists; SwitchDisplayMode reads that, so it has to come after.
 * Each button opens this panel's ready menu when its stage is playable, and reports a refused
 * click back to ShowErrorMessagePanel, which shows it as a hint.
 */
#include "menus/stage/UIStageChapterPanel.h"

#include "engine/content/Instantiate.h"
#include "engine/core/app/Log.h"
#include "foundation/text/CompositeFormat.h"
#include "foundation/text/TextResLang.h"

BD_REGISTER_TYPE(UIStageChapterPanel)

namespace {

// Puts a copy at a local point of its parent; a UI rect keeps it as its
// anchored position, which its layout writes back as the local position.
void PlaceAt(engine::Transform* t, const engine::Vector3& at) {
    t->SetLocalPosition(at);
    if (auto* rect = dynamic_cast<engine::RectTransform*>(t)) rect->SetAnchoredPosition(engine::Vector2(at.x, at.y));
}

}  // namespace

void UIStageChapterPanel::Reflect(engine::TypeBuilder<UIStageChapterPanel>& type) {
    type.Base<engine::Component>()
        .Field("m_StageName", &UIStageChapterPanel::m_StageName)
        .Field("m_MapName", &UIStageChapterPanel::m_MapName)
        .Field("m_BossStageFX", &UIStageChapterPanel::m_BossStageFX)
        .Field("m_StageBtnTemplate", &UIStageChapterPanel::m_StageBtnTemplate)
        .Field("m_StagePositionArray", &UIStageChapterPanel::m_StagePositionArray)
        .Field("m_StageBtnEasyGroup", &UIStageChapterPanel::m_StageBtnEasyGroup)
        .Field("m_StageBtnHardGroup", &UIStageChapterPanel::m_StageBtnHardGroup)
        .Field("m_StageHintsPanel", &UIStageChapterPanel::m_StageHintsPanel)
        .Field("m_StageHintsText", &UIStageChapterPanel::m_StageHintsText)
        .Field("m_StageReadyPanel", &UIStageChapterPanel::m_StageReadyPanel)
        .Method("SwitchDisplayMode", &UIStageChapterPanel::SwitchDisplayMode)
        .Method("ShowErrorMessagePanel", &UIStageChapterPanel::ShowErrorMessagePanel);
}

void UIStageChapterPanel::OnCreated() { m_HasHardMode = false; }
// Hints are hidden on enabling and on disabling, so an old refusal does not reappear with the
// panel.
void UIStageChapterPanel::OnEnabled() { HideHints(); }
void UIStageChapterPanel::OnDisabled() { HideHints(); }

void UIStageChapterPanel::HideHints() {
    if (engine::GameObject* hints = m_StageHintsPanel.Get()) hints->SetActive(false);
}

// With a null chapter the labels keep their text, no button is made and hard mode counts as
// absent.
void UIStageChapterPanel::SetByChapterInfo(ChapterInfo* chapter) {
    m_ChapterInfo = engine::Ref<ChapterInfo>(chapter);
    if (chapter) {
        if (engine::UIText* name = m_StageName.Get())
            name->SetText(TextResLang::get(TextResGroupEnum::Chapter, chapter->chapterNameId));
        if (engine::UIText* map = m_MapName.Get())
            map->SetText(TextResLang::get(TextResGroupEnum::Map, chapter->chapterMapNameId));
    }
    const bool normal = CreateStageModeUI(0, m_StageBtnEasyGroup.Get());
    // The hard buttons are built only when the chapter has a normal group; otherwise the call is
    // skipped.
    const bool hard = normal && CreateStageModeUI(1, m_StageBtnHardGroup.Get());
    m_HasHardMode = normal && hard;
}

// The result tells whether the chapter has a group for this mode, not whether buttons were made:
// an empty group, or a missing template or parent, still gives true.
bool UIStageChapterPanel::CreateStageModeUI(int32_t hardMode, engine::GameObject* parent) {
    const ChapterInfo* chapter = m_ChapterInfo.Get();
    if (!chapter) return false;
    const ChapterInfo::ChapterModeGroup* group = nullptr;
    for (const ChapterInfo::ChapterModeGroup& g : chapter->stageModeArray)
        if (g.hardMode == hardMode) {
            group = &g;
            break;
        }
    if (!group) return false;
    std::vector<engine::Ref<UIStageBtn>>& built = hardMode >= 1 ? m_HardButtons : m_EasyButtons;
    UIStageBtn* tmpl = m_StageBtnTemplate.Get();
    // Counts placed buttons, not list entries, so a null entry leaves no gap: with stages S1,
    // null, S2, the second position goes to S2.
    size_t position = 0;
    for (const engine::Ref<StageInfo>& entry : group->stageInfoArray) {
        StageInfo* stage = entry.Get();
        if (!stage) continue;
        if (position >= m_StagePositionArray.size() || !tmpl || !parent) {
            // Each surplus stage logs its own error: 10 valid stages on 8 positions give two
            // messages, both naming 10. A missing template or parent is skipped silently as long
            // as positions remain.
            if (position >= m_StagePositionArray.size())
                engine::Log::Error(CompositeFormat::Format("Chapter {0} hardMode {1} contain too many stage {2}",
                                                           chapter->chapterId, hardMode,
                                                           int(group->stageInfoArray.size())));
            continue;
        }
        UIStageBtn* btn = engine::Instantiate(tmpl, parent->transform());
        // Named after its stage, so that paths to the buttons tell them apart.
        btn->gameObject()->SetName(tmpl->gameObject()->GetName() + " " + std::to_string(stage->stageId));
        engine::Transform* t = btn->transform();
        t->SetLocalScale(tmpl->transform()->localScale());
        const engine::Vector2& at = m_StagePositionArray[position];
        PlaceAt(t, engine::Vector3(at.x, at.y, 0.0f));
        btn->gameObject()->SetActive(true);
        btn->m_TriggerMenu = m_StageReadyPanel;
        btn->m_ErrorMsgTrigger.Add(engine::Delegate<void(const std::string&)>(this, &UIStageChapterPanel::ShowErrorMessagePanel));
        // Set after the menu and the listener, this draws the button with its lock, stars and
        // next-stage mark.
        btn->stageInfo(stage);
        built.emplace_back(btn);
        ++position;
        // The boss effect belongs to the last position, not to a kind of stage: with 8 positions
        // the eighth button gets it, and a chapter of 5 stages gets none. Surplus stages never
        // reach this point, so it is added at most once per mode.
        if (position == m_StagePositionArray.size()) {
            if (engine::RectTransform* fx = m_BossStageFX.Get()) {
                engine::GameObject* copy = engine::Instantiate(fx->gameObject(), t);
                // The effect's local position is reused relative to the button, so it keeps the
                // same offset from its new parent.
                PlaceAt(copy->transform(), fx->transform()->localPosition());
                copy->SetActive(true);
            }
        }
    }
    return true;
}

void UIStageChapterPanel::SwitchDisplayMode(int32_t hardMode) {
    // Asking for hard mode in a chapter without it falls back to the normal group, so exactly one
    // of the two is chosen.
    const bool hard = hardMode >= 1 && m_HasHardMode;
    if (engine::GameObject* g = m_StageBtnHardGroup.Get()) g->SetActive(hard);
    if (engine::GameObject* g = m_StageBtnEasyGroup.Get()) g->SetActive(!hard);
}

void UIStageChapterPanel::ShowErrorMessagePanel(const std::string& text) {
    // Hiding first makes a panel that is already open go through activation again, and the new
    // text is in place before it shows.
    HideHints();
    if (engine::UIText* hint = m_StageHintsText.Get()) hint->SetText(text);
    if (engine::GameObject* hints = m_StageHintsPanel.Get()) hints->SetActive(true);
}
