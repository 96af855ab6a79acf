#pragma once
// UIMainMenuTopBarBase — what the popups need of the main menu's top bar.
//
// The top bar itself (counters, face, marquee) belongs to the main menu and
// derives from this base; popups reach it through Instance and use only the
// members here: the cash button that the buy-cash operation clicks in the
// channel-4 build, the counters' pause and resume bits, the counter jump
// before a handler runs, and the reward fly-to with its three targets (the
// cash and gold-coin texts and the leader's face). One top bar exists per scene: the
// first created registers itself, a later one (while the first lives)
// warns "Multiple Top Bar Detected" and destroys its own object.

#include <cstdint>
#include <vector>

#include "engine/core/app/Static.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/core/routine/Routine.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIText.h"

class UIMainMenuTopBarBase : public engine::Component {
    BD_REFLECT_OBJECT(UIMainMenuTopBarBase)
public:
    // Where a reward icon flies; also the counters' pause bits.
    enum class RewardTargetType : int32_t { NONE = 0, FACE = 1, CRYSTAL = 2, CASH = 4 };

    struct UIRewardGetEffect {
        engine::Vector3 m_SourcePos;                          // world position where the icon starts
        RewardTargetType m_TargetType = RewardTargetType::NONE;  // the counter it flies to
    };

    // The top bar of the loaded scene, or null once it has been destroyed.
    static UIMainMenuTopBarBase* Instance();

    engine::Ref<engine::Button> m_CashBtn;        // the cash counter's button; its action is bound in the scene
    engine::Ref<engine::UIText> m_CashText;       // shown cash; the cash fly-to target
    engine::Ref<engine::UIText> m_GoldCoinText;   // shown gold coins; the gold-coin fly-to target
    engine::Ref<engine::Component> m_UnitFace;    // the party leader's face icon; the face fly-to target

    // The counters jump to the profile's values; running counts stop.
    virtual void ForceUIUpdate() = 0;
    // The counters of the given bits (RewardTargetType values added up) hold
    // where they stand; the held set becomes exactly `pauseFlag`.
    virtual void PauseUIUpdate(int32_t pauseFlag) = 0;
    // Clears the given pause bits of the counters.
    virtual void ResumeUIUpdate(int32_t resumeFlag) = 0;
    // The reward fly-to; the caller starts it as a routine of the top bar.
    // `parentSiblingIndex` is passed along and not used by the animation.
    virtual engine::Routine StartRewardGetAnimation(std::vector<UIRewardGetEffect> effects,
                                                    int32_t parentSiblingIndex) = 0;

    void OnCreated() override;
    void OnDestroyed() override;

private:
    static engine::Static<engine::Ref<UIMainMenuTopBarBase>> s_Instance;  // the registered top bar
};

void Reflect(engine::EnumBuilder<UIMainMenuTopBarBase::RewardTargetType>& e);
