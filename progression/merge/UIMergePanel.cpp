/*
 * Runs the merge screen from one number, the index of the selected entry in the profile's
 * composition table. The index buttons, the fade-in and the profile's change event all lead to
 * SetMergeInfoByTargetCharInfoId, which stores the index and calls Fill. Fill reads the profile
 * afresh, rebuilds the material slots, replaces the 3D model and refreshes the hints.
 * ExecuteMergeShard then judges the materials by the slots' own states, so it depends on a
 * completed fill. The model follows its own path, in which m_ModelAttrib names the wanted record
 * and a late load compares itself with it.
 */
#include "progression/merge/UIMergePanel.h"

#include <algorithm>
#include <string>

#include "combat/stats/CharAttribCPN.h"
#include "engine/content/Instantiate.h"
#include "engine/core/app/Log.h"
#include "engine/core/random/Random.h"
#include "engine/core/routine/AsyncOperation.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"
#include "foundation/text/CompositeFormat.h"
#include "foundation/text/TextResLang.h"
#include "profile/Inventory.h"
#include "profile/defs/CharInfo.h"
#include "profile/records/CharAttrib.h"
#include "progression/cards/UICardGetEffectPanel.h"
#include "progression/cards/UIUpgradeCardSkillSlot.h"
#include "progression/merge/UIMergeMaterialSlot.h"
#include "progression/widgets/DetachChildren.h"
#include "progression/widgets/UICharElementType.h"
#include "progression/widgets/UICharRareStarBar.h"
#include "ui/popups/MenuWalkReport.h"
#include "ui/popups/PopupPanel.h"

BD_REGISTER_TYPE(UIMergePanel)

void UIMergePanel::Reflect(engine::TypeBuilder<UIMergePanel>& type) {
    using P = UIMergePanel;
    // The selection index, the model record and the flags are not listed, because they are
    // run-time state that the fill and the lifecycle methods set up again.
    type.Base<engine::Component>()
        .Field("m_UnitName", &P::m_UnitName)
        .Field("m_RareBar", &P::m_RareBar)
        .Field("m_ElementType", &P::m_ElementType)
        .Field("m_UnitLevel", &P::m_UnitLevel)
        .Field("m_UnitBattlePoint", &P::m_UnitBattlePoint)
        .Field("m_SkillSlot", &P::m_SkillSlot)
        .Field("m_NowRareTxt", &P::m_NowRareTxt)
        .Field("m_NextRareTxt", &P::m_NextRareTxt)
        .Field("m_RareChangeGroup", &P::m_RareChangeGroup)
        .Field("m_CashGroup", &P::m_CashGroup)
        .Field("m_CoinGroup", &P::m_CoinGroup)
        .Field("m_CostText", &P::m_CostText)
        .Field("m_MaterialTemplate", &P::m_MaterialTemplate)
        .Field("m_MaterialParent", &P::m_MaterialParent)
        .Field("m_MergeBtn", &P::m_MergeBtn)
        .Field("m_RareUpBtn", &P::m_RareUpBtn)
        .Field("m_MergeEffect", &P::m_MergeEffect)
        .Field("m_NormalUpgradeGroup", &P::m_NormalUpgradeGroup)
        .Field("m_MaxUpgradeGroup", &P::m_MaxUpgradeGroup)
        .Field("m_IndexSelectBtn", &P::m_IndexSelectBtn)
        .Field("m_IndexSelectHints", &P::m_IndexSelectHints)
        .Field("m_PlayerUnitTemplate", &P::m_PlayerUnitTemplate)
        .Field("m_3DModelRoot", &P::m_3DModelRoot)
        .Field("unlockCharEvent", &P::unlockCharEvent)
        .Field("rareUpCharEvent", &P::rareUpCharEvent)
        .Method("SetMergeInfoByTargetCharInfoId", &P::SetMergeInfoByTargetCharInfoId)
        .Method("SetMergeInfoByIndex", &P::SetMergeInfoByIndex)
        .Method("ExecuteMergeShard", &P::ExecuteMergeShard)
        .Method("CenterButtonClicked", &P::CenterButtonClicked)
        .Method("FadeInFinish", &P::FadeInFinish)
        .Method("FadeOutStart", &P::FadeOutStart);
}

