/*
 * Picks and runs the lessons of the main menu. OnStarted asks ChooseLesson for the first lesson
 * that is due and starts at most that one; the dig-gold and constellation lessons are started by
 * event checkers instead. A lesson sets InTutorMode, waits for its screen, leads the player
 * through the base overlay's steps and closes with Finish, which clears the mode and switches the
 * overlay off. The draw lesson instead passes its run on to the party lesson. Progress is kept as
 * flags in the profile, so a lesson whose flag was not stored can be offered again at a later
 * start.
 */
#include "tutorial/menus/UITutorMainScene.h"

#include <memory>
#include <utility>

#include "engine/core/app/Application.h"
#include "engine/core/app/Log.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "foundation/config/GameConfig.h"
#include "menus/main/UIMainMenuBotBar.h"
#include "menus/main/UIMainScene.h"
#include "profile/defs/CharInfo.h"
#include "profile/records/CharAttrib.h"
#include "profile/records/PartyGroup.h"
#include "profile/services/ConnectionManager.h"
#include "profile/services/DownloadDayGiftData.h"
#include "profile/shop/DayGiftLoginAgent.h"
#include "profile/shop/DayGiftVipAgent.h"
#include "progression/boxes/UICharDragBox.h"
#include "progression/boxes/UICharSelectBox.h"
#include "progression/challenge/ConstellationSlot.h"
#include "progression/challenge/UIConstellationPanel.h"
#include "progression/lists/UICharacterUnlockViewPanel.h"
#include "progression/unlock/UICharacterUnlockPanel.h"
#include "progression/upgrade/UIUpgradePanel.h"
#include "shop/draws/DrawEggPanel.h"
#include "shop/popups/DrawEggEffectPanel.h"
#include "social/friends/FriendManager.h"
#include "social/screens/friends/UIFriendSelectBox.h"
#include "ui/popups/PopupPanel.h"
#include "ui/popups/UIFadePanel.h"

BD_REGISTER_TYPE(UITutorMainScene)

void UITutorMainScene::Reflect(engine::TypeBuilder<UITutorMainScene>& type) {
    using T = UITutorMainScene;
    type.Base<UITutorSystem>()
        .Field("m_DefaultGirl", &T::m_DefaultGirl)
        .Field("m_FaceUI", &T::m_FaceUI)
        .Field("m_CardGraphicUI", &T::m_CardGraphicUI)
        .Field("m_MainScene", &T::m_MainScene)
        .Field("m_IndexPanel", &T::m_IndexPanel)
        .Field("m_BotBarPanel", &T::m_BotBarPanel)
        .Field("m_FadeBackButton", &T::m_FadeBackButton)
        .Field("m_DrawEggPanelButton", &T::m_DrawEggPanelButton)
        .Field("m_DrawEggFadePanel", &T::m_DrawEggFadePanel)
        .Field("m_DrawEggPanel", &T::m_DrawEggPanel)
        .Field("m_DrawTenButton", &T::m_DrawTenButton)
        .Field("m_FirstDrawEggResultList", &T::m_FirstDrawEggResultList)
        .Field("m_PopUpPanel", &T::m_PopUpPanel)
        .Field("m_PartyPanelButton", &T::m_PartyPanelButton)
        .Field("m_PartyFadePanel", &T::m_PartyFadePanel)
        .Field("m_PartyIconParent", &T::m_PartyIconParent)
        .Field("m_DirectStageButton", &T::m_DirectStageButton)
        .Field("m_StageFadePanel", &T::m_StageFadePanel)
        .Field("m_GoFightBtn", &T::m_GoFightBtn)
        .Field("m_UpgradePanelButton", &T::m_UpgradePanelButton)
        .Field("m_UpgradeFadePanel", &T::m_UpgradeFadePanel)
        .Field("m_UpgradePanel", &T::m_UpgradePanel)
        .Field("m_RareUpgradeButton", &T::m_RareUpgradeButton)
        .Field("m_ExecuteCharRareUpButton", &T::m_ExecuteCharRareUpButton)
        .Field("m_UnlockPanelButton", &T::m_UnlockPanelButton)
        .Field("m_UnlockFadePanel", &T::m_UnlockFadePanel)
        .Field("m_UnlockPanel", &T::m_UnlockPanel)
        .Field("m_UnlockButton", &T::m_UnlockButton)
        .Field("m_CharacterViewBorder", &T::m_CharacterViewBorder)
        .Field("m_CharacterViewBorder2", &T::m_CharacterViewBorder2)
        .Field("m_CharacterOwnedGroup", &T::m_CharacterOwnedGroup)
        .Field("m_DailyLoginButton", &T::m_DailyLoginButton)
        .Field("m_DigGoldFadePanel", &T::m_DigGoldFadePanel)
        .Field("m_DigGoldListParent", &T::m_DigGoldListParent)
        .Field("m_DigGoldStartButton", &T::m_DigGoldStartButton)
        .Field("m_LadderButton", &T::m_LadderButton)
        .Field("m_FriendChallengeButton", &T::m_FriendChallengeButton)
        .Field("m_UIConstellationPanel", &T::m_UIConstellationPanel);
}

