/*
 * Runs the world boss lobby from the counters on the main Inventory. SetupPanel redraws the texts,
 * buttons and icon lists from them, and RefillEnergy calls it again after changing them. Beside it
 * CreateBossModel works over several frames as a routine, sharing the boss record, its reference
 * flag and the running load with EndLoad, which settles a load that a hide or a destroy
 * interrupts. OnStarted has to look up the stage first; until then OnEnabled does nothing.
 */
#include "social/screens/worldboss/UIWorldBossPanel.h"

#include <algorithm>
#include <string>

#include "combat/stats/CharAttribCPN.h"
#include "combat/unit/Unit.h"
#include "engine/content/Instantiate.h"
#include "engine/core/app/Log.h"
#include "engine/core/app/MainThreadQueue.h"
#include "engine/core/object/Transform.h"
#include "engine/core/reflect/Type.h"
#include "engine/core/scene/SceneManager.h"
#include "engine/math/Color.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"
#include "foundation/config/GameConfig.h"
#include "foundation/text/CompositeFormat.h"
#include "foundation/text/TextResLang.h"
#include "profile/Inventory.h"
#include "profile/QuantityResourceEnum.h"
#include "profile/defs/CharInfo.h"
#include "profile/defs/StageInfo.h"
#include "profile/records/CharAttrib.h"
#include "profile/records/ResourceData.h"
#include "profile/services/FlurryPluginHelper.h"
#include "progression/widgets/UICharElementType.h"
#include "social/screens/ladder/LadderWidgets.h"
#include "social/screens/worldboss/WorldBossTiers.h"
#include "ui/popups/MenuWalkReport.h"
#include "ui/popups/PopupPanel.h"
#include "ui/widgets/UIInvItemSlot.h"

BD_REGISTER_TYPE(UIWorldBossPanel)

void UIWorldBossPanel::Reflect(engine::TypeBuilder<UIWorldBossPanel>& type) {
    type.Base<TransitionController>()
        .Field("m_ResetCountText", &UIWorldBossPanel::m_ResetCountText)
        .Field("m_PlayCountText", &UIWorldBossPanel::m_PlayCountText)
        .Field("m_StartBtnText", &UIWorldBossPanel::m_StartBtnText)
        .Field("m_ResetCost", &UIWorldBossPanel::m_ResetCost)
        .Field("m_EndText", &UIWorldBossPanel::m_EndText)
        .Field("m_BossName", &UIWorldBossPanel::m_BossName)
        .Field("m_BestUnitListTitle", &UIWorldBossPanel::m_BestUnitListTitle)
        .Field("m_SecUnitListTitle", &UIWorldBossPanel::m_SecUnitListTitle)
        .Field("m_StartBtn", &UIWorldBossPanel::m_StartBtn)
        .Field("m_RewardRedPoint", &UIWorldBossPanel::m_RewardRedPoint)
        .Field("m_BestUnitScrollRect", &UIWorldBossPanel::m_BestUnitScrollRect)
        .Field("m_SecUnitScrollRect", &UIWorldBossPanel::m_SecUnitScrollRect)
        .Field("m_CharIconTemplate", &UIWorldBossPanel::m_CharIconTemplate)
        .Field("m_BossType", &UIWorldBossPanel::m_BossType)
        .Field("m_BossModelBase", &UIWorldBossPanel::m_BossModelBase)
        .Field("m_UnitTemplate", &UIWorldBossPanel::m_UnitTemplate)
        .Field("unlockCharEvent", &UIWorldBossPanel::unlockCharEvent)
        .Field("charInfoEvent", &UIWorldBossPanel::charInfoEvent)
        .Method("OnStartBtnPress", &UIWorldBossPanel::OnStartBtnPress)
        .Method("OnCharIconPress", &UIWorldBossPanel::OnCharIconPress)
        .Method("OnRewardBtnPress", &UIWorldBossPanel::OnRewardBtnPress)
        .Method("SetupPanel", &UIWorldBossPanel::SetupPanel);
}