namespace {

using Entry = CharCompositionInfoRes::CompositionInfo;

// An unset reference is skipped, so Fill can write to each label without checking whether the
// layout has it.
void Put(const engine::Ref<engine::UIText>& text, const std::string& value) {
    if (engine::UIText* t = text.Get()) t->SetText(value);
}
void Show(const engine::Ref<engine::GameObject>& go, bool shown) {
    if (engine::GameObject* g = go.Get()) g->SetActive(shown);
}
// Switches the button's whole GameObject, so a hidden button disappears; SetMergeInfoByIndex uses
// SetInteractable instead, which leaves the button in place.
void ShowButton(const engine::Ref<engine::Button>& b, bool shown) {
    if (engine::Button* button = b.Get()) button->gameObject()->SetActive(shown);
}
std::string Text(TextResGroupEnum group, int id) { return TextResLang::get(group, id); }
// Without a popup panel the message is dropped; the callers return right after it either way, so
// the merge is refused even when nothing can be shown.
void Confirm(const std::string& text) {
    if (PopupPanel* popups = PopupPanel::Instance()) popups->Confirm(text);
}
// A missing profile or a null definition gives null, and the callers treat that the same as a
// character that is not owned.
std::shared_ptr<CharAttrib> Owned(const CharInfo* info) {
    const Inventory* inv = Inventory::mainInstance();
    return inv && info ? inv->getCharAttrib(info->charInfoId) : nullptr;
}
const char* CostName(QuantityResourceEnum type) {
    switch (type) {
        case QuantityResourceEnum::NONE: return "NONE";
        case QuantityResourceEnum::CASH: return "CASH";
        case QuantityResourceEnum::GOLDCOIN: return "GOLDCOIN";
        default: return "OTHER";
    }
}

}  // namespace

// The pointer leads into the profile's own resource. Callers ask for it again on each use instead
// of keeping it, so a profile that is absent simply yields null.
const std::vector<Entry>* UIMergePanel::Table() {
    const Inventory* inv = Inventory::mainInstance();
    const CharCompositionInfoRes* res = inv ? inv->charCompositionInfoRes.Get() : nullptr;
    return res ? &res->compositionInfoArray : nullptr;
}

// The index is tested against the current table at each call, so -1 or an index past the end gives
// null. The result points at the table's own element and is not a copy.
const Entry* UIMergePanel::m_MergeInfo() const {
    const std::vector<Entry>* table = Table();
    if (!table || m_MergeIndex < 0 || size_t(m_MergeIndex) >= table->size()) return nullptr;
    return &(*table)[size_t(m_MergeIndex)];
}

// A target not owned counts as rarity 0, so its materials need at least 1 star. For a target at 2
// with a maximum of 5, each material must be owned at 3 or more, and a single one at 2 makes the
// result false. A null material also fails, while an empty material list passes.
bool UIMergePanel::CanMerge(const Entry& e) {
    if (!e.charInfo || e.isDisabled) return false;
    const std::shared_ptr<CharAttrib> target = Owned(e.charInfo.Get());
    const int32_t r = target ? target->charRare : 0;
    if (r >= e.charInfo->maxRare) return false;
    for (const auto& req : e.reqCharInfo) {
        const std::shared_ptr<CharAttrib> m = Owned(req.Get());
        if (!m || m->charRare < r + 1) return false;
    }
    return true;
}

// ---- lifecycle ----

void UIMergePanel::OnStarted() {
    // Each listener captures its own copy of i, so a button keeps its position as the table index
    // after the loop has ended.
    for (size_t i = 0; i < m_IndexSelectBtn.size(); ++i)
        if (engine::Button* b = m_IndexSelectBtn[i].Get())
            b->onClick().AddListener([this, i] { SetMergeInfoByIndex(static_cast<int32_t>(i)); });
    // Opens the screen through the same path as a click, so the matching button starts out not
    // interactable. With four buttons this asks for entry 3.
    SetMergeInfoByIndex(static_cast<int32_t>(m_IndexSelectBtn.size()) - 1);
}

// The flag keeps the panel to one subscription however often it is enabled. It is set only once a
// profile was found, so an enable without one leaves the next enable free to try again.
void UIMergePanel::OnEnabled() {
    if (m_Subscribed) return;
    if (Inventory* inv = Inventory::mainInstance()) {
        inv->charAttribChanged.Add(engine::Delegate<void(int32_t)>(this, &UIMergePanel::RefreshInfo));
        m_Subscribed = true;
    }
}

