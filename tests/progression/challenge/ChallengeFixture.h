/*
 * Gives the challenge tests a ready profile, popups and random source, and helpers to set up, show
 * and read the panel. SetUp prepares everything but the panel, which the first Open builds and
 * later calls reuse, so its state lasts from one showing to the next. Tests call Stage and Timed
 * before Open, since a showing works from the stage table and server record, then read the result
 * through Slots, SlotAt and the popup checks. The random source and report listener are set
 * through static calls and outlive a test unless TearDown removes them.
 */
#pragma once
// The boss challenge screen built in code over a profile made in code: the
// popups it uses (confirmation and king level), a stage table the tests
// fill, the pages and mode buttons, a slot template with every part, an
// inactive ready panel, scripted draws, and the walk reporter's lines.

#include <memory>
#include <string>
#include <vector>

#include "../ProgressionFixture.h"
#include "engine/content/Resources.h"
#include "engine/core/random/Random.h"
#include "engine/core/random/RandomScript.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIModule.h"
#include "foundation/text/CompositeFormat.h"
#include "foundation/text/LanguageString.h"
#include "foundation/text/TextResLang.h"
#include "menus/stage/UIStageReadyPanel.h"
#include "profile/defs/StageInfo.h"
#include "profile/records/StageProgress.h"
#include "profile/services/ConnectionManager.h"
#include "profile/services/sections/DownloadBossChallengeData.h"
#include "progression/challenge/BossChallengeSlot.h"
#include "progression/challenge/UIBossChallengePanel.h"
#include "shop/popups/KingLevelBuyPanel.h"
#include "tests/ui/PopupFixture.h"
#include "ui/popups/ConfirmPanel.h"
#include "ui/popups/MenuWalkReport.h"
#include "ui/popups/PopupPanel.h"

namespace progression_test {

// The using declarations make these three static helpers public under this name, so
// ChallengeFixture can call them while deriving from BoxesTest.
struct ChallengePopups : popups_test::PopupFixture {
    using PopupFixture::ConfirmTemplate;
    using PopupFixture::Hub;
    using PopupFixture::Template;
};

class ChallengeFixture : public BoxesTest {
protected:
    void SetUp() override {
        // The base goes first: the next lines already use the application it prepares.
        BoxesTest::SetUp();
        m_App->AddModule<engine::UIModule>();
        Profile();
        // High enough for both the boss and the constellation level gates, so a test meets a level
        // refusal only if it lowers this value or sets a stage requirement above it.
        m_Inv->kingLevel = 30;
        m_Inv->goldcoin = 0;
        // The table starts without stages from the tests; each one adds its own through Stage.
        m_Stages = m_Inv->gameObject()->AddComponent<StageInfoRes>();
        m_Inv->stageInfoRes = m_Stages;
        // Expected popup texts are read through TextResLang too, so the tests compare with the
        // loaded resource and not with wording written into them.
        TextResLang::findTextResInstance(engine::Resources::Load<LanguageString>("textres/TextRes"));
        auto* king = ChallengePopups::Template<KingLevelBuyPanel>("KingLevelBuyPanel");
        king->m_Text = Child(king, "Text")->AddComponent<engine::UIText>();
        m_Popups = ChallengePopups::Hub({ChallengePopups::ConfirmTemplate(), king});
        m_Draws = std::make_shared<engine::RandomScript>();
        // The script is shared with the engine: tests keep m_Draws to queue values and to count
        // the draws made.
        engine::Random::SetSource(m_Draws);
        // Set for every test because the gate test changes it through the same static call.
        engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        // The callback holds this fixture's pointer, so it must be taken out again before the
        // fixture is destroyed.
        MenuWalkReport::Listen([this](const std::string& line) { m_Lines.push_back(line); });
    }
    void TearDown() override {
        // An empty listener replaces the callback before the base tears down, so no later report
        // can reach m_Lines.
        MenuWalkReport::Listen({});
        engine::Random::SetSource(nullptr);
        BoxesTest::TearDown();
    }

