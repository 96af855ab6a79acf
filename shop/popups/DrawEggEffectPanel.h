#pragma once
// DrawEggEffectPanel — the egg draw's presentation ("DrawEggEffectPanel"):
// up to ten eggs open one after another and show the prizes the draw
// already granted; the player draws again from here or collects.
//
// Rules it keeps:
// - Accepts only its own record and only while hidden. Ten egg widgets are
//   made on the first display under m_Layout (each with a copy of the icon
//   template) and kept; the first min(10, prizes) are active, with ball type
//   0 for groups below 3, else 3.
// - The opening: one egg plays the long opening (break sound at 1.2 s, done
//   at 1.7 s); several play the short one 0.8 s apart (break sounds 0.5 s
//   after each start). m_Animating holds from the start to the end; the
//   draw-again buttons are ignored meanwhile, and with too few goldcoins.
// - Draw again hides the popup without Hide (no close handler, the top bar
//   keeps its place) and runs the handler 0.1 s later on the hub's object
//   (the popup's own routines stop when it is hidden).
// - Collect stops the opening where it is, sends each shown egg flying to
//   the top bar's cash counter (a cash prize) or its face, releases the top
//   bar's counters 1.4 s later and hides through Hide; without a top bar it
//   hides at once.
// - While shown, the top bar draws right above the hub; Hide puts it back.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/events/Delegate.h"
#include "engine/core/object/Ref.h"
#include "engine/core/routine/Routine.h"
#include "profile/offline/EggPoolData.h"
#include "shop/widgets/DrawEggEffectSlot.h"
#include "ui/base/PopupBase.h"
#include "ui/base/UIMainMenuTopBarBase.h"
#include "ui/widgets/UIInvItemSlot.h"

class DrawEggEffectPanel : public PopupBase {
    BD_REFLECT_OBJECT(DrawEggEffectPanel)
public:
    static constexpr size_t MAX_EGGS = 10;
    static constexpr float LONG_OPEN_SECONDS = 1.7f;
    static constexpr float LONG_BREAK_SECONDS = 1.2f;
    static constexpr float SHORT_OPEN_SECONDS = 0.8f;
    static constexpr float SHORT_BREAK_SECONDS = 0.5f;
    static constexpr float DRAW_AGAIN_DELAY = 0.1f;
    static constexpr float FLY_DELAY = 0.3f;
    static constexpr float COLLECT_SECONDS = 1.4f;
    static constexpr int32_t TOP_BAR_PAUSE = 7;
    static constexpr const char* TOP_BAR_PATH = "/2DCanvas/TopBar";

    class DrawEggEffectPopupInfo : public PopupInfo {
    public:
        std::vector<std::shared_ptr<EggPoolData>> m_ResourceDataList;  // the prizes drawn
        engine::Delegate<void()> m_Button1Handler;  // the first button's action
        engine::Delegate<void()> m_Button2Handler;  // the second button's action
        engine::Delegate<int()> m_Button1ReqGoldcoinHandler;  // the gold-coin cost shown on the first button
        engine::Delegate<int()> m_Button2ReqGoldcoinHandler;  // the gold-coin cost shown on the second button
        engine::Delegate<void()> m_CloseHandler;  // run when the presentation closes
    };

    engine::Ref<engine::Transform> m_Layout;          // the egg container
    engine::Ref<DrawEggEffectSlot> m_EggTemplate;     // each egg is a copy of it
    engine::Ref<UIInvItemSlot> m_InvItemTemplate;     // each egg's icon is a copy of it
    engine::Ref<engine::AudioClip> m_EggStartSound;
    engine::Ref<engine::AudioClip> m_EggBreakSound;

    std::vector<engine::Ref<DrawEggEffectSlot>> m_SpawnedEffectSlotList;  // the ten eggs
    bool m_Animating = false;  // the eggs are opening
    bool m_Closing = false;    // the collect sequence runs
    engine::Ref<UIMainMenuTopBarBase> m_TopBarUI;
    int32_t m_TopBarSBIndex = 0;  // the top bar's own place among its siblings

    bool CanDisplay(const PopupInfoPtr& info) override;
    void Display(const PopupInfoPtr& info = nullptr) override;
    // Deactivates the popup, runs the close handler when set and puts the top bar back.
    void Hide() override;
    void CollectAndLeave();
    void OnButtonDraw1();
    void OnButtonDraw10();

    std::shared_ptr<DrawEggEffectPopupInfo> m_Info;  // the record shown last (m_DrawEggEffectPopupInfo)

private:
    engine::Routine Opening(size_t count);
    engine::Routine Collect();
    engine::Routine PlayLater(float seconds);
    static engine::Routine RunLater(float seconds, engine::Delegate<void()> handler);
    void DrawAgain(const engine::Delegate<void()>& handler, const engine::Delegate<int()>& cost);
    void Play(engine::AudioClip* clip);
    size_t ActiveEggs() const;

    engine::RoutineHandle m_OpeningRoutine;
    std::vector<engine::RoutineHandle> m_PendingSounds;  // break sounds not yet played
};