void UIMergePanel::OnDisabled() {
    if (!m_Subscribed) return;
    // Cleared before the profile is looked up: if the profile is gone by now, the next enable must
    // still subscribe anew. The delegate passed to Remove has to name the same object and method
    // as the one added in OnEnabled.
    m_Subscribed = false;
    if (Inventory* inv = Inventory::mainInstance())
        inv->charAttribChanged.Remove(engine::Delegate<void(int32_t)>(this, &UIMergePanel::RefreshInfo));
}

void UIMergePanel::FadeInFinish() {
    // Selecting the same id again refills the screen with the profile's present state. The
    // definition can be dereferenced because the index is only ever set to an entry that has one.
    if (const Entry* e = m_MergeInfo()) SetMergeInfoByTargetCharInfoId(e->charInfo->charInfoId);
    // The refill has just replaced the model. If its load is still waiting, m_Model is empty here
    // and PlaceModel activates the unit later.
    if (Unit* unit = m_Model.Get()) unit->gameObject()->SetActive(true);
}

// Only hides the unit; the model and its load reference stay until the next fill replaces them.
void UIMergePanel::FadeOutStart() {
    if (Unit* unit = m_Model.Get()) unit->gameObject()->SetActive(false);
}

// ---- selection and fill ----

void UIMergePanel::SetMergeInfoByIndex(int32_t index) {
    // A rejected index returns before any button is touched, so the current selection and the
    // button states stay as they were.
    const std::vector<Entry>* table = Table();
    // The start selects "the last button's entry": without buttons that is
    // -1, which names no entry.
    if (!table || index < 0 || index >= int32_t(table->size())) return;
    // The chosen button is locked and the others are released, which leaves the buttons showing
    // which entry is selected.
    for (size_t i = 0; i < m_IndexSelectBtn.size(); ++i)
        if (engine::Button* b = m_IndexSelectBtn[i].Get()) b->SetInteractable(int32_t(i) != index);
    const Entry& e = (*table)[size_t(index)];
    // The id is passed on, not the index. The search that follows takes the first enabled entry
    // with that id, so among several such entries the earliest is selected.
    if (e.charInfo) SetMergeInfoByTargetCharInfoId(e.charInfo->charInfoId);
}

void UIMergePanel::SetMergeInfoByTargetCharInfoId(int32_t charInfoId) {
    // Reset first, so that a search without a match ends at -1 instead of keeping the former
    // entry. In that case only the hints are refreshed and the other widgets are left alone.
    m_MergeIndex = -1;
    if (const std::vector<Entry>* table = Table())
        for (size_t i = 0; i < table->size(); ++i) {
            const Entry& e = (*table)[i];
            if (e.charInfo && !e.isDisabled && e.charInfo->charInfoId == charInfoId) {
                m_MergeIndex = static_cast<int32_t>(i);
                break;
            }
        }
    if (m_MergeIndex < 0) {
        UpdateHints();
        return;
    }
    Fill();
}