namespace {

using TL = Inventory::TutorLesson;

Inventory* Profile() { return Inventory::mainInstance(); }

// An empty reference counts as not ready, so a wait on it would not end; WaitReady rules that out
// first through Need.
bool Ready(const engine::Ref<UIFadePanel>& panel) { return panel && panel->m_IsReadyFade(); }

bool ActiveInHierarchy(const engine::Transform* t) { return t && t->gameObject()->activeInHierarchy(); }

// A button that is visible but not interactable does not count, so lessons wait until the real
// press would work.
bool ActiveAndEnabled(const engine::Ref<engine::Button>& b) {
    return b && b->gameObject()->activeInHierarchy() && b->interactable();
}

void SetShown(engine::Component* c, bool shown) {
    if (c) c->gameObject()->SetActive(shown);
}

// Member slot one or two of the current party holds a character.
bool SlotFilled(bool slotTwo) {
    // With slotTwo false, member one is read. No profile, no party and an unset or empty id all
    // count as an empty slot.
    Inventory* inv = Profile();
    std::shared_ptr<PartyGroup> party = inv ? inv->getCurrentPartyGroup() : nullptr;
    if (!party) return false;
    const engine::Text& id = slotTwo ? party->m_MemberTwoCharUniqueId : party->m_MemberOneCharUniqueId;
    return id && !id->empty();
}

// A character without a shard item counts as having 0 shards.
int32_t ShardCount(const Inventory& inv, const CharInfo& d) {
    return d.shardItem ? inv.getItemQtyX(d.shardItem->itemId) : 0;
}

// Rule 7.1: the first owned character below its maximum rarity with the shards for the next one.
int32_t RareUpgradeCandidate(const Inventory& inv) {
    // Array order decides between several candidates. With rarity 2 of 5 and a next cost of 30, 30
    // shards qualify and 29 do not. The result 0 means none, which ChooseLesson relies on.
    for (const std::shared_ptr<CharAttrib>& a : inv.charAttribArray) {
        const CharInfo* d = a ? a->charInfo.Get() : nullptr;
        if (d && a->charRare < d->maxRare && ShardCount(inv, *d) >= a->nextRareShardCost()) return d->charInfoId;
    }
    return 0;
}

// Rule 7.2: the first definition not owned whose shards the unlock screen
// accepts; the screen's own count decides, so the lesson never points at a
// character whose unlock the screen refuses.
bool UnlockCandidate(const Inventory& inv) {
    if (!inv.charInfoRes) return false;
    for (const engine::Ref<CharInfo>& ref : inv.charInfoRes->charInfoArray) {
        const CharInfo* d = ref.Get();
        if (!d || inv.getCharAttrib(d->charInfoId)) continue;
        // Both counts are filled in by the unlock screen's function; 10 of 10 is enough, with 9 of
        // 10 the search moves on to the next definition.
        int32_t have = 0, need = 0;
        UICharacterUnlockPanel::Shards(*d, inv, have, need);
        if (have >= need) return true;
    }
    return false;
}

// Rule 7.3: a day gift that can be picked today.
bool DayGiftPickable() {
    // Without a connection object or a downloaded list there is nothing to pick. One pickable row
    // is enough, and rows of a type other than the two below are passed over.
    const ConnectionManager* connection = ConnectionManager::Registered();
    if (!connection || !connection->DownloadDayGiftDataList) return false;
    for (const std::shared_ptr<DownloadDayGiftData>& row : *connection->DownloadDayGiftDataList) {
        if (!row || !row->Type) continue;
        if (*row->Type == "DayLogin") {
            if (DayGiftLoginAgent(row->Day).CheckPickStatus() == DayGiftLoginStatus::Ok) return true;
        } else if (*row->Type == "Vip1") {
            if (DayGiftVip1Agent(row->Day).CheckPickStatus() == DayGiftVipStatus::Ok) return true;
        }
    }
    return false;
}

}  // namespace

// ---- flags --------------------------------------------------------------------

bool UITutorMainScene::TutorFlag(TutorLesson flag) {
    // Reads as false without a profile or for a flag beyond the array, which callers cannot tell
    // apart from a lesson not yet taken. ChooseLesson therefore checks the profile itself first.
    Inventory* inv = Profile();
    const size_t i = static_cast<size_t>(flag);
    return inv && i < inv->tutorFlags.size() && inv->tutorFlags[i] != 0;
}

