/*
 * Plays the reveal of drawn prizes as a row of eggs, then either asks for another draw or sends
 * the prizes to the top bar. Display fills the kept egg slots from the record, raises the top bar
 * and starts Opening, which animates the eggs in turn and queues a break sound for each. The draw
 * buttons go through DrawAgain, which does nothing while m_Animating is set; CollectAndLeave may
 * cut the opening short and hands over to Collect, which ends in Hide. Timed steps are routines on
 * this object, except the delayed redraw, which must outlive its deactivation.
 */
#include "shop/popups/DrawEggEffectPanel.h"

#include <algorithm>

#include "engine/content/Instantiate.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/routine/Wait.h"
#include "profile/Inventory.h"

BD_REGISTER_TYPE(DrawEggEffectPanel)

void DrawEggEffectPanel::Reflect(engine::TypeBuilder<DrawEggEffectPanel>& type) {
    using P = DrawEggEffectPanel;
    type.Base<PopupBase>()
        .Field("m_Layout", &P::m_Layout)
        .Field("m_EggTemplate", &P::m_EggTemplate)
        .Field("m_InvItemTemplate", &P::m_InvItemTemplate)
        .Field("m_EggStartSound", &P::m_EggStartSound)
        .Field("m_EggBreakSound", &P::m_EggBreakSound)
        .Method("CollectAndLeave", &P::CollectAndLeave)
        .Method("OnButtonDraw1", &P::OnButtonDraw1)
        .Method("OnButtonDraw10", &P::OnButtonDraw10);
}

bool DrawEggEffectPanel::CanDisplay(const PopupInfoPtr& info) { return !IsDisplay() && PopupInfoAs<DrawEggEffectPopupInfo>(info) != nullptr; }

void DrawEggEffectPanel::Display(const PopupInfoPtr& info) {
    if (!CanDisplay(info)) return;
    m_Info = PopupInfoAs<DrawEggEffectPopupInfo>(info);
    gameObject()->SetActive(true);
    // The ten eggs, made once.
    if (m_SpawnedEffectSlotList.empty() && m_EggTemplate)
        for (size_t i = 0; i < MAX_EGGS; ++i) {
            DrawEggEffectSlot* egg = engine::Instantiate(m_EggTemplate.Get(), m_Layout.Get());
            // Each copy is given the template's own local scale, so the size does not depend on
            // what instantiating under another parent yields.
            egg->transform()->SetLocalScale(m_EggTemplate->transform()->localScale());
            if (UIInvItemSlot* iconTemplate = m_InvItemTemplate.Get()) {
                UIInvItemSlot* icon = engine::Instantiate(iconTemplate, egg->transform());
                icon->transform()->SetLocalScale(iconTemplate->transform()->localScale());
                icon->transform()->SetLocalPosition(engine::Vector3(0, 0, 0));
                egg->m_InvItem = engine::Ref<UIInvItemSlot>(icon);
            }
            egg->gameObject()->SetActive(true);
            m_SpawnedEffectSlotList.emplace_back(egg);
        }
    const auto& prizes = m_Info->m_ResourceDataList;
    size_t active = 0;
    // Runs over all kept slots, not over the prizes, so eggs left from a larger draw are switched
    // off: after ten prizes, a record with one leaves slot 0 active and deactivates 1 to 9. A null
    // prize also leaves its egg inactive.
    for (size_t i = 0; i < m_SpawnedEffectSlotList.size(); ++i) {
        DrawEggEffectSlot* egg = m_SpawnedEffectSlotList[i].Get();
        if (!egg) continue;
        const bool shown = i < prizes.size() && prizes[i];
        egg->gameObject()->SetActive(shown);
        if (!shown) continue;
        ++active;
        if (UIInvItemSlot* icon = egg->m_InvItem.Get()) icon->SetItemInfo(prizes[i], true);
        egg->SetBallType(prizes[i]->GroupId < 3 ? 0 : 3);
    }
    if (!m_TopBarUI)
        if (engine::GameObject* bar = engine::GameObject::Find(TOP_BAR_PATH))
            if (auto* found = bar->GetComponentInChildren<UIMainMenuTopBarBase>(true)) {
                m_TopBarUI = engine::Ref<UIMainMenuTopBarBase>(found);
                // Stored only when the bar is first found. DrawAgain leaves the bar raised, so
                // reading the index at every display would save the raised place and Hide would
                // restore the wrong one.
                m_TopBarSBIndex = found->transform()->GetSiblingIndex();
            }
    if (UIMainMenuTopBarBase* bar = m_TopBarUI.Get())
        if (engine::Transform* hub = transform()->parent(); hub && bar->transform()->parent() == hub->parent())
            bar->transform()->SetSiblingIndex(hub->GetSiblingIndex() + 1);
    m_OpeningRoutine = StartRoutine(Opening(active));
}

void DrawEggEffectPanel::Hide() {
    gameObject()->SetActive(false);
    if (m_Info && m_Info->m_CloseHandler) m_Info->m_CloseHandler();
    if (UIMainMenuTopBarBase* bar = m_TopBarUI.Get()) bar->transform()->SetSiblingIndex(m_TopBarSBIndex);
}