void UIMergePanel::Fill() {
    // Needs a valid selection, as the entry is dereferenced unchecked; the caller has set the
    // index just before.
    const Entry& e = *m_MergeInfo();
    CharInfo* target = e.charInfo.Get();
    const Inventory* inv = Inventory::mainInstance();
    Put(m_UnitName, target->DisplayName());

    std::shared_ptr<CharAttrib> record = Owned(target);
    const bool owns = record != nullptr;
    // An owned target at 3 of 5 gives rare 3 and next 4. At 5 of 5, min(6, 5) gives next 5, and
    // this equality is what marks the maximum further down. A target not owned goes from 0 to 1.
    int32_t rare = 0, next = 1;
    if (owns) {
        rare = record->charRare;
        next = std::min(rare + 1, target->maxRare);
    } else {
        // A temporary record supplies battle point, level and skill levels for a target not owned.
        // Ownership was noted in `owns` beforehand, so this record does not count as owned when
        // the buttons are chosen.
        record = CharAttrib::createCharAttrib(target);
    }
    ShowButton(m_MergeBtn, !owns);
    ShowButton(m_RareUpBtn, owns);
    if (UICharRareStarBar* bar = m_RareBar.Get()) {
        bar->m_RareStar(rare);
        bar->m_MaxRareStar(target->maxRare);
    }
    if (UICharElementType* element = m_ElementType.Get()) element->SetByElementType(target->defaultDamageElementType);
    Put(m_NowRareTxt, std::to_string(rare));
    Put(m_NextRareTxt, std::to_string(next));
    Show(m_RareChangeGroup, rare > 0);

    // The cost table is indexed by the present rarity: element 2 holds the cost of going from 2 to
    // 3. ExecuteMergeShard reaches the same element as next - 1, so both must keep the same
    // indexing.
    if (rare >= 0 && size_t(rare) < e.reqCostToRare.size()) {
        const auto& c = e.reqCostToRare[size_t(rare)];
        Show(m_CashGroup, c.costType == QuantityResourceEnum::CASH);
        Show(m_CoinGroup, c.costType == QuantityResourceEnum::GOLDCOIN);
        // A step to rarity 1 shows no price. The text is empty once the king level is reached and
        // otherwise states the requirement; without a profile the level counts as not reached.
        if (next == 1) {
            const bool levelMet = inv && inv->kingLevel >= COMPOSITION_REQ_LEVEL;
            Put(m_CostText, levelMet ? std::string() : CompositeFormat::Format(Text(TextResGroupEnum::Extra, 14), 1));
        } else {
            Put(m_CostText, c.costType == QuantityResourceEnum::NONE ? Text(TextResGroupEnum::Attribute, 8)
                                                                     : std::to_string(c.cost));
        }
    }
    if (record) {
        Put(m_UnitBattlePoint, std::to_string(record->GetBattlePoint()));
        // A record at level 12 with a limit of 40 reads "12/40".
        Put(m_UnitLevel, CompositeFormat::Format("{0}/{1}", record->level, record->levelLimit()));
    }
    for (size_t i = 0; i < m_SkillSlot.size(); ++i) {
        UIUpgradeCardSkillSlot* row = m_SkillSlot[i].Get();
        if (!row) continue;
        // Rows beyond the target's skills get a null skill and are hidden, so three skills on four
        // rows leave the last one inactive. A null entry within the list hides its row as well.
        SkillInfo* skill = i < target->skillAttacks.size() ? target->skillAttacks[i].Get() : nullptr;
        row->gameObject()->SetActive(skill != nullptr);
        if (skill && record) row->SetSkillInfo(skill, record->getSkilllevel(static_cast<int>(i), skill));
    }

    // Must come before the new slots are made, since it empties the very container they are put
    // into.
    ClearMaterials();
    UIMergeMaterialSlot* tmpl = m_MaterialTemplate.Get();
    engine::Transform* parent = m_MaterialParent.Get();
    if (tmpl && parent)
        for (const auto& req : e.reqCharInfo) {
            UIMergeMaterialSlot* slot = engine::Instantiate(tmpl, parent);
            if (!slot) continue;
            slot->m_TriggerMenu = this;
            // The order of these calls matters. Setting the definition clears the owned record, so
            // SetByCharAttrib has to follow it, and the star display comes last because it depends
            // on both the definition's maximum and the owned rarity.
            slot->m_CharInfo(req.Get());
            if (std::shared_ptr<CharAttrib> owned = Owned(req.Get())) slot->SetByCharAttrib(owned);
            slot->SetMaxStarDisplay(next);
        }
    // Waits until all slots have their record and stars, because the comparison depends on the
    // state these produce.
    SortDisplayList();
    Load3DModel();
    // While the rarity is within the target's maximum, next is never below rare, so exactly one of
    // these two groups shows.
    Show(m_NormalUpgradeGroup, rare < next);
    Show(m_MaxUpgradeGroup, rare == next);
    UpdateHints();

    // The line is built only when someone listens. The slots are read back from the container
    // after sorting, so they are reported in display order, each as its definition id and state; a
    // rarity without a cost element prints "-".
    if (MenuWalkReport::Listening()) {
        std::string line = "merge: " + std::to_string(target->charInfoId) + " rare=" + std::to_string(rare) + "->" +
                           std::to_string(next) + " cost=";
        if (rare >= 0 && size_t(rare) < e.reqCostToRare.size()) {
            const auto& c = e.reqCostToRare[size_t(rare)];
            line += std::string(CostName(c.costType)) + " " + std::to_string(c.cost);
        } else {
            line += "-";
        }
        line += " slots=";
        bool first = true;
        for (const UIMergeMaterialSlot* s : Slots(false)) {
            if (!first) line += ",";
            first = false;
            line += std::to_string(s->m_CharInfo() ? s->m_CharInfo()->charInfoId : 0) + ":" +
                    MergeSlotStateName(s->m_DisplayMode());
        }
        MenuWalkReport::Say(line);
    }
}

