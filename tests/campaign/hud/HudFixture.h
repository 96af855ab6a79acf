#pragma once
// A campaign battle with the battle HUD: the driver's fixture scenes with
// the canvas of tests/campaign/hud/fixtures/HudCanvas.json added (the skill
// panel with three skill buttons, transform and super-transform buttons
// bound to the input hub, the power bar, the countdown, the skill-name
// banner with its unscaled animator and scroller, an event system), skills
// made for the test, and a character that uses them.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "campaign/hud/SkillButton.h"
#include "campaign/hud/SkillNamePanel.h"
#include "campaign/hud/UIUnitSkillPanel.h"
#include "combat/data/SkillInfo.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "tests/campaign/driver/DriverFixture.h"

namespace campaign_test {

// Serves "Hud<scene>": the fixture scene with the HUD canvas added; every
// other name as the driver's fixture scenes do.
class HudScenes : public engine::ISceneSource {
public:
    FixtureScenes* base = nullptr;
    bool Build(const std::string& sceneName, engine::SceneBuilder& builder, std::string& error) override;
};

class HudFixture : public DriverFixture {
protected:
    struct Level {
        int mpCost = 0;
        float coolDown = 0;
    };

    void SetUp() override;

    // A skill kept across scene loads.
    SkillInfo* Skill(const std::string& name, std::vector<Level> levels, int nameId = 0,
                     SkillTargetEnum target = SkillTargetEnum::HOSTILE);
    // A copy of the striker with these skills, learned from character
    // level `learnAt` (level 1 while the character is at or above it).
    CharInfo* Hero(int32_t id, std::vector<SkillInfo*> skills, int learnAt = 1);
    // Owns one character of each definition (unique ids "a", "b", ...),
    // makes them the party and starts the battle scene with the HUD.
    BattleLogicController* StartHud(const std::vector<CharInfo*>& party, const std::string& scene = "DriverBattle",
                                    const std::function<void()>& beforeStart = {});

    // Starts the battle scene with the HUD over the profile's party;
    // `beforeStart` runs once the scene is built, before its first frame
    // (widgets made there start with the scene's own).
    BattleLogicController* StartHudScene(const std::string& scene = "DriverBattle",
                                         const std::function<void()>& beforeStart = {});

    UIUnitSkillPanel* Panel() const;
    SkillButton* Button(const std::string& name) const;  // "Skill1", "Transform", ...
    SkillNamePanel* Banner() const;
    static std::string PathOf(const std::string& button) { return "/HUD/SkillPanel/Normal/" + button; }
    // An animator graph: "Idle" (empty) and "skillNameH" (`seconds` long,
    // onAnimEnd at its end), given to the banner's animator.
    void GiveBannerAnimation(float seconds);
    // A clip kept by the asset store.
    static engine::AnimationClip* Clip(const std::string& name, float seconds,
                                       std::vector<engine::AnimationEvent> events = {});

    HudScenes m_HudScenes;
    std::unique_ptr<engine::AnimatorController> m_BannerGraph;
};

}  // namespace campaign_test