void UITutorMainScene::SetTutorFlag(TutorLesson flag) {
    Inventory* inv = Profile();
    if (!inv) return;
    const size_t i = static_cast<size_t>(flag);
    if (i >= inv->tutorFlags.size()) {
        engine::Log::Warning("UITutorMainScene: lesson flag " + std::to_string(i) +
                             " lies outside the profile's flags; not stored");
        return;
    }
    // IsDirty marks the profile as changed along with the flag; a flag written directly into the
    // array would lack that mark.
    inv->tutorFlags[i] = 1;
    inv->IsDirty(true);
}

std::vector<uint8_t> UITutorMainScene::LessonFlags() const {
    // Returns a copy, which the base needs: it keeps the list from the lesson's start and compares
    // it with a second one at the end.
    Inventory* inv = Profile();
    return inv ? inv->tutorFlags : std::vector<uint8_t>();
}

std::string UITutorMainScene::LessonFlagName(size_t flag) const {
    // The index in the flag array is the enum value, so the reflected enum supplies the name used
    // in end notices.
    return engine::TypeOf<TutorLesson>()->EnumName(static_cast<int64_t>(flag));
}

// ---- life -----------------------------------------------------------------------

void UITutorMainScene::OnCreated() {
    // The constellation event is subscribed here rather than in OnStarted, so it does not depend
    // on which lesson OnStarted picks or on its early return. m_ConstellationSubscribed remembers
    // that there is something to remove.
    if (*LessonsOff) return;
    if (m_UIConstellationPanel) {
        m_UIConstellationPanel->firstEnterConstellationEvent.Add(
            engine::Delegate<void()>(this, &UITutorMainScene::CheckConstellationChallengeTutorial));
        m_ConstellationSubscribed = true;
    }
}

// The order of the tests is the priority. With the draw done and the party lesson open, 2 owned
// characters give TutorParty; with 1 the search goes on to the ladder. An empty result means no
// lesson is due. charInfoId may be null and is written just for TutorUpgradeCharRare.
std::string UITutorMainScene::ChooseLesson(int32_t* charInfoId) {
    Inventory* inv = Profile();
    if (!inv) return {};
    if (!TutorFlag(TL::DRAW_EGG_TUTOR)) return "TutorDrawEgg";
    const size_t owned = inv->charAttribArray.size();
    if (!TutorFlag(TL::PARTY_TUTOR) && owned >= 2) return "TutorParty";
    if (!TutorFlag(TL::LADDER_TUTOR) && TutorFlag(TL::LADDER_PRE_TUTOR)) return "TutorLadder";
    if (!TutorFlag(TL::FRIEND_CHALLENGE_TUTOR) && TutorFlag(TL::FRIEND_CHALLENGE_PRE_TUTOR))
        return "TutorFriendChallenge";
    if (!TutorFlag(TL::CHAR_RARE_UPGRADE)) {
        // An id of 0 means no candidate, and the search falls through to the unlock lesson.
        if (const int32_t id = RareUpgradeCandidate(*inv)) {
            if (charInfoId) *charInfoId = id;
            return "TutorUpgradeCharRare";
        }
    }
    if (!TutorFlag(TL::CHAR_SHARD_UNLOCK) && UnlockCandidate(*inv)) return "TutorUnlockChar";
    if (!TutorFlag(TL::DAILY_LOGIN_PRESENT) && DayGiftPickable()) return "TutorDailyLogin";
    if (!TutorFlag(TL::PARTY_FULL_TUTOR) && owned >= 3) return "TutorPartyFull";
    return {};
}

void UITutorMainScene::OnStarted() {
    if (*LessonsOff) return;
    // Until FIRST_ENTER_GAME is set the menu offers no lesson at all, and the dig-gold events stay
    // unsubscribed too.
    if (!TutorFlag(TL::FIRST_ENTER_GAME)) {
        gameObject()->SetActive(false);
        return;
    }
    HideBlockLayer();
    HideDetailMessage();
    int32_t charInfoId = 0;
    const std::string lesson = ChooseLesson(&charInfoId);
    // Rules 3 to 6 come before the dig-gold subscription; rule 7 subscribes
    // whatever it then picks.
    const bool early = lesson == "TutorDrawEgg" || lesson == "TutorParty" || lesson == "TutorLadder" ||
                       lesson == "TutorFriendChallenge";
    // With TutorLadder chosen, for example, nothing is subscribed in this run; with
    // TutorDailyLogin or no lesson at all, the dig-gold checker listens from here on.
    if (!early) DigGoldEvents(true);
    // Each lesson is begun with its start untold; WaitMainSceneReady tells it once the menu is
    // ready and the overlay really shows.
    if (lesson == "TutorDrawEgg") Begin(lesson, TutorDrawEgg(), false);
    else if (lesson == "TutorParty") Begin(lesson, TutorParty(), false);
    else if (lesson == "TutorLadder") Begin(lesson, TutorLadder(), false);
    else if (lesson == "TutorFriendChallenge") Begin(lesson, TutorFriendChallenge(), false);
    else if (lesson == "TutorUpgradeCharRare") Begin(lesson, TutorUpgradeCharRare(charInfoId), false);
    else if (lesson == "TutorUnlockChar") Begin(lesson, TutorUnlockChar(), false);
    else if (lesson == "TutorDailyLogin") Begin(lesson, TutorDailyLogin(), false);
    else if (lesson == "TutorPartyFull") Begin(lesson, TutorPartyFull(), false);
    else gameObject()->SetActive(false);
}