namespace {

constexpr int32_t kStartText = 176;       // UIText: start the fight
constexpr int32_t kRefillText = 177;      // UIText: refill the energy
constexpr int32_t kBonusTitleText = 179;  // UIText: bonus {0}
constexpr int32_t kResetsText = 180;      // UIText: refills left
constexpr int32_t kEndText = 188;         // UIText: come back tomorrow, {0} the boss
constexpr int32_t kNoRefillPopup = 40;    // Popup: no refill left, {0} the refills a day
constexpr int32_t kRefillPopup = 45;      // Popup: refill for {0} gold coins
const char* kLoadingScene = "Brawlden_LoadingNextBattle";
// A load cut by a deactivation is stepped to its end at once; each step
// also runs the work posted back to the main thread (a bundle's opening),
// so that a load waiting on it goes on without a frame.
constexpr int kMaxDrainSteps = 10000;

std::string UIText(int32_t index) { return TextResLang::get(TextResGroupEnum::UIText, index); }

std::string NameOf(const CharInfo* info) { return info ? info->gameObject()->GetName() : std::string("(none)"); }

// The walk's line on the boss model: shown, or none after a load that could not stand.
void SayModel(const CharInfo* boss, bool shown) {
    // The boss is used without a null test, so callers must have checked it, as CreateBossModel
    // does at its top.
    if (MenuWalkReport::Listening())
        MenuWalkReport::Say("worldboss: boss " + boss->DisplayName() + " model " + (shown ? "shown" : "none"));
}

}  // namespace

// --- activation -------------------------------------------------------------------

StageInfo* UIWorldBossPanel::UsableStage() const {
    // Tested on each call instead of once at the lookup: m_WorldBossStage keeps whatever stage was
    // found, so SetupPanel can still name its boss, while starting a fight and building the model
    // ask for the right type here.
    StageInfo* stage = m_WorldBossStage.Get();
    return StageInfo::IsWorldBossStage(stage) ? stage : nullptr;
}

void UIWorldBossPanel::OnStarted() {
    m_Started = true;
    const Inventory* inv = Inventory::mainInstance();
    m_WorldBossStage = engine::Ref<StageInfo>(inv && inv->stageInfoRes ? inv->stageInfoRes->getStage(WORLD_BOSS_STAGE_ID)
                                                                       : nullptr);
    if (UsableStage()) {
        // Tells later activations that a model is due, so OnEnabled can start the routine again if
        // this run is cut short.
        m_ModelWanted = true;
        StartRoutine(CreateBossModel());
    }
    // The start comes with the menu's preparation of its screens, unseen:
    // the walk's reporter hears the refreshes of a lobby the player opened.
    m_Reporting = false;
    SetupPanel();
    m_Reporting = true;
}

void UIWorldBossPanel::OnEnabled() {
    // An activation before OnStarted has no stage yet; OnStarted does the first fill itself.
    if (!m_Started) return;
    // A routine cut by a deactivation before its model stood starts again.
    if (m_ModelWanted && !m_BossModelShown && UsableStage()) StartRoutine(CreateBossModel());
    // The counters may have changed while the lobby was hidden, so every later activation redraws
    // the panel.
    SetupPanel();
}

void UIWorldBossPanel::OnDisabled() { EndLoad(); }

void UIWorldBossPanel::OnDestroyed() {
    // This goes first: it settles a load still under way and drops its record, so the release
    // below concerns only a reference the lobby took over from a finished load.
    EndLoad();
    if (engine::GameObject* model = m_BossUnitTransform.Get()) engine::Object::Destroy(model);
    m_BossUnitTransform = engine::Ref<engine::GameObject>();
    // The flag, not the record, says whether a reference is held. A record can be set without one,
    // for instance when its load was already in progress elsewhere, and freeing then would give
    // back a reference the lobby never took.
    if (m_bossCharAttribLoadRes && m_BossCharAttrib) m_BossCharAttrib->freeRes();
    m_BossCharAttrib.reset();
    m_bossCharAttribLoadRes = false;
}