    // The number is the difficulty counted from 1; the tests use 0 for a stage that belongs to
    // none. The stage is returned so that a test can set more on it, such as reqKingLevel.
    StageInfo* Stage(int32_t id, StageType type, int32_t number) {
        auto* s = engine::GameObject::Create("Stage" + std::to_string(id))->AddComponent<StageInfo>();
        s->stageId = id;
        s->stageType = type;
        s->chapterStageNumber = number;
        Place(m_Stages->stageInfoArray, m_Stages->firstStageId, id, s);
        return s;
    }
    // Writes the same three ids to the server record and to the profile. Nothing is checked here,
    // so a test can pass 0 to make an incomplete record.
    void Timed(int32_t unique, int32_t a, int32_t b, int32_t c) {
        auto data = std::make_shared<DownloadBossChallengeData>();
        data->UniqueId = unique;
        data->StageId1 = a;
        data->StageId2 = b;
        data->StageId3 = c;
        ConnectionManager::Instance()->DownloadBossChallengeData = data;
        m_Inv->timedBossChallengeStageId = {a, b, c};
    }
    // Changes the profile only. Tests that read the slot marks afterwards call UpdateDisplay or
    // show the panel again first.
    void Win(int32_t stageId) { m_Inv->updateStageProgress(stageId, true, true, 0, 0, 0, false, false, false, false); }
    // A stage without a progress record counts as 0 wins, the same as one whose wins were cleared.
    int32_t WinCount(int32_t stageId) const {
        const auto p = m_Inv->getStageProcess(stageId);
        return p ? p->winCount : 0;
    }