void UITutorMainScene::OnDestroyed() {
    // A delegate built anew from the same object and method matches the one added in OnCreated, so
    // it need not be kept.
    if (m_ConstellationSubscribed && m_UIConstellationPanel)
        m_UIConstellationPanel->firstEnterConstellationEvent.Remove(
            engine::Delegate<void()>(this, &UITutorMainScene::CheckConstellationChallengeTutorial));
    m_ConstellationSubscribed = false;
    // The friend manager may already be gone when the scene is torn down; its events are then left
    // alone.
    if (!FriendManager::IsDead()) DigGoldEvents(false);
}

void UITutorMainScene::DigGoldEvents(bool add) {
    // Makes repeated calls harmless: a second add would otherwise run the checker twice per event.
    if (add == m_DigGoldSubscribed) return;
    const engine::Delegate<void()> check(this, &UITutorMainScene::CheckDigGoldTutorial);
    // Adding asks for Instance(), while removing takes whatever Registered() returns, which may be
    // null and is checked below.
    FriendManager* friends = add ? FriendManager::Instance() : FriendManager::Registered();
    Inventory* inv = Profile();
    if (add) {
        if (friends) friends->onFriendManagerReload.Add(check);
        if (inv) inv->kingLevelChanged.Add(check);
    } else {
        if (friends) friends->onFriendManagerReload.Remove(check);
        if (inv) inv->kingLevelChanged.Remove(check);
    }
    m_DigGoldSubscribed = add;
}

// ---- event checkers ---------------------------------------------------------

void UITutorMainScene::CheckDigGoldTutorial() {
    // Runs on every friend reload and king level change. Once the flag is set, the next event
    // removes the subscription; until then each event tests all conditions afresh.
    if (TutorFlag(TL::DIG_GOLD_TUTOR)) {
        DigGoldEvents(false);
        return;
    }
    if (*InTutorMode) return;  // another lesson runs; the next event tries again
    Inventory* inv = Profile();
    const FriendManager* friends = FriendManager::Registered();
    if (!inv || !friends) return;
    if (engine::Application::internetReachability() == engine::NetworkReachability::NotReachable) return;
    // A king level equal to the limit is enough. The friend data must be ready as well, because
    // the lesson later looks at the list of dig records.
    if (inv->isOnlyOfflineAccount() || inv->kingLevel < GameConfig::DIG_GOLD_LV_LIMIT || !friends->m_IsReady) return;
    // The overlay is usually inactive by now, as OnStarted or Finish switched it off.
    gameObject()->SetActive(true);
    // The dig-gold lesson sets InTutorMode only after its waits, so a further event can arrive
    // while an earlier run is still waiting. That run is stopped and replaced, which leaves one
    // copy of the lesson rather than two.
    StopAllRoutines();
    HandOver("TutorFriendDigGold");  // a lesson stopped while it waited tells no end
    Begin("TutorFriendDigGold", TutorFriendDigGold());
}

void UITutorMainScene::CheckConstellationChallengeTutorial() {
    // The subscription outlasts the lesson itself: it is removed by the first event that finds the
    // flag already stored.
    if (TutorFlag(TL::FIRST_ENTER_CONSTELLATION)) {
        if (m_ConstellationSubscribed && m_UIConstellationPanel)
            m_UIConstellationPanel->firstEnterConstellationEvent.Remove(
                engine::Delegate<void()>(this, &UITutorMainScene::CheckConstellationChallengeTutorial));
        m_ConstellationSubscribed = false;
        return;
    }
    Begin("TutorConstellationChallenge", TutorConstellationChallenge());
}

// ---- helpers ----------------------------------------------------------------

void UITutorMainScene::Finish(int32_t flag) {
    // A negative value stores nothing, for a lesson that broke off or has stored its flag already.
    // The flag goes in before NotifyEnd, so that the end notice can list it.
    if (flag >= 0) SetTutorFlag(static_cast<TutorLesson>(flag));
    *InTutorMode = false;
    NotifyEnd(m_LessonName);
    gameObject()->SetActive(false);
}