void UIMergePanel::ClearMaterials() { DetachChildren(m_MaterialParent.Get()); }

// Reads the container's children at each call, in sibling order, so after a sort the list matches
// the display. activeOnly looks at the child's own flag and not at its parents, so a hidden panel
// does not empty the list. Children without a slot component are passed over.
std::vector<UIMergeMaterialSlot*> UIMergePanel::Slots(bool activeOnly) const {
    std::vector<UIMergeMaterialSlot*> out;
    engine::Transform* parent = m_MaterialParent.Get();
    if (!parent) return out;
    for (size_t i = 0; i < parent->childCount(); ++i) {
        engine::GameObject* go = parent->GetChild(i)->gameObject();
        if (activeOnly && !go->activeSelf()) continue;
        if (UIMergeMaterialSlot* s = go->GetComponent<UIMergeMaterialSlot>()) out.push_back(s);
    }
    return out;
}

void UIMergePanel::SortDisplayList() {
    std::vector<UIMergeMaterialSlot*> slots = Slots(false);
    if (!m_MergeInfo() || slots.empty()) return;
    // The stable sort leaves slots that compare equal in their present order, so repeated
    // refreshes do not make them swap places.
    std::stable_sort(slots.begin(), slots.end(),
                     [](const UIMergeMaterialSlot* a, const UIMergeMaterialSlot* b) { return a->CompareTo(*b) < 0; });
    // Positions are assigned from the front, so each move leaves the slots already placed where
    // they are. For children A, B, C sorted as C, A, B, moving C to 0 already gives the final
    // order and the other two moves change nothing.
    for (size_t i = 0; i < slots.size(); ++i) slots[i]->transform()->SetSiblingIndex(static_cast<int>(i));
}

void UIMergePanel::UpdateHints() {
    const std::vector<Entry>* table = Table();
    if (!table) return;
    // Hints and entries are paired by position up to the shorter list. Each entry is judged on its
    // own, whatever is selected.
    for (size_t i = 0; i < table->size() && i < m_IndexSelectHints.size(); ++i) {
        engine::GameObject* hint = m_IndexSelectHints[i].Get();
        if (!hint) continue;
        hint->SetActive(CanMerge((*table)[i]));
    }
}

// Receives the id of the character that changed. A change of the target alters the cost, the
// needed stars and the model, so everything is refilled; a change of a material needs only its own
// slot.
void UIMergePanel::RefreshInfo(int32_t charInfoId) {
    const Entry* e = m_MergeInfo();
    if (e && e->charInfo->charInfoId == charInfoId) {
        SetMergeInfoByTargetCharInfoId(charInfoId);
        return;
    }
    for (UIMergeMaterialSlot* s : Slots(false)) {
        if (!s->m_CharInfo() || s->m_CharInfo()->charInfoId != charInfoId) continue;
        // A slot that already has a record shows it again with its new values. One that was locked
        // looks in the profile, which is how a newly unlocked material gets its record.
        std::shared_ptr<CharAttrib> owned = s->m_TargetCharAttrib();
        if (!owned) owned = Owned(s->m_CharInfo());
        if (owned) s->SetByCharAttrib(owned);
        break;
    }
    // The update may have changed a slot's state and with it its place, for example when a
    // material is no longer locked.
    SortDisplayList();
}

// ---- merge ----