    engine::Button* ButtonOn(engine::Component* parent, const char* name) {
        engine::GameObject* go = Child(parent, name);
        go->AddComponent<engine::Image>();
        return go->AddComponent<engine::Button>();
    }
    // The screen, inactive until Open.
    void Build() {
        engine::GameObject* root = engine::GameObject::Create<engine::RectTransform>("BossChallengePanel");
        // Made inactive before the panel component is added, so the panel is not active while its
        // fields are still being filled.
        root->SetActive(false);
        m_Panel = root->AddComponent<UIBossChallengePanel>();
        m_Panel->m_BtnNormalMode = ButtonOn(m_Panel, "Normal");
        m_Panel->m_BtnTimeLimitMode = ButtonOn(m_Panel, "Timed");
        m_Panel->m_BtnConstellation = ButtonOn(m_Panel, "Constellation");
        m_Panel->m_ResetCount = Child(m_Panel, "ResetCount")->AddComponent<engine::UIText>();
        m_Panel->m_ResetButtonText = Child(m_Panel, "ResetButton")->AddComponent<engine::UIText>();
        m_Panel->m_BossCallengeObj = Child(m_Panel, "BossPage");
        m_Panel->m_ConstellationObj = Child(m_Panel, "ConstellationPage");
        m_Panel->m_NormalStageGroup = engine::GameObject::Create<engine::RectTransform>("Group", m_Panel->m_BossCallengeObj->transform())->transform();
        // The template sits under the panel and not under the group, so Slots and SlotAt do not
        // count it.
        engine::GameObject* tmpl = Child(m_Panel, "SlotTemplate");
        tmpl->SetActive(false);
        auto* slot = tmpl->AddComponent<BossChallengeSlot>();
        slot->m_DisplayName = Child(slot, "Name")->AddComponent<engine::UIText>();
        slot->m_Recommend = Child(slot, "Recommend")->AddComponent<engine::UIText>();
        slot->m_Lock = Child(slot, "Lock");
        slot->m_Win = Child(slot, "Win");
        slot->m_CharCG = Child(slot, "Card")->AddComponent<engine::RawImage>();
        m_Panel->m_SlotTemplate = slot;
        engine::GameObject* ready = Child(m_Panel, "ReadyPanel");
        // Starts inactive so that a test can tell from its active state whether a press opened it.
        ready->SetActive(false);
        m_Panel->m_StageReadyPanel = ready->AddComponent<UIStageReadyPanel>();
    }
    void Open(std::shared_ptr<TransitionParam> param = nullptr) {
        if (!m_Panel) Build();
        // Set before activation because the showing reads it. Calling Open without an argument
        // also clears the parameter of the showing before.
        m_Panel->m_TransitionParam = std::move(param);
        m_Panel->gameObject()->SetActive(true);
        Frame();
    }
    // Needs an earlier Open. The panel is only deactivated, and a test that wants a new showing
    // calls this first, as activating an active panel again would not be one.
    void Close() {
        m_Panel->gameObject()->SetActive(false);
        Frame();
    }
    static std::shared_ptr<TransitionParamString> Param(const char* text) {
        auto p = std::make_shared<TransitionParamString>();
        p->m_FadePanelName = "BossChallengePanel";
        p->m_Param = text;
        return p;
    }
    // The slots under the group, in child order, as "<stage id>:<lock|open>:<won|->"
    // (the marks of a slot with a stage, else its properties).
    std::vector<std::string> Slots() const {
        std::vector<std::string> out;
        engine::Transform* group = m_Panel->m_NormalStageGroup.Get();
        for (size_t i = 0; i < group->childCount(); ++i) {
            const auto* s = group->GetChild(i)->gameObject()->GetComponent<BossChallengeSlot>();
            // A slot without a stage is read from its properties instead of its marks, which gives
            // "0:lock:-" for a locked gap in the difficulties. Every child of the group must carry
            // a slot component, as the pointer is used unchecked.
            const bool lock = s->stageInfo() ? s->m_Lock->activeSelf() : s->Lock;
            const bool win = s->stageInfo() ? s->m_Win->activeSelf() : s->Win;
            out.push_back(std::to_string(s->stageInfo() ? s->stageInfo()->stageId : 0) + (lock ? ":lock" : ":open") +
                          (win ? ":won" : ":-"));
        }
        return out;
    }
    // No range check: the index must be below the number of slots now shown.
    BossChallengeSlot* SlotAt(size_t i) const {
        return m_Panel->m_NormalStageGroup->GetChild(i)->gameObject()->GetComponent<BossChallengeSlot>();
    }
    ConfirmPanel* Confirm() const { return m_Popups->GetConfirmPanel(); }
    // The display check matters because the text alone could be left from an earlier popup.
    bool Confirming(const std::string& text) const { return Confirm()->IsDisplay() && Confirm()->m_Text->text() == text; }
    bool KingPopup(const std::string& text) const {
        KingLevelBuyPanel* king = m_Popups->GetKingLevelBuyPanel();
        return king->IsDisplay() && king->m_Text->text() == text;
    }
    // Called between cases, so that a popup left open by one is not taken for the result of the
    // next.
    void HidePopups() {
        Confirm()->Hide();
        m_Popups->GetKingLevelBuyPanel()->Hide();
    }
    static std::string Popup(int id) { return TextResLang::get(TextResGroupEnum::Popup, id); }
    template <class... A>
    static std::string Popup(int id, const A&... args) {
        // With the id alone, the plain overload is preferred to the template, so this call fetches
        // the raw text and does not recurse. Popup(45, 10) thus formats text 45 with 10.
        return CompositeFormat::Format(Popup(id), args...);
    }

    StageInfoRes* m_Stages = nullptr;
    PopupPanel* m_Popups = nullptr;
    std::shared_ptr<engine::RandomScript> m_Draws;
    // Null until the first Open, which uses that to decide whether to build.
    UIBossChallengePanel* m_Panel = nullptr;
    std::vector<std::string> m_Lines;
};

}  // namespace progression_test
