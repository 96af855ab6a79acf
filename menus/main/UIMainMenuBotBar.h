#pragma once
// UIMainMenuBotBar — the main menu's bottom row of navigation buttons. It
// slides in and out per screen (the switcher shows it for screens that ask
// for it; a switch button opens it on the others) and carries four red
// dots: characters with experience, characters that can be unlocked or
// improved, merges that are possible, achievements ready to be claimed.
//
// The slide animator (on the bar's own object, played at speed 2) has the
// bool "isHidden" and the state "FadeInBotBar"; the bar sets "isHidden"
// true to show itself and false to hide itself, and the animation is
// authored to that convention. m_IsShowing holds once "FadeInBotBar" is
// the current state.
//
// Each check hides its dot, counts, shows the dot when the count is above
// 0 and writes the count into the first text label below the dot. The
// checks rerun on the profile's change events and before every profile
// save. A bar without an animator logs one error naming its path and
// keeps its dots.

#include <cstdint>

#include "engine/anim/Animator.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"

class Inventory;

class UIMainMenuBotBar : public engine::Component {
    BD_REFLECT_OBJECT(UIMainMenuBotBar)
public:
    static constexpr float SLIDE_SPEED = 2.0f;  // playback speed of the slide

    engine::Ref<engine::GameObject> m_SwitchButton;         // opens the bar on screens that hide it
    engine::Ref<engine::GameObject> m_NewUnitHints;         // characters with experience (count)
    engine::Ref<engine::GameObject> m_MergeNewHints;        // a merge is possible (no count)
    engine::Ref<engine::GameObject> m_CharNewHints;         // characters to unlock or improve (count)
    engine::Ref<engine::GameObject> m_AchievementNewHints;  // achievements to claim (count)
    engine::Ref<engine::Animator> m_PanelAnimator;          // the slide (taken before the first frame)
    bool m_ShowingPanel = false;                            // the bar was last asked to show

    void ShowPanel();
    void HidePanel();
    // The switch button: toggles the bar.
    void FadePanel();
    // The bar is fully in.
    bool m_IsShowing() const;

    void CheckNewCharHints();
    void CheckUnlockCharHints();
    void CheckMergeHints();
    void CheckAchievementHints();

    void OnCharAttribChanged(int32_t charInfoId);
    void OnItemShardChanged(int32_t itemId);
    void OnInventoryDirty();
    // The stage button's extra handler: a full-screen advert at the stage page.
    void OnStageButton();

    void OnStarted() override;
    void OnDestroyed() override;
    // The friend manager's reload and list changes rerun the dirty checks
    // while the bar is enabled.
    void OnEnabled() override;
    void OnDisabled() override;

private:
    void Subscribe(Inventory* inv, bool add);
    engine::Ref<Inventory> m_Subscribed;  // the profile whose events this listens to
};