// Returns false only after the lesson has been ended through Finish, so the caller has to leave
// its routine at once. No flag is stored by that, and the lesson can come up again.
bool UITutorMainScene::Need(bool present, const char* field) {
    if (present) return true;
    engine::Log::Warning("UITutorMainScene: lesson " + m_LessonName + " needs " + field +
                         ", which the scene leaves empty; the lesson ends");
    Finish(-1);
    return false;
}

// Holds the lesson until the panel has finished fading in, because the copies placed next take
// their position from the controls as they stand at that moment. A panel that is ready already
// costs no frame.
engine::Routine UITutorMainScene::WaitReady(engine::Ref<UIFadePanel> panel, const char* field) {
    if (!Need(bool(panel), field)) co_return;
    while (!Ready(panel)) co_yield nullptr;
}

engine::RectTransform* UITutorMainScene::RectOf(engine::Transform* t) {
    return dynamic_cast<engine::RectTransform*>(t);
}

// The shift is relative and the panel is shared by the steps, so each call needs its opposite
// afterwards: from y 40, a move by -150 gives -110 and a move by 150 leads back to 40.
void UITutorMainScene::MovePanel(float x, float y) {
    // A panel placed by its anchors moves by its anchored position, which
    // the layout keeps; any other by its local position.
    if (auto* rect = dynamic_cast<engine::RectTransform*>(m_DetailPanel.Get()))
        rect->SetAnchoredPosition(rect->anchoredPosition() + engine::Vector2(x, y));
    else if (m_DetailPanel)
        m_DetailPanel->SetLocalPosition(m_DetailPanel->localPosition() + engine::Vector3(x, y, 0));
}

// The last head not yet selected wins. With moveFront each such head goes to the front in turn, so
// A, B, C become C, B, A and the returned C stands first. The result is empty when there is no
// parent or no unselected head.
engine::Ref<engine::Button> UITutorMainScene::PickHead(bool moveFront) {
    if (!m_PartyIconParent) return {};
    UICharDragBox* target = nullptr;
    for (UICharDragBox* head : m_PartyIconParent->gameObject()->GetComponentsInChildren<UICharDragBox>()) {
        if (head->IsSelected()) continue;
        if (moveFront) head->transform()->SetAsFirstSibling();
        target = head;
    }
    return engine::Ref<engine::Button>(target ? target->gameObject()->GetComponent<engine::Button>() : nullptr);
}

// While the menu is still loading, the layer is clear and the background button off; both come on
// only once there is something to teach. Lessons that begin at the index panel run this first.
engine::Routine UITutorMainScene::WaitMainSceneReady() {
    HideBlockLayer();
    DisableBGButton();
    if (!Need(bool(m_MainScene), "m_MainScene")) co_return;
    while (!m_MainScene->IsReady()) co_yield nullptr;
    TellStart();  // the lesson shows from here on
    ShowBlockLayer();
    EnableBGButton();
    co_yield WaitReady(m_IndexPanel, "m_IndexPanel");
    // ShowPanel is asked again every frame until the bar reports that it shows, since one request
    // may not take effect at once. A scene without the bar skips this.
    while (m_BotBarPanel && !m_BotBarPanel->m_IsShowing()) {
        m_BotBarPanel->ShowPanel();
        co_yield nullptr;
    }
    co_yield engine::WaitForSeconds{0.5f};
}

// ---- lessons ----------------------------------------------------------------

engine::Routine UITutorMainScene::TutorDrawEgg() {
    *InTutorMode = true;
    co_yield WaitMainSceneReady();
    co_yield ShowBlockMessageWithTargetButton(31, m_DrawEggPanelButton, false, false);
    co_yield WaitReady(m_DrawEggFadePanel, "m_DrawEggFadePanel");
    co_yield engine::WaitForSeconds{0.5f};
    // Without an item position the target is null and the bubble appears in the centre of the
    // overlay.
    co_yield ShowPureBlockMessage(33, RectOf(m_DrawEggPanel ? m_DrawEggPanel->m_ItemPos.Get() : nullptr), true, true);

    // The draw-ten copy draws the fixed results instead of forwarding.
    if (!Need(bool(m_DrawTenButton), "m_DrawTenButton")) co_return;
    engine::Ref<UITutorMainScene> self(this);
    // Forwarding is off, so the real draw-ten action does not run. The listener draws from
    // m_FirstDrawEggResultList and sets the flag, and that flag is what ends the wait below.
    engine::Button* copy = DuplicateTargetUIButton(m_DrawTenButton.Get(), false, engine::Delegate<void()>([self] {
        if (!self) return;
        if (self->m_DrawEggPanel) self->m_DrawEggPanel->DrawNewbieEgg(self->m_FirstDrawEggResultList);
        SetTutorFlag(TL::DRAW_EGG_TUTOR);
    }));
    ShowMiniDetailMessage(RectOf(m_DrawTenButton->transform()), 32, true);
    m_WaitingOn = engine::Ref<engine::GameObject>(copy ? copy->gameObject() : nullptr);
    NotifyStep(32, copy ? copy->gameObject() : nullptr);
    while (!TutorFlag(TL::DRAW_EGG_TUTOR)) co_yield nullptr;
    m_WaitingOn = {};

    HideBlockLayer();
    HideDetailMessage();
    // The layer stays clear while the draw animation plays, so the player can see it. Without an
    // effect panel the wait is skipped.
    engine::Ref<DrawEggEffectPanel> effect(m_PopUpPanel ? m_PopUpPanel->GetDrawEggEffectPanel() : nullptr);
    while (effect && effect->m_Animating) co_yield nullptr;
    co_yield engine::WaitForSeconds{0.5f};
    ShowBlockLayer();
    co_yield ShowPureBlockMessage(34, nullptr, false, false);
    if (effect) effect->CollectAndLeave();
    co_yield engine::WaitForSeconds{3};
    co_yield ShowBlockMessageWithTargetButton(29, m_FadeBackButton, false, false);
    // The party steps go on in this run: InTutorMode stays set, the overlay active.
    HandOver("TutorDrawEgg");
    // HandOver has removed the draw lesson's entry, so its wrapper tells no end when this routine
    // returns. The new entry records the flags as they are now, with the draw flag already among
    // them.
    Begin("TutorDirectParty", TutorDirectParty(), false);
}