void UIWorldBossPanel::EndLoad() {
    // m_LoadRecord is set only while CreateBossModel waits on m_Load, so null means there is no
    // load to end.
    if (!m_LoadRecord) return;
    // Moving the record out clears the member at once, while the local pointer keeps the record
    // alive through the steps below.
    const std::shared_ptr<CharAttrib> record = std::move(m_LoadRecord);
    // The loop normally stops when MoveNext returns false. The bound keeps a load that never ends
    // from blocking the main thread for good; such a load is reported just below.
    for (int i = 0; i < kMaxDrainSteps && m_Load.MoveNext(); ++i) engine::MainThreadQueue::Drain();
    m_Load = engine::Routine();
    // Three outcomes: a load still running is logged and not freed, a successful one gives back
    // the reference the routine would have taken over, and a failed one has nothing to give back.
    if (record->isLoadResInProgress())
        engine::Log::Error("UIWorldBossPanel: the boss load of " + NameOf(record->charInfo.Get()) +
                           " did not end when the lobby was hidden");
    else if (record->isLoadResSuccess())
        record->freeRes();
    // The lobby forgets the record only if it is still the current one. OnEnabled then finds no
    // model shown and starts the routine from the beginning.
    if (m_BossCharAttrib == record) {
        m_BossCharAttrib.reset();
        m_bossCharAttribLoadRes = false;
    }
}

// --- the panel ---------------------------------------------------------------------

void UIWorldBossPanel::SetupPanel() {
    const Inventory* inv = Inventory::mainInstance();
    if (!inv) return;
    ladder_ui::SetText(m_ResetCountText, CompositeFormat::Format("{0} {1}/{2}", UIText(kResetsText), inv->worldBossResetCount,
                                                      GameConfig::WORLD_BOSS_MAX_RESET));
    ladder_ui::SetText(m_PlayCountText,
            CompositeFormat::Format("{0}/{1}", inv->worldBossEnergy, GameConfig::WORLD_BOSS_MAX_ENERGY));
    // Energy is tested before refills, so 1 energy with 0 refills still shows the start button.
    // Each branch sets the same four widgets, because an earlier call may have left them in
    // another state.
    if (inv->worldBossEnergy >= 1) {
        ladder_ui::SetShown(m_StartBtn, true);
        ladder_ui::SetShown(m_PlayCountText, true);
        ladder_ui::SetShown(m_ResetCost, false);
        ladder_ui::SetShown(m_EndText, false);
        ladder_ui::SetText(m_StartBtnText, UIText(kStartText));
    } else if (inv->worldBossResetCount < 1) {
        ladder_ui::SetShown(m_StartBtn, false);
        ladder_ui::SetShown(m_ResetCost, false);
        ladder_ui::SetShown(m_PlayCountText, false);
        ladder_ui::SetShown(m_EndText, true);
        // Reads the stored stage directly and not through UsableStage, so the boss is named even
        // when the stage is of another type. Without a boss the text is emptied.
        const StageInfo* stage = m_WorldBossStage.Get();
        const CharInfo* boss = stage ? stage->bossModelInfo.Get() : nullptr;
        ladder_ui::SetText(m_EndText, boss ? CompositeFormat::Format(UIText(kEndText), boss->DisplayName()) : std::string());
    } else {
        ladder_ui::SetShown(m_StartBtn, true);
        ladder_ui::SetShown(m_ResetCost, true);
        ladder_ui::SetShown(m_PlayCountText, false);
        ladder_ui::SetShown(m_EndText, false);
        ladder_ui::SetText(m_ResetCost, std::to_string(GameConfig::WORLD_BOSS_RESET_COST));
        ladder_ui::SetText(m_StartBtnText, UIText(kRefillText));
    }
    ladder_ui::SetText(m_BestUnitListTitle, CompositeFormat::Format(UIText(kBonusTitleText), BEST_BONUS));
    ladder_ui::SetText(m_SecUnitListTitle, CompositeFormat::Format(UIText(kBonusTitleText), SEC_BONUS));
    ladder_ui::SetShown(m_RewardRedPoint, CheckRewardRedPoint());
    SetupUnitList(GameConfig::WORLD_BOSS_BEST_UNIT_LIST, m_BestUnitScrollRect.Get(), m_BestUnitList);
    SetupUnitList(GameConfig::WORLD_BOSS_SEC_UNIT_LIST, m_SecUnitScrollRect.Get(), m_SecUnitList);
    Report();
}