void UIMergePanel::ExecuteMergeShard() {
    const Entry* e = m_MergeInfo();
    Inventory* inv = Inventory::mainInstance();
    if (!e || !inv) return;
    CharInfo* target = e->charInfo.Get();
    const std::shared_ptr<CharAttrib> owned = Owned(target);
    int32_t next = 1;
    if (owned) {
        next = std::min(owned->charRare + 1, target->maxRare);
        if (owned->charRare >= target->maxRare) {
            Confirm(Text(TextResGroupEnum::Popup, 29));
            return;
        }
    }
    // The step to `next` uses element next - 1, so a step to 3 needs at least three elements. This
    // check keeps the access below within the table.
    if (int32_t(e->reqCostToRare.size()) < next) {
        Confirm(Text(TextResGroupEnum::Popup, 29));
        return;
    }
    const auto& c = e->reqCostToRare[size_t(next - 1)];
    // The currency is only compared here; this method deducts nothing itself before it hands the
    // merge to the profile.
    if (c.costType == QuantityResourceEnum::CASH && inv->cash < c.cost) {
        if (PopupPanel* popups = PopupPanel::Instance()) popups->PopupBuyCash();
        return;
    }
    if (c.costType == QuantityResourceEnum::GOLDCOIN && inv->goldcoin < c.cost) return;

    std::string unlock, rareUp;
    std::vector<std::shared_ptr<CharAttrib>> materials;
    // All slots are visited before any popup opens, so one message can name every material with
    // the same lack. Records of ready slots are collected for the reveal.
    for (const UIMergeMaterialSlot* s : Slots(true)) {
        const std::string line =
            CompositeFormat::Format(Text(TextResGroupEnum::Attribute, 7), s->m_CharInfo() ? s->m_CharInfo()->DisplayName()
                                                                                          : std::string()) +
            "\n";
        switch (s->m_DisplayMode()) {
            case UIMergeMaterialSlot::MergeSlotState::NEED_UNLOCK: unlock += line; break;
            case UIMergeMaterialSlot::MergeSlotState::NEED_UPGRADE_RARE: rareUp += line; break;
            case UIMergeMaterialSlot::MergeSlotState::READY_TO_MERGE: materials.push_back(s->m_TargetCharAttrib()); break;
        }
    }
    // Materials not owned are reported first. If others also lack rarity, the player sees those
    // only on a later try, once nothing is missing.
    if (!unlock.empty()) {
        Confirm(CompositeFormat::Format(Text(TextResGroupEnum::Popup, 27), unlock));
        return;
    }
    if (!rareUp.empty()) {
        Confirm(CompositeFormat::Format(Text(TextResGroupEnum::Popup, 28), rareUp, next));
        return;
    }
    if (inv->kingLevel < COMPOSITION_REQ_LEVEL) {
        Confirm(CompositeFormat::Format(Text(TextResGroupEnum::Popup, 37), COMPOSITION_REQ_LEVEL));
        return;
    }
    // A target not owned has next 1, so it still passes through the checks and popups above before
    // it stops here.
    if (next == 1) return;  // the first merge of a composition character is not made here
    const std::shared_ptr<CharAttrib> merged = inv->mergeCompositionCharAttrib(target);
    if (!merged) return;
    // The materials were gathered before the merge as shared pointers, so the reveal can still use
    // the records even if the profile has dropped them or the slots have been refilled.
    if (UICardGetEffectPanel* reveal = m_MergeEffect.Get()) reveal->PlayMergeAnimation(merged, materials);
}

// ---- 3D model ----

void UIMergePanel::Clean3DModel() {
    // Hidden before it is destroyed, so the old model is off the screen at once.
    if (Unit* unit = m_Model.Get()) {
        unit->gameObject()->SetActive(false);
        engine::Object::Destroy(unit->gameObject());
    }
    m_Model = engine::Ref<Unit>();
    // Only a reference marked as held is given back. While a load is still waiting the flag is
    // false, and FinishModelLoad returns that reference itself. Clearing the flag and the record
    // makes a second call harmless.
    if (m_ModelResHeld && m_ModelAttrib) m_ModelAttrib->freeRes();
    m_ModelResHeld = false;
    m_ModelAttrib.reset();
}

void UIMergePanel::Load3DModel() {
    // Taps are ignored from here until PlaceModel has put a new unit in place.
    m_CanAccept = false;
    Clean3DModel();
    const Entry* e = m_MergeInfo();
    if (!e) return;
    std::shared_ptr<CharAttrib> record = Owned(e->charInfo.Get());
    if (!record) record = CharAttrib::createCharAttrib(e->charInfo.Get());
    if (!record) return;
    // Set before the load begins, because FinishModelLoad compares its record with this member to
    // learn whether it is still wanted.
    m_ModelAttrib = record;
    // Resources that are already loaded need one more reference for this model. If the earlier
    // load failed, none is taken and the flag stays false.
    if (record->isLoadResFinish()) {
        if (record->isLoadResSuccess()) {
            record->addLoadResRefCount();
            m_ModelResHeld = true;
        }
    } else {
        // A load takes its own reference. Steps that need no frame run here;
        // a wait on a background operation goes on in the following frames.
        engine::Routine load = record->loadRes();
        // Steps the load by hand. Only an unfinished background operation ends the loop early; any
        // other wait is passed over without spending a frame. The routine then takes over the load
        // together with the record it belongs to.
        while (load.MoveNext()) {
            const engine::Wait& w = load.Current();
            if (w.kind == engine::Wait::Kind::Async && w.operation && !w.operation->isDone()) {
                StartRoutine(FinishModelLoad(std::move(load), record));
                return;
            }
        }
        m_ModelResHeld = true;
    }
    PlaceModel();
}