engine::Routine UITutorMainScene::TutorParty() {
    *InTutorMode = true;
    co_yield WaitMainSceneReady();
    // The nested lesson waits for the menu a second time; when all is ready that costs little more
    // than the half-second pause, and the start notice is not repeated.
    co_yield TutorDirectParty();
}

engine::Routine UITutorMainScene::TutorDirectParty() {
    *InTutorMode = true;
    // Needed even straight after the draw lesson, which has just pressed the back button: the
    // index panel must be ready again before its buttons are copied.
    co_yield WaitMainSceneReady();
    // With member one already chosen the party screen is left out, and the lesson goes straight to
    // the stage button.
    if (!SlotFilled(false)) {
        co_yield ShowBlockMessageWithTargetButton(1, m_PartyPanelButton, true, false);
        co_yield WaitReady(m_PartyFadePanel, "m_PartyFadePanel");
        co_yield engine::WaitForSeconds{0.5f};
        // When no head is free to pick, the text and the wait are skipped; waiting for a slot
        // nobody can fill would hold the lesson forever.
        if (engine::Ref<engine::Button> head = PickHead(false)) {
            co_yield ShowBlockMessageWithTargetButton(2, head, true, true);
            while (!SlotFilled(false)) co_yield nullptr;
        }
        co_yield ShowBlockMessageWithTargetButton(3, m_FadeBackButton, true, true);
        co_yield WaitReady(m_IndexPanel, "m_IndexPanel");
    }
    co_yield ShowBlockMessageWithTargetButton(4, m_DirectStageButton, true, true);
    co_yield WaitReady(m_StageFadePanel, "m_StageFadePanel");
    // Stored before the last step because the press on m_GoFightBtn may leave the scene, and code
    // after it would then not run. The flag therefore counts from the moment the stage panel is
    // ready, pressed or not.
    SetTutorFlag(TL::PARTY_TUTOR);
    co_yield ShowBlockMessageWithTargetButton(5, m_GoFightBtn, true, true);
    Finish(-1);
}

engine::Routine UITutorMainScene::TutorUpgradeCharRare(int32_t charInfoId) {
    *InTutorMode = true;
    co_yield WaitMainSceneReady();
    co_yield ShowBlockMessageWithTargetButton(12, m_UpgradePanelButton, false, false);
    co_yield WaitReady(m_UpgradeFadePanel, "m_UpgradeFadePanel");
    // Selects the character ChooseLesson found, so the rarity button pointed at next belongs to
    // one that has the shards. The pause gives the panel time to show the selection.
    if (m_UpgradePanel) m_UpgradePanel->SetSelectedCharInfo(charInfoId);
    co_yield engine::WaitForSeconds{0.8f};
    co_yield ShowBlockMessageWithTargetButton(13, m_RareUpgradeButton, false, false);
    if (!Need(bool(m_ExecuteCharRareUpButton), "m_ExecuteCharRareUpButton")) co_return;
    while (!ActiveAndEnabled(m_ExecuteCharRareUpButton)) co_yield nullptr;
    // Reached once the button is active and interactable, as the copy takes its place and size
    // from it and forwards the press to it.
    co_yield ShowBlockMessageWithTargetButton(14, m_ExecuteCharRareUpButton, false, false);
    co_yield ShowPureBlockMessage(15, nullptr, false, false);
    Finish(int32_t(TL::CHAR_RARE_UPGRADE));
}