bool UIWorldBossPanel::CheckRewardRedPoint() const {
    const Inventory* inv = Inventory::mainInstance();
    if (!inv) return false;
    // Each table goes with its own points and its own record of taken rewards: true with the
    // week's best, false with the week's total. The reward popup marks its tabs with the same
    // pairs, so the lobby's red point is on when either tab's would be.
    return worldboss::TierOpen(worldboss::Table(true), inv->weeklyWorldBossTopPoint, inv->m_WorldBossTopReward) ||
           worldboss::TierOpen(worldboss::Table(false), inv->weeklyWorldBossAccPoint, inv->m_WorldBossAccReward);
}

void UIWorldBossPanel::SetupUnitList(const std::vector<int32_t>& charIdList, engine::ScrollRect* scrollRect,
                                     std::vector<engine::Ref<UIInvItemSlot>>& itemList) {
    // All kept icons are hidden first and the loop shows the ones it needs. With 6 kept icons and
    // 4 ids, the last two stay hidden.
    for (const engine::Ref<UIInvItemSlot>& icon : itemList)
        if (UIInvItemSlot* i = icon.Get()) i->gameObject()->SetActive(false);
    const Inventory* inv = Inventory::mainInstance();
    UIInvItemSlot* tmpl = m_CharIconTemplate.Get();
    engine::Transform* content =
        scrollRect && scrollRect->m_Content.Get() ? scrollRect->m_Content.Get()->transform() : nullptr;
    for (size_t i = 0; i < charIdList.size(); ++i) {
        // Icon i belongs to id i. The icon is made before the definition is looked up, so an id
        // without a definition still takes its place and the indexes stay in step. An icon whose
        // object is gone is replaced at the same index; otherwise i equals the list's size and the
        // new icon is appended.
        UIInvItemSlot* icon = i < itemList.size() ? itemList[i].Get() : nullptr;
        if (!icon) {
            // Without a template or a container no further icon can be made, so the fill ends
            // here; the icons set up so far stay shown.
            if (!worldboss::Present(this, tmpl, "m_CharIconTemplate") ||
                !worldboss::Present(this, content, scrollRect ? "m_Content of a list" : "a unit list"))
                return;
            icon = engine::Instantiate(tmpl, content);
            icon->transform()->SetLocalPosition(engine::Vector3(0, 0, 0));
            icon->transform()->SetLocalScale(engine::Vector3(1, 1, 1));
            // Bound once, when the copy is made. A reused icon only gets new item info.
            icon->m_IconBtnFunc = engine::Delegate<void(int32_t)>(this, &UIWorldBossPanel::OnCharIconPress);
            if (i < itemList.size())
                itemList[i] = engine::Ref<UIInvItemSlot>(icon);
            else
                itemList.emplace_back(icon);
        }
        CharInfo* def = inv && inv->charInfoRes ? inv->charInfoRes->getCharInfo(charIdList[i]) : nullptr;
        if (!def) continue;
        icon->gameObject()->SetActive(true);
        // A temporary record made from the definition: level 1 with the initial quality and
        // rarity. An owned character is therefore shown with these figures too, not with the
        // player's own.
        auto data = std::make_shared<ResourceData>();
        data->ResourceType = std::string("char");
        data->ItemOrCharInfoId = def->charInfoId;
        data->Quality = def->initQuality;
        data->Rare = def->initRare;
        data->Level = 1;
        icon->SetItemInfo(data, false);
        // White marks an owned character, gray one still to unlock. inv cannot be null here, since
        // def was found through it.
        if (engine::UIText* name = icon->m_ItemName.Get())
            name->SetColor(inv->getCharAttrib(def->charInfoId) ? engine::Color::white : engine::Color::gray);
    }
}

