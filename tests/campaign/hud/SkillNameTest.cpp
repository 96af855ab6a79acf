// The skill-name banner: which skills show it, the freeze it holds while
// its unscaled animation plays, a pause taken during it, and a battle
// without camera and audio player.
#include <cmath>

#include "campaign/battle/BattleCameraController.h"
#include "combat/stats/CharAttribCPN.h"
#include "campaign/hud/SkillNameAnim.h"
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/content/assets/AssetStore.h"
#include "engine/core/object/Transform.h"
#include "engine/render/gui/GUIElement.h"
#include "engine/audio/AudioRecorder.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/time/Time.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIText.h"
#include "foundation/text/TextResLang.h"
#include "fx/battle/UVScrollerRawImage.h"
#include "tests/campaign/hud/HudFixture.h"

namespace campaign_test {
namespace {

using S = BattleLogicController::BattleState;

// The tests raise skillUsedEvent on the leader's stats by hand, so the banner is tried without a
// real cast. m_Skill and m_Stats are filled in by Battle(); a test that calls StartHud itself
// leaves both null.
class SkillName : public HudFixture {
protected:
    // The tests divide this by 0.02 s a frame, so the whole animation is 25 frames.
    static constexpr float kBanner = 0.5f;  // seconds of the banner's animation

    // Gives null when the scene does not start, before m_Stats and the animation are set, so a
    // test must assert the result before it uses either.
    BattleLogicController* Battle(const std::string& scene = "DriverBattle") {
        m_Skill = Skill("Named", {{0, 1}}, 3);
        BattleLogicController* d = StartHud({Hero(3101, {m_Skill})}, scene);
        if (!d) return nullptr;
        m_Stats = dynamic_cast<CharAttribCPN*>(d->m_ControlUnit->stats());
        GiveBannerAnimation(kBanner);
        // A camera under the rig, and a close-up the rig's rest never shows.
        if (BattleCameraController* rig = BattleCameraController::findInstance()) {
            // TakeZoomIn compares local positions, so the camera hangs under the rig. A scene
            // without a rig skips this block.
            rig->m_MainCamera = engine::GameObject::Create("Camera", rig->transform())->transform();
            rig->m_MinZoomSetting.m_CameraPosition = kCloseUp;
        }
        return d;
    }
    // Whether the camera shows the close-up; puts it back at the origin.
    static bool TakeZoomIn() {
        // Reading also resets: once the camera is back at the origin, a later true can only come
        // from a new zoom. A missing rig or camera reads as no zoom.
        BattleCameraController* rig = BattleCameraController::findInstance();
        engine::Transform* camera = rig ? rig->m_MainCamera.Get() : nullptr;
        if (!camera) return false;
        const bool closeUp = camera->localPosition() == kCloseUp;
        camera->SetLocalPosition(engine::Vector3(0, 0, 0));
        return closeUp;
    }
    static inline const engine::Vector3 kCloseUp{0, 7, -3};
    static int SoundsOf(const std::string& clip) {
        int n = 0;
        // Adds one for each one-shot record of the clip. The records pile up over a test, so
        // callers compare counts taken before and after.
        for (const engine::AudioRecord& r : engine::AudioRecorder::records()) n += r.oneShot() && r.clip == clip;
        return n;
    }
    // Steps frames until the game freezes (or a bound).
    static void UntilFrozen() {
        // The bound lets the loop end when no freeze comes, so callers still have to check the
        // time scale afterwards. For a skill without a banner all 20 frames pass, which also
        // catches a late freeze.
        for (int i = 0; i < 20 && engine::Time::timeScale() != 0; ++i) Frames(1);
    }