// Counts the unbroken run of active eggs from slot 0 and stops at the first missing or inactive
// one: active, active, inactive, active gives 2. Callers can therefore index every slot below the
// result without a null check.
size_t DrawEggEffectPanel::ActiveEggs() const {
    size_t n = 0;
    for (const auto& egg : m_SpawnedEffectSlotList) {
        if (!egg || !egg->gameObject()->activeSelf()) break;
        ++n;
    }
    return n;
}

void DrawEggEffectPanel::Play(engine::AudioClip* clip) {
    if (!clip) return;
    // The audio source is added on the first sound and found again by later ones.
    engine::AudioSource* source = gameObject()->GetComponent<engine::AudioSource>();
    if (!source) source = gameObject()->AddComponent<engine::AudioSource>();
    source->PlayOneShot(clip);
}

engine::Routine DrawEggEffectPanel::PlayLater(float seconds) {
    co_yield engine::WaitForSeconds{seconds};
    Play(m_EggBreakSound.Get());
}

// Three eggs start at about 0, 0.8 and 1.6 s, break at 0.5, 1.3 and 2.1 s, and the buttons are
// freed at 2.4 s. The break sound runs in its own routine, so it does not lengthen the wait
// between eggs.
engine::Routine DrawEggEffectPanel::Opening(size_t count) {
    m_Animating = true;
    const size_t eggs = std::min(count, ActiveEggs());
    // Every egg is prepared before the first one moves, since the later ones are already visible
    // while they wait their turn.
    for (size_t i = 0; i < eggs; ++i) m_SpawnedEffectSlotList[i]->Prepare(int(count));
    const bool single = count == 1;
    for (size_t i = 0; i < eggs; ++i) {
        // The slot is resolved again on each pass because the waits in between give an egg time to
        // disappear.
        if (DrawEggEffectSlot* egg = m_SpawnedEffectSlotList[i].Get()) egg->Animate();
        Play(m_EggStartSound.Get());
        m_PendingSounds.push_back(StartRoutine(PlayLater(single ? LONG_BREAK_SECONDS : SHORT_BREAK_SECONDS)));
        co_yield engine::WaitForSeconds{single ? LONG_OPEN_SECONDS : SHORT_OPEN_SECONDS};
    }
    m_Animating = false;
}

// Neither button passes a number of eggs: the handlers in the record decide what is drawn.
void DrawEggEffectPanel::OnButtonDraw1() {
    if (m_Info) DrawAgain(m_Info->m_Button1Handler, m_Info->m_Button1ReqGoldcoinHandler);
}

void DrawEggEffectPanel::OnButtonDraw10() {
    if (m_Info) DrawAgain(m_Info->m_Button2Handler, m_Info->m_Button2ReqGoldcoinHandler);
}

void DrawEggEffectPanel::DrawAgain(const engine::Delegate<void()>& handler, const engine::Delegate<int()>& cost) {
    if (m_Animating) return;
    // Without a cost delegate the draw is not checked at all; with one, a missing inventory
    // refuses it. This only compares, no goldcoins are taken here.
    if (cost) {
        const Inventory* inv = Inventory::mainInstance();
        if (!inv || inv->goldcoin < cost()) return;
    }
    gameObject()->SetActive(false);
    // The popup's routines stop with it; the handler waits on the hub's object.
    if (engine::Transform* hub = transform()->parent(); hub && handler) hub->StartRoutine(RunLater(DRAW_AGAIN_DELAY, handler));
}

// Static, and the delegate is taken by value: the routine keeps its own copy through the wait, so
// it needs neither the popup nor the record that supplied the handler.
engine::Routine DrawEggEffectPanel::RunLater(float seconds, engine::Delegate<void()> handler) {
    co_yield engine::WaitForSeconds{seconds};
    if (handler) handler();
}

void DrawEggEffectPanel::CollectAndLeave() {
    if (m_Closing) return;
    // Stopping comes before Collect is started, or it would stop Collect too. It also cuts Opening
    // off before its last line, so m_Animating has to be cleared by hand.
    StopAllRoutines();
    m_PendingSounds.clear();
    m_Animating = false;
    StartRoutine(Collect());
}

engine::Routine DrawEggEffectPanel::Collect() {
    m_Closing = true;
    if (UIMainMenuTopBarBase* bar = m_TopBarUI.Get()) {
        for (size_t i = 0; i < ActiveEggs(); ++i) {
            DrawEggEffectSlot* egg = m_SpawnedEffectSlotList[i].Get();
            UIInvItemSlot* icon = egg->m_InvItem.Get();
            // The target follows what the icon shows, its active cash mark, rather than the prize
            // record. A cash prize falls back to the face when the bar has no cash text.
            const bool cash = icon && icon->m_CashIcon && icon->m_CashIcon->activeSelf();
            engine::Transform* target = nullptr;
            if (cash && bar->m_CashText) target = bar->m_CashText->transform();
            else if (bar->m_UnitFace) target = bar->m_UnitFace->transform();
            egg->MoveTo(target, FLY_DELAY);
        }
        co_yield engine::WaitForSeconds{COLLECT_SECONDS};
        // Looked up again because the pointer taken before the wait may no longer be valid.
        if ((bar = m_TopBarUI.Get())) bar->ResumeUIUpdate(TOP_BAR_PAUSE);
    }
    // Cleared before Hide, so the close handler that Hide runs already finds the collecting
    // finished.
    m_Closing = false;
    Hide();
}