void UIWorldBossPanel::OnCharIconPress(int32_t id) {
    const Inventory* inv = Inventory::mainInstance();
    // The same ownership test as for the name's colour, made again at the press, so a character
    // gained since the last redraw opens its info. Without an inventory the unlock event is
    // raised.
    if (inv && inv->getCharAttrib(id))
        charInfoEvent.Invoke(id);
    else
        unlockCharEvent.Invoke(id);
}

// --- the start button -----------------------------------------------------------------

void UIWorldBossPanel::OnStartBtnPress() {
    Inventory* inv = Inventory::mainInstance();
    if (!inv) return;
    PopupPanel* hub = PopupPanel::Instance();
    // The three cases are tested in the same order as in SetupPanel, so the action matches the
    // text on the button. A change to one has to be made in the other.
    if (inv->worldBossEnergy >= 1) {
        inv->worldBossEnergy -= 1;
        inv->IsDirty(true);
        StageInfo* stage = UsableStage();
        if (!stage) return;  // the energy stays spent
        // The stage is left on the inventory before the scene change, because LoadScene is given
        // only the name of the loading scene.
        inv->battleStageInfo = engine::Ref<StageInfo>(stage);
        FlurryPluginHelper::LogEvent(
            FlurryEventEnum::StartStage,
            FlurryPluginHelper::ParamMap{
                {FlurryEventParaEnum::StageId, std::to_string(stage->stageId)},
                {FlurryEventParaEnum::StageType,
                 engine::TypeOf<StageType>()->EnumName(static_cast<int64_t>(StageType::WorldBossChallenge))}});
        engine::SceneManager::LoadScene(kLoadingScene);
    } else if (inv->worldBossResetCount < 1) {
        if (hub)
            hub->Confirm(CompositeFormat::Format(TextResLang::get(TextResGroupEnum::Popup, kNoRefillPopup),
                                                 GameConfig::WORLD_BOSS_MAX_RESET));
    } else {
        // The gold is tested here and not again in RefillEnergy, so another caller of that method
        // would have to make this test itself.
        if (inv->getQuantityResource(QuantityResourceEnum::GOLDCOIN) < GameConfig::WORLD_BOSS_RESET_COST) return;
        // Nothing is charged yet: the popup gets RefillEnergy as its delegate. Without a popup hub
        // the press has no effect.
        if (hub)
            hub->ConfirmOk(CompositeFormat::Format(TextResLang::get(TextResGroupEnum::Popup, kRefillPopup),
                                                   GameConfig::WORLD_BOSS_RESET_COST),
                           engine::Delegate<void()>(this, &UIWorldBossPanel::RefillEnergy));
    }
}

void UIWorldBossPanel::RefillEnergy() {
    Inventory* inv = Inventory::mainInstance();
    if (!inv) return;
    inv->removeQuantityResource(QuantityResourceEnum::GOLDCOIN, GameConfig::WORLD_BOSS_RESET_COST,
                                std::string("WorldBossReset"));
    // Energy is set to the maximum, not added to. The refill is offered only below 1 energy, so
    // there is none left to overwrite.
    inv->worldBossEnergy = GameConfig::WORLD_BOSS_MAX_ENERGY;
    // The clamp keeps the count between 0 and the daily maximum: 2 becomes 1, and 0 stays 0
    // instead of going negative.
    inv->worldBossResetCount = std::clamp(inv->worldBossResetCount - 1, 0, GameConfig::WORLD_BOSS_MAX_RESET);
    inv->IsDirty(true);
    // The energy is now above zero, so this redraw takes the panel from the refill offer back to
    // the start button.
    SetupPanel();
}

// --- the boss model -----------------------------------------------------------------