engine::Routine UIMergePanel::FinishModelLoad(engine::Routine load, std::shared_ptr<CharAttrib> record) {
    while (load.MoveNext()) co_yield load.Current();
    // Choosing another target during the wait replaces m_ModelAttrib. The late load then returns
    // its own reference and places nothing, leaving the newer model untouched.
    if (m_ModelAttrib != record) {
        record->freeRes();  // a newer model took over meanwhile
        co_return;
    }
    m_ModelResHeld = true;
    PlaceModel();
}

void UIMergePanel::PlaceModel() {
    // Both callers arrive with m_ModelAttrib set; it is used without a check.
    const std::shared_ptr<CharAttrib>& record = m_ModelAttrib;
    if (!record->isLoadResSuccess()) engine::Log::Warning("MergePanel 3D Model loading failed");
    engine::Transform* root = m_3DModelRoot.Get();
    Unit* unit = m_PlayerUnitTemplate ? engine::Instantiate(m_PlayerUnitTemplate.Get(), root) : nullptr;
    // Without a unit m_CanAccept stays false, so taps on the empty place do nothing.
    if (!unit) return;
    engine::Transform* t = unit->transform();
    t->SetLocalPosition(engine::Vector3(0, 0, 0));
    t->SetLocalRotation(engine::Quaternion::identity);
    t->SetLocalScale(engine::Vector3(1, 1, 1));
    // The record is handed over before the unit is activated below, so the unit already knows its
    // character by then.
    if (auto* stats = unit->gameObject()->GetComponent<CharAttribCPN>()) stats->charAttrib = record;
    // The model stands still in the menu: no controller, no fall.
    if (engine::CharacterController* cc = unit->characterController.Get()) cc->SetEnabled(false);
    if (engine::Rigidbody* body = unit->rigidbody()) body->SetUseGravity(false);
    if (engine::Transform* arrow = unit->faceDirArrow.Get()) arrow->gameObject()->SetActive(false);
    unit->gameObject()->SetActive(true);
    m_Model = unit;
    m_CanAccept = true;
}

void UIMergePanel::CenterButtonClicked() {
    // The flag is false both while a model loads and while an action runs, so actions never
    // overlap.
    if (m_CanAccept) StartRoutine(EnuModelDoAction());
}

engine::Routine UIMergePanel::EnuModelDoAction() {
    m_CanAccept = false;
    Unit* unit = m_Model.Get();
    CharInfo* d = unit ? unit->charInfo() : nullptr;
    if (d) {
        const int skills = static_cast<int>(d->skillAttacks.size());
        const bool canTransform = !d->noTransformState;
        const int extra = !unit->getTransformState() && canTransform ? 1 : 0;
        const int r = engine::Random::Range(0, 100);
        // Without skills and without a transform there is nothing to choose.
        if (skills + extra > 0) {
            // With three skills and the transform available there are four choices: a roll of 45
            // gives 1 and plays the second skill, while 47 gives 3, which is past the skills and
            // means the transform.
            const int k = r % (skills + extra);
            if (k < skills) {
                unit->setPendingAction(ActionEnum::SKILL_ATTACK, d->skillAttacks[size_t(k)].Get(), 180.0f, k, 1);
            } else if (canTransform) {
                unit->setPendingAction(ActionEnum::TRANSFORM, d->transformSkill.Get(), 180.0f, 0, 1);
            }
        }
    }
    // The unit may be replaced while the action plays. The reference is therefore tested after
    // each frame instead of trusting the raw pointer.
    engine::Ref<Unit> held(unit);
    for (;;) {
        if (!held || held->isAcceptingAction()) break;
        // Put back to the origin every frame, so an action that moves the unit cannot carry it out
        // of place.
        held->transform()->SetLocalPosition(engine::Vector3(0, 0, 0));
        co_yield nullptr;
    }
    m_CanAccept = true;
}