engine::Routine UITutorMainScene::TutorUnlockChar() {
    *InTutorMode = true;
    co_yield WaitMainSceneReady();
    co_yield ShowBlockMessageWithTargetButton(23, m_UnlockPanelButton, false, false);
    co_yield WaitReady(m_UnlockFadePanel, "m_UnlockFadePanel");
    if (!Need(m_UnlockPanel && m_UnlockPanel->m_CharNotOwnedSlotGrid, "m_UnlockPanel")) co_return;
    engine::Ref<engine::Transform> grid = m_UnlockPanel->m_CharNotOwnedSlotGrid;
    while (!ActiveInHierarchy(grid.Get())) co_yield nullptr;
    // These parts are hidden for the length of the lesson and shown again before Finish.
    SetShown(m_CharacterViewBorder.Get(), false);
    SetShown(m_CharacterViewBorder2.Get(), false);
    SetShown(m_CharacterOwnedGroup.Get(), false);
    co_yield nullptr;

    engine::Ref<engine::Button> target;
    // Looks again each frame until a slot has enough shards, since the slots may be filled later
    // than the grid appears. If the grid vanishes, the target stays empty and the step below warns
    // and ends at once.
    while (!target) {
        if (!grid) break;
        for (UICharSelectBox* box : grid->gameObject()->GetComponentsInChildren<UICharSelectBox>(true)) {
            if (!box->m_CharInfo() || box->GetCurrentShardCount() < box->GetNextRareShardCount()) continue;
            // Moved to the front of the grid, so the slot does not have to be searched for further
            // down.
            box->transform()->SetAsFirstSibling();
            target = engine::Ref<engine::Button>(box->gameObject()->GetComponent<engine::Button>());
            break;
        }
        if (!target) co_yield nullptr;
    }
    // Lowers the message panel by 150 for this one step; the matching call after it puts the panel
    // back.
    MovePanel(0, -150);
    co_yield ShowBlockMessageWithTargetButton(24, target, false, false);
    MovePanel(0, 150);
    if (!Need(bool(m_UnlockButton), "m_UnlockButton")) co_return;
    while (!ActiveAndEnabled(m_UnlockButton)) co_yield nullptr;
    co_yield engine::WaitForSeconds{0.5f};
    MovePanel(-50, 0);
    co_yield ShowBlockMessageWithTargetButton(25, m_UnlockButton, false, false);
    MovePanel(50, 0);
    co_yield ShowPureBlockMessage(26, nullptr, false, false);
    SetShown(m_CharacterViewBorder.Get(), true);
    SetShown(m_CharacterViewBorder2.Get(), true);
    SetShown(m_CharacterOwnedGroup.Get(), true);
    Finish(int32_t(TL::CHAR_SHARD_UNLOCK));
}

engine::Routine UITutorMainScene::TutorDailyLogin() {
    *InTutorMode = true;
    co_yield WaitMainSceneReady();
    co_yield ShowBlockMessageWithTargetButton(27, m_DailyLoginButton, false, false);
    Finish(int32_t(TL::DAILY_LOGIN_PRESENT));
}

engine::Routine UITutorMainScene::PartyHead(bool slotTwo) {
    // Picked anew on each call, so the second call passes over the head the first one got
    // selected. The frame that follows lets the new order take effect before the copy reads the
    // head's position.
    engine::Ref<engine::Button> head = PickHead(true);
    co_yield nullptr;
    if (!head) co_return;
    co_yield ShowBlockMessageWithTargetButton(2, head, true, true);
    while (!SlotFilled(slotTwo)) co_yield nullptr;
}

engine::Routine UITutorMainScene::TutorPartyFull() {
    *InTutorMode = true;
    co_yield WaitMainSceneReady();
    Inventory* inv = Profile();
    // Otherwise there is nothing to teach and the flag is stored without a step. With both slots
    // empty two heads are asked for, with slot one filled just one.
    if (inv && inv->charAttribArray.size() >= 3 && !SlotFilled(true)) {
        co_yield ShowBlockMessageWithTargetButton(18, m_PartyPanelButton, false, false);
        co_yield WaitReady(m_PartyFadePanel, "m_PartyFadePanel");
        co_yield engine::WaitForSeconds{0.5f};
        if (!SlotFilled(false)) co_yield PartyHead(false);
        if (!SlotFilled(true)) co_yield PartyHead(true);
    }
    Finish(int32_t(TL::PARTY_FULL_TUTOR));
}

