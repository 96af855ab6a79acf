/*
 * Runs driver battles with a HUD in the scene. A scene name that begins with "Hud" is built from a
 * campaign fixture joined with the HUD canvas; other names pass through to the driver fixture's
 * own scenes. A test makes its skills and heroes first and hands them to StartHud, which fills the
 * party and leaves the loading and waiting to StartHudScene. The finders and the banner animation
 * work on the HUD objects of that loaded scene, so they come after it.
 */
#include "tests/campaign/hud/HudFixture.h"

#include "engine/anim/AnimationModule.h"
#include "engine/anim/Animator.h"
#include "engine/content/assets/AssetStore.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/scene/SceneManager.h"
#include "engine/ui/UIDriver.h"
#include "profile/defs/LearnSkillPatternInfo.h"

namespace campaign_test {

namespace {
const std::filesystem::path kCampaignFixtures = std::filesystem::path(BD_SOURCE_DIR) / "tests/campaign/fixtures";
const std::filesystem::path kHudCanvas = std::filesystem::path(BD_SOURCE_DIR) / "tests/campaign/hud/fixtures/HudCanvas.json";

// The objects of a scene text, without the surrounding {"objects": [ ... ]}.
std::string ObjectsOf(const std::string& text) {
    // The first "[" and the last "]" are the outer pair, so arrays nested in the objects stay
    // whole: {"objects": [{"a": [1]}]} gives {"a": [1]}. Without either bracket the result is
    // empty.
    const size_t open = text.find('[');
    const size_t close = text.rfind(']');
    return open == std::string::npos || close == std::string::npos ? std::string()
                                                                    : text.substr(open + 1, close - open - 1);
}
}  // namespace

bool HudScenes::Build(const std::string& sceneName, engine::SceneBuilder& builder, std::string& error) {
    // rfind with position 0 tests for the prefix only. "HudDriverBattle" goes on to read
    // DriverBattle.json, while "DriverBattle" is left to `base`, which must be set by then.
    if (sceneName.rfind("Hud", 0) != 0) return base->Build(sceneName, builder, error);
    const std::filesystem::path file = kCampaignFixtures / (sceneName.substr(3) + ".json");
    try {
        // The two object lists become one, the campaign's objects before the canvas. The comma
        // between them presumes that neither list is empty.
        const std::string text = "{\"objects\": [" + ObjectsOf(engine::ContentLoader::ReadFile(file.string())) + "," +
                                 ObjectsOf(engine::ContentLoader::ReadFile(kHudCanvas.string())) + "]}";
        engine::ContentLoader::BuildText(text, file.string(), builder);
        return true;
    } catch (const std::exception& e) {
        // A file that cannot be read or parsed is reported through `error` and false, so no
        // exception leaves the scene source.
        error = e.what();
        return false;
    }
}

void HudFixture::SetUp() {
    DriverFixture::SetUp();
    // The HUD source falls back to the driver fixture's scenes, so it is linked before a test can
    // load anything.
    m_HudScenes.base = &m_Scenes;
}

SkillInfo* HudFixture::Skill(const std::string& name, std::vector<Level> levels, int nameId, SkillTargetEnum target) {
    engine::GameObject* go = engine::GameObject::Create(name);
    // Skills are made before the battle scene is loaded and must survive that load.
    engine::GameObject::DontDestroyOnLoad(go);
    auto* skill = go->AddComponent<SkillInfo>();
    for (const Level& l : levels) {
        SkillLevelInfo info;
        info.mpCost = l.mpCost;
        info.skillCoolDown = l.coolDown;
        skill->levelInfoArray.push_back(info);
    }
    skill->skillNameId = nameId;
    skill->targetMask = target;
    return skill;
}

CharInfo* HudFixture::Hero(int32_t id, std::vector<SkillInfo*> skills, int learnAt) {
    CharInfo* hero = CharCopy(m_Striker, id);
    // The copy's own skills and patterns are dropped, so the hero knows exactly the skills given.
    // The two lists are then filled in step, pattern i belonging to skill i.
    hero->skillAttacks.clear();
    hero->learnSkillPatterns.clear();
    for (SkillInfo* s : skills) {
        hero->skillAttacks.emplace_back(s);
        // The pattern lives on the skill's object and so shares its lifetime.
        auto* pattern = s->gameObject()->AddComponent<LearnSkillPatternInfo>();
        pattern->reqCharLevel = learnAt;
        hero->learnSkillPatterns.emplace_back(pattern);
    }
    return hero;
}

BattleLogicController* HudFixture::StartHud(const std::vector<CharInfo*>& party, const std::string& scene,
                                            const std::function<void()>& beforeStart) {
    std::vector<std::string> ids;
    for (size_t i = 0; i < party.size(); ++i) {
        ids.push_back(std::string(1, static_cast<char>('a' + i)));
        Own(party[i], ids.back());
    }
    // Party takes three ids, so missing members are padded with empty ones: two heroes give "a",
    // "b" and "". Heroes past the third are owned but stay out of the party.
    ids.resize(3);
    Party(ids[0], ids[1], ids[2]);
    // A stage the test has already chosen is kept; the normal one is only the default.
    if (!m_Inv->battleStageInfo) Stage(StageType::Normal);
    return StartHudScene(scene, beforeStart);
}

BattleLogicController* HudFixture::StartHudScene(const std::string& scene, const std::function<void()>& beforeStart) {
    // The HUD's animators and legacy animations advance in the animation phase.
    if (!engine::Application::GetModule<engine::AnimationModule>()) m_App->AddModule<engine::AnimationModule>();
    // Must come before the load, or the "Hud" names would not be understood.
    engine::SceneManager::SetSceneSource(&m_HudScenes);
    if (!beforeStart) return StartBattle("Hud" + scene);
    engine::SceneManager::LoadScene("Hud" + scene);
    // One frame puts the new scene in place, so what `beforeStart` creates belongs to it and not
    // to the scene being left.
    Frames(1);
    beforeStart();
    for (int i = 0; i < 300; ++i) {
        BattleLogicController* d = BattleLogicController::findInstance();
        // The battle counts as started once the driver has left both STARTING and INIT. After 300
        // frames the wait ends with whatever driver there is, possibly null or still starting, so
        // callers should check the result.
        if (d && d->m_GameState != BattleLogicController::BattleState::STARTING &&
            d->m_GameState != BattleLogicController::BattleState::INIT)
            return d;
        Frames(1);
    }
    return BattleLogicController::findInstance();
}

UIUnitSkillPanel* HudFixture::Panel() const {
    // Null when the scene has no such object or the object lacks the component; the other two
    // finders behave the same way.
    engine::GameObject* go = engine::UIDriver::Find("/HUD/SkillPanel");
    return go ? go->GetComponent<UIUnitSkillPanel>() : nullptr;
}

SkillButton* HudFixture::Button(const std::string& name) const {
    engine::GameObject* go = engine::UIDriver::Find(PathOf(name));
    return go ? go->GetComponent<SkillButton>() : nullptr;
}

SkillNamePanel* HudFixture::Banner() const {
    engine::GameObject* go = engine::UIDriver::Find("/HUD/SkillName");
    return go ? go->GetComponent<SkillNamePanel>() : nullptr;
}

engine::AnimationClip* HudFixture::Clip(const std::string& name, float seconds,
                                        std::vector<engine::AnimationEvent> events) {
    auto clip = std::make_unique<engine::AnimationClip>();
    clip->SetName(name);
    clip->m_Length = seconds;
    clip->m_WrapMode = engine::WrapMode::Once;
    for (const auto& e : events) clip->AddEvent(e);
    // Taken before the move, which empties `clip`. The asset store owns the clip from then on, and
    // the caller only borrows it.
    engine::AnimationClip* raw = clip.get();
    engine::AssetStore::Adopt(std::move(clip));
    return raw;
}

void HudFixture::GiveBannerAnimation(float seconds) {
    m_BannerGraph = std::make_unique<engine::AnimatorController>();
    m_BannerGraph->SetName("SkillNameBanner");
    engine::AnimationEvent end;
    // The event sits at the clip's very end, so onAnimEnd fires when the banner has played for
    // `seconds`.
    end.time = seconds;
    end.functionName = "onAnimEnd";
    // The default state has no clip, so the banner rests until its own state is played.
    engine::AnimatorState idle;
    idle.name = "Idle";
    engine::AnimatorState banner;
    banner.name = "skillNameH";
    banner.clip = Clip("SkillNameH", seconds, {end});
    m_BannerGraph->m_States = {idle, banner};
    m_BannerGraph->m_DefaultState = "Idle";
    // If the graph does not settle, the assertion leaves this function before the animator is
    // given it.
    ASSERT_TRUE(m_BannerGraph->Settle());
    // The animator gets a bare pointer, so the graph is kept in a member of the fixture. The
    // banner must already exist, which means the HUD scene has to be running.
    Banner()->m_Animator->SetController(m_BannerGraph.get());
}

}  // namespace campaign_test