    SkillInfo* m_Skill = nullptr;
    CharAttribCPN* m_Stats = nullptr;
};

// The rows share one battle and one skill, which each row rewrites before raising the event. A
// banner needs both a name id other than 0 and a target other than the user: "self" fails on its
// target although it has name 3, "unnamed" fails on its id.
TEST_F(SkillName, ANamedSkillNotAimedAtItsUserFreezesTheGameUntilTheBannerEnds) {
    ASSERT_NE(Battle(), nullptr);
    SkillNamePanel* banner = Banner();
    const std::string sound = banner->m_SkillSound->GetName();
    struct Row {
        const char* what;
        SkillTargetEnum target;
        int nameId;
        bool shows;
    };
    const Row rows[] = {{"self", SkillTargetEnum::SELF, 3, false},
                        {"unnamed", SkillTargetEnum::HOSTILE, 0, false},
                        {"named", SkillTargetEnum::HOSTILE, 3, true},
                        {"team", SkillTargetEnum::TEAM, 4, true}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        m_Skill->targetMask = r.target;
        m_Skill->skillNameId = r.nameId;
        // Hidden again so that a banner left from an earlier row cannot pass for this one.
        banner->gameObject()->SetActive(false);
        // The result is dropped; the call only clears the zoom of the row before.
        TakeZoomIn();
        const int sounds = SoundsOf(sound);
        m_Stats->skillUsedEvent.Invoke(m_Skill, 1);
        // Banner, close-up and sound are checked with no frame in between, so all three must
        // follow from the event itself. The freeze may take some frames more.
        EXPECT_EQ(banner->gameObject()->activeSelf(), r.shows);
        EXPECT_EQ(TakeZoomIn(), r.shows);
        EXPECT_EQ(SoundsOf(sound), sounds + (r.shows ? 1 : 0));
        UntilFrozen();
        EXPECT_EQ(engine::Time::timeScale(), r.shows ? 0.0f : 1.0f);
        // With no banner there is no freeze to wait out and no text to compare.
        if (!r.shows) continue;
        EXPECT_EQ(banner->m_SkillName->text(), TextResLang::get(TextResGroupEnum::Skill, r.nameId));
        EXPECT_TRUE(banner->m_Animator->GetCurrentAnimatorStateInfo().IsName("skillNameH"));
        // The picture scrolls on real time while the game stands still.
        const float x = banner->m_ScrollerRawImage->image->uvRect().x;
        // Game time must stay at this value over the next five frames while the picture moves.
        const float gameTime = engine::Time::time();
        Frames(5);
        EXPECT_NE(banner->m_ScrollerRawImage->image->uvRect().x, x);
        EXPECT_FLOAT_EQ(engine::Time::time(), gameTime);
        // 25 frames on top of the 5 above make 0.6 s, past the 0.5 s animation.
        Frames(static_cast<int>(kBanner / 0.02f));
        EXPECT_FALSE(banner->gameObject()->activeSelf());
        EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    }
}

// The placeholder is made of the text group and the id, so a missing entry can be told from the
// screen.
TEST_F(SkillName, ANameMissingFromTheTableShowsItsPlaceholder) {
    ASSERT_NE(Battle(), nullptr);
    m_Skill->skillNameId = 987654;
    m_Stats->skillUsedEvent.Invoke(m_Skill, 1);
    EXPECT_EQ(Banner()->m_SkillName->text(), "TEXT_Skill_987654");
}

// Two stops overlap here, the banner's freeze and the pause. The banner ends first and must not
// set the time scale back to 1 while the state is PAUSED; that is left to PauseGame(false).
TEST_F(SkillName, ABannerEndingUnderThePauseMenuLeavesTheGameStoppedUntilItResumes) {
    BattleLogicController* d = Battle();
    ASSERT_NE(d, nullptr);
    m_Stats->skillUsedEvent.Invoke(m_Skill, 1);
    UntilFrozen();
    ASSERT_EQ(d->m_GameState, S::RUNNING);  // a banner does not change the state
    d->PauseGame(true);
    ASSERT_EQ(d->m_GameState, S::PAUSED);
    // 30 frames, 0.6 s, so the banner ends well inside the pause.
    Frames(static_cast<int>(kBanner / 0.02f) + 5);
    EXPECT_FALSE(Banner()->gameObject()->activeSelf());
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    d->PauseGame(false);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

// The close-up and the sound have nothing to act on here, yet the freeze must still begin and,
// above all, be lifted; otherwise the battle would stand still for good.
TEST_F(SkillName, WithoutCameraAndAudioPlayerTheBannerStillPlaysAndEnds) {
    BattleLogicController* d = Battle("DriverBattleBare");
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(BattleCameraController::findInstance(), nullptr);
    EXPECT_EQ(Banner()->m_BattleCamera.Get(), nullptr);
    EXPECT_EQ(Banner()->m_AudioControl.Get(), nullptr);
    m_Stats->skillUsedEvent.Invoke(m_Skill, 1);
    UntilFrozen();
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    Frames(static_cast<int>(kBanner / 0.02f) + 2);
    EXPECT_FALSE(Banner()->gameObject()->activeSelf());
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

// This test needs two heroes, so it starts the HUD itself and reads each member's stats directly.
TEST_F(SkillName, TheCardPictureFollowsTheControlledCharacter) {
    CharInfo* first = Hero(3101, {Skill("A", {{0, 1}}, 3)});
    CharInfo* second = Hero(3102, {Skill("B", {{0, 1}}, 3)});
    BattleLogicController* d = StartHud({first, second});
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(Banner()->m_SkillFace->texture(), first->cardGraphic());
    ASSERT_TRUE(d->SwitchControlPlayer(1));
    EXPECT_EQ(Banner()->m_SkillFace->texture(), second->cardGraphic());
    // Only the controlled unit's skills show the banner.
    Banner()->gameObject()->SetActive(false);
    // The first member is still in the team but no longer controlled, so its event must leave the
    // banner hidden.
    dynamic_cast<CharAttribCPN*>(Member(d, 0)->stats())->skillUsedEvent.Invoke(first->skillAttacks[0].Get(), 1);
    EXPECT_FALSE(Banner()->gameObject()->activeSelf());
    dynamic_cast<CharAttribCPN*>(Member(d, 1)->stats())->skillUsedEvent.Invoke(second->skillAttacks[0].Get(), 1);
    EXPECT_TRUE(Banner()->gameObject()->activeSelf());
}

// The width and height of the rectangle, 0.5 by 2, are the bounds at which x and y wrap. Reset
// zeroes the position and keeps that size.
TEST_F(SkillName, TheScrollerStartsAtTheOriginOnResetAndScrollsWithinItsSizeOnRealTime) {
    engine::GameObject* go = engine::GameObject::Create<engine::RectTransform>("Strip", nullptr);
    auto* raw = go->AddComponent<engine::RawImage>();
    auto* scroller = go->AddComponent<UVScrollerRawImage>();
    scroller->uscrollSpeed = 0.7f;
    scroller->vscrollSpeed = -0.3f;
    raw->SetUVRect(engine::Rect(0.3f, 0.2f, 0.5f, 2));
    Frames(2);
    EXPECT_FLOAT_EQ(raw->uvRect().x, 0.3f);  // stopped until played
    scroller->Reset();
    EXPECT_EQ(raw->uvRect(), engine::Rect(0, 0, 0.5f, 2));
    scroller->Play();
    // With game time stopped, only real time can move the picture.
    engine::Time::SetTimeScale(0);
    for (int i = 0; i < 20; ++i) {
        Frames(1);
        const engine::Rect r = raw->uvRect();
        const float now = engine::Time::realtimeSinceStartup();
        EXPECT_GE(r.x, 0);
        EXPECT_LT(r.x, 0.5f);
        // The v speed is negative, and a plain fmod would keep the sign and leave y below zero;
        // this holds the wrapped value inside the range.
        EXPECT_GE(r.y, 0);
        EXPECT_LT(r.y, 2);
        // At 1 s, for example, 0.7 wraps past 0.5 to 0.2.
        EXPECT_NEAR(r.x, std::fmod(now * 0.7f, 0.5f), 1e-3f);
        EXPECT_FLOAT_EQ(r.width, 0.5f);
        EXPECT_FLOAT_EQ(r.height, 2);
    }
    // The time scale is global and would stay at 0 for whatever runs next.
    engine::Time::SetTimeScale(1);
}

// A texture of 64 by 16 gives a scale of 128 by 32. The odd depth of 7 shows that z is left alone.
TEST_F(SkillName, TheSpriteBannerTakesTwiceItsTexturesSizeAndPlaysTheNamedDirection) {
    engine::GameObject* go = engine::GameObject::Create("SpriteBanner");
    go->transform()->SetLocalScale(engine::Vector3(1, 1, 7));
    auto* widget = go->AddComponent<engine::GUITexture>();
    auto* animation = go->AddComponent<engine::Animation>();
    // Without this a clip could be playing before PlayAnim is called.
    animation->m_PlayAutomatically = false;
    animation->AddClip(Clip("H", 1), "skillNameH");
    animation->AddClip(Clip("V", 1), "skillNameV");
    auto* anim = go->AddComponent<SkillNameAnim>();
    auto tex = std::make_unique<engine::Texture2D>(64, 16);
    // Taken before the move, which leaves tex empty; the asset store owns the texture from then
    // on.
    engine::Texture2D* picture = tex.get();
    engine::AssetStore::Adopt(std::move(tex));
    anim->setTexture(picture);
    EXPECT_EQ(widget->m_Texture.Get(), picture);
    const engine::Vector3 scale = go->transform()->localScale();
    EXPECT_FLOAT_EQ(scale.x, 128);
    EXPECT_FLOAT_EQ(scale.y, 32);
    EXPECT_FLOAT_EQ(scale.z, 7);
    anim->PlayAnim(true);
    EXPECT_TRUE(animation->IsPlaying("skillNameH"));
    // The other direction replaces the running clip, it does not play beside it.
    anim->PlayAnim(false);
    EXPECT_TRUE(animation->IsPlaying("skillNameV"));
    EXPECT_FALSE(animation->IsPlaying("skillNameH"));
}

}  // namespace
}  // namespace campaign_test