engine::Routine UITutorMainScene::TutorFriendDigGold() {
    if (*InTutorMode) co_return;  // another lesson's run is left as it is
    // The player keeps free use of the menu until the dig-gold panel is opened; nothing is shown
    // and InTutorMode stays clear during these waits.
    HideBlockLayer();
    DisableBGButton();
    co_yield WaitReady(m_DigGoldFadePanel, "m_DigGoldFadePanel");
    if (!Need(m_DigGoldListParent && m_MainScene, "m_DigGoldListParent and m_MainScene")) co_return;
    while (!ActiveInHierarchy(m_DigGoldListParent.Get())) co_yield nullptr;
    while (!m_MainScene->IsReady()) co_yield nullptr;
    while (!(FriendManager::Registered() && FriendManager::Registered()->m_IsReady)) co_yield nullptr;
    ShowBlockLayer();
    EnableBGButton();
    *InTutorMode = true;
    const FriendManager* friends = FriendManager::Registered();
    // A player who already has a dig record knows the screen: the steps are skipped, yet the flag
    // is stored all the same.
    if (!friends || friends->m_DigRecordList.empty()) {
        co_yield ShowPureBlockMessage(37, nullptr, false, false);
        // Both friends are collected before the first press, so selecting the first cannot change
        // which entry is second. Entries already selected are left out.
        std::vector<engine::Ref<engine::Button>> picks;
        if (m_DigGoldListParent) {
            for (UIFriendSelectBox* box : m_DigGoldListParent->gameObject()->GetComponentsInChildren<UIFriendSelectBox>()) {
                if (box->IsSelected()) continue;
                picks.emplace_back(box->gameObject()->GetComponent<engine::Button>());
                if (picks.size() == 2) break;
            }
        }
        // Fewer than two entries: the missing friend steps are skipped.
        if (picks.size() > 0) co_yield ShowBlockMessageWithTargetButton(30, picks[0], true, false);
        if (picks.size() > 1) co_yield ShowBlockMessageWithTargetButton(30, picks[1], true, true);
        co_yield ShowBlockMessageWithTargetButton(38, m_DigGoldStartButton, false, false);
    }
    // Removed right here rather than at the next event, as the lesson is done for good.
    DigGoldEvents(false);
    Finish(int32_t(TL::DIG_GOLD_TUTOR));
}

engine::Routine UITutorMainScene::TutorLadder() {
    *InTutorMode = true;
    co_yield WaitMainSceneReady();
    // The flag follows the press, so a player who quits while the text is showing meets this step
    // again at a later start. LADDER_PRE_TUTOR is what let ChooseLesson offer it.
    co_yield ShowBlockMessageWithTargetButton(41, m_LadderButton, true, true);
    Finish(int32_t(TL::LADDER_TUTOR));
}

engine::Routine UITutorMainScene::TutorFriendChallenge() {
    *InTutorMode = true;
    co_yield WaitMainSceneReady();
    co_yield ShowBlockMessageWithTargetButton(43, m_FriendChallengeButton, true, true);
    Finish(int32_t(TL::FRIEND_CHALLENGE_TUTOR));
}

engine::Routine UITutorMainScene::TutorConstellationChallenge() {
    *InTutorMode = true;
    // The overlay is active by now, so even this early exit goes through Finish, which clears the
    // mode and switches the overlay off.
    if (TutorFlag(TL::FIRST_ENTER_CONSTELLATION)) {
        Finish(-1);
        co_return;
    }
    Inventory* inv = Profile();
    // Without a profile or definitions the card keeps the texture it has; the texts run
    // regardless.
    const CharInfo* card = inv && inv->charInfoRes ? inv->charInfoRes->getCharInfo(kConstellationCardCharId) : nullptr;
    if (m_CardGraphicUI) {
        if (card) m_CardGraphicUI->SetTexture(card->cardGraphic());
        SetShown(m_CardGraphicUI.Get(), true);
    }
    // The guide figure gives way to the character card for the first text and returns for the two
    // that follow.
    SetShown(m_FaceUI.Get(), false);
    SetShown(m_DefaultGirl.Get(), false);
    co_yield ShowPureBlockMessage(44, nullptr, false, false);
    if (m_FaceUI) m_FaceUI->SetMaterial(nullptr);
    SetShown(m_CardGraphicUI.Get(), false);
    SetShown(m_DefaultGirl.Get(), true);
    co_yield ShowPureBlockMessage(45, nullptr, false, false);
    co_yield ShowPureBlockMessage(46, nullptr, false, false);
    // Only the first slot is pointed at. An empty slot list skips this step quietly, while a slot
    // without a button goes into the step, which warns and ends. The flag is stored in either
    // case.
    if (m_UIConstellationPanel && !m_UIConstellationPanel->m_ConstellationSlot.empty()) {
        ConstellationSlot* slot = m_UIConstellationPanel->m_ConstellationSlot.front().Get();
        engine::Button* button = slot ? slot->gameObject()->GetComponentInChildren<engine::Button>(true) : nullptr;
        co_yield ShowBlockMessageWithTargetButton(49, engine::Ref<engine::Button>(button), true, false);
    }
    Finish(int32_t(TL::FIRST_ENTER_CONSTELLATION));
}