engine::Routine UIWorldBossPanel::CreateBossModel() {
    // Works in stages: clear the previous model and record, load the boss's assets, copy the unit,
    // wait until it is prepared, then show it. A deactivation can end the routine at any co_yield,
    // so what must outlive it is kept in members. The flag goes false first, which lets OnEnabled
    // recognise a run that was cut.
    m_BossModelShown = false;
    if (engine::GameObject* old = m_BossUnitTransform.Get()) {
        old->SetActive(false);
        engine::Object::Destroy(old);
        m_BossUnitTransform = engine::Ref<engine::GameObject>();
        co_yield nullptr;
    }
    m_BossUnitTransform = engine::Ref<engine::GameObject>();
    {
        // The members are cleared before the old reference is given back. A run cut while it
        // waited for the unit leaves the flag true, and this is where the next run releases that
        // reference; otherwise it would be held twice.
        const std::shared_ptr<CharAttrib> previous = std::move(m_BossCharAttrib);
        const bool held = m_bossCharAttribLoadRes;
        m_BossCharAttrib.reset();
        m_bossCharAttribLoadRes = false;
        if (held && previous) previous->freeRes();
    }
    const StageInfo* stage = m_WorldBossStage.Get();
    CharInfo* boss = stage ? stage->bossModelInfo.Get() : nullptr;
    if (!boss) co_return;
    // Name and element are set before the load, so they appear while it runs and remain when it
    // fails.
    ladder_ui::SetText(m_BossName, boss->DisplayName());
    if (UICharElementType* element = m_BossType.Get()) element->SetByElementType(boss->defaultDamageElementType);

    // The local pointer keeps the record alive across the waits, and comparing it with
    // m_BossCharAttrib later tells whether this run is still the current one.
    std::shared_ptr<CharAttrib> record = CharAttrib::createCharAttrib(boss, 0);
    m_BossCharAttrib = record;
    if (!record) co_return;
    // A load already running was not started here, so it is not waited for. The reference flag
    // stays false and nothing is freed for it later.
    if (record->isLoadResInProgress()) {
        engine::Log::Error("dynload charAttrib of charInfo " + NameOf(boss) + " but in progress");
        SayModel(boss, false);
        co_return;
    }
    // Assets that are already loaded need their reference added by hand, while loadRes brings its
    // own. Either way a success leaves exactly one reference, matched by one freeRes.
    if (record->isLoadResFinish()) {
        if (record->isLoadResSuccess()) record->addLoadResRefCount();
    } else {
        // Kept on the lobby, not in this routine: a deactivation stops the
        // routine, and OnDisabled ends this load (see EndLoad).
        m_Load = record->loadRes();
        m_LoadRecord = record;
        while (m_Load.MoveNext()) co_yield nullptr;
        // Both are cleared as soon as the load ends. If m_LoadRecord stayed set, a later
        // OnDisabled would take the load for unfinished and free a reference the lobby is still
        // using.
        m_Load = engine::Routine();
        m_LoadRecord.reset();
    }
    // A failed load leaves no reference, so the record is dropped without freeRes. The next
    // activation tries again, as no model was shown.
    if (!record->isLoadResSuccess()) {
        engine::Log::Error("dynload charAttrib of charInfo " + NameOf(boss) + " but failed");
        if (m_BossCharAttrib == record) m_BossCharAttrib.reset();
        SayModel(boss, false);
        co_return;
    }
    // Another run may have put its own record in place during the wait. This one then gives back
    // its reference and leaves the members to the newer run.
    if (m_BossCharAttrib != record) {
        record->freeRes();
        co_return;
    }
    // From here the reference belongs to the lobby. OnDestroyed, the next run of this routine, or
    // the branch for a lost copy at the end gives it back.
    m_bossCharAttribLoadRes = true;
    Unit* tmpl = m_UnitTemplate.Get();
    engine::Transform* base = m_BossModelBase.Get();
    if (!worldboss::Present(this, tmpl, "m_UnitTemplate") || !worldboss::Present(this, base, "m_BossModelBase"))
        co_return;
    Unit* unit = engine::Instantiate(tmpl, base);
    engine::GameObject* model = unit->gameObject();
    // Taller bosses are placed lower, so that their heads end at about the same height: a body
    // height of 1.8 gives y = 0.6, and one of 2.4 gives 0.
    unit->transform()->SetLocalPosition(engine::Vector3(0.0f, MODEL_BASE_HEIGHT - boss->bodyHeight, 0.0f));
    unit->transform()->SetLocalRotation(engine::Quaternion::identity);
    // Stored before the wait below, so that the next run or OnDestroyed can still remove the copy
    // if this run is cut.
    m_BossUnitTransform = engine::Ref<engine::GameObject>(model);
    if (auto* stats = model->GetComponent<CharAttribCPN>()) stats->charAttrib = record;
    // Without this the body would fall from the stand.
    if (auto* body = model->GetComponent<engine::Rigidbody>()) body->SetUseGravity(false);
    // The loop starts at the stand, so the copy just placed under it takes the lobby's layer as
    // well.
    const int layer = gameObject()->layer();
    for (engine::Transform* t : base->gameObject()->GetComponentsInChildren<engine::Transform>(true))
        t->gameObject()->SetLayer(layer);
    // The copy is to go inactive once its start is done, which is why it has to be activated again
    // below, after it is scaled.
    unit->setInactiveOnStartDone();

    // The unit can be destroyed during the wait. The Ref then tests false, whereas the raw
    // pointers unit and model would dangle, so they are used again only after live was checked.
    engine::Ref<Unit> live(unit);
    while (live && !live->PrepareModelDone()) co_yield nullptr;
    if (live && m_BossCharAttrib == record) {
        const float scale = stage->modelScale;
        model->transform()->SetLocalScale(engine::Vector3(scale, scale, scale));
        if (auto* controller = model->GetComponent<engine::CharacterController>()) {
            controller->SetStepOffset(0);
            controller->SetEnabled(false);
        }
        model->SetActive(true);
        // Set last: from now on OnEnabled does not start the routine again, and a deactivation
        // leaves the finished model in place.
        m_BossModelShown = true;
        SayModel(boss, true);
    } else if (!live && m_BossCharAttrib == record) {
        // The copy was lost while it was being prepared. The reference is given back and the
        // members are emptied, so the next activation can build anew. If the record had changed,
        // neither branch runs, because the members then belong to another run.
        m_BossUnitTransform = engine::Ref<engine::GameObject>();
        record->freeRes();
        m_BossCharAttrib.reset();
        m_bossCharAttribLoadRes = false;
    }
}

void UIWorldBossPanel::Report() const {
    // inv is used below without a null test. That holds because SetupPanel, the caller, returns
    // early when there is no inventory.
    if (!m_Reporting || !MenuWalkReport::Listening()) return;
    const Inventory* inv = Inventory::mainInstance();
    // Takes references to game objects and to components alike: the first are asked directly, the
    // others through their game object. An empty reference counts as hidden.
    const auto shown = [](const auto& ref) {
        const auto* c = ref.Get();
        if (!c) return "hidden";
        if constexpr (std::is_base_of_v<engine::GameObject, std::remove_cvref_t<decltype(*c)>>)
            return c->activeSelf() ? "shown" : "hidden";
        else
            return c->gameObject()->activeSelf() ? "shown" : "hidden";
    };
    // Counts active icons and not the lists' sizes, since the lists also keep hidden icons for
    // reuse.
    int best = 0, sec = 0;
    for (const auto& i : m_BestUnitList) best += i.Get() && i.Get()->gameObject()->activeSelf() ? 1 : 0;
    for (const auto& i : m_SecUnitList) sec += i.Get() && i.Get()->gameObject()->activeSelf() ? 1 : 0;
    MenuWalkReport::Say("worldboss: energy " + std::to_string(inv->worldBossEnergy) + "/" +
                        std::to_string(GameConfig::WORLD_BOSS_MAX_ENERGY) + ", resets " +
                        std::to_string(inv->worldBossResetCount) + "/" + std::to_string(GameConfig::WORLD_BOSS_MAX_RESET) +
                        ", start " + shown(m_StartBtn) + ", cost " + shown(m_ResetCost) + ", end " + shown(m_EndText) +
                        ", bonus " + std::to_string(best) + " and " + std::to_string(sec) + ", red point " +
                        (CheckRewardRedPoint() ? "on" : "off"));
}
