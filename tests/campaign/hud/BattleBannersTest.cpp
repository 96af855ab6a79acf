// The battle's banners and timers: the layered boss bar, the clock and the
// wave counter, the boss warning, the low-HP flash and the start countdown,
// each on the events of a running battle; and every subscription leaving
// with its subscriber.
#include <climits>

#include "campaign/config/GameConfigManager.h"
#include "campaign/hud/BattleStart.h"
#include "campaign/hud/UIBattleBossMultipleHp.h"
#include "campaign/hud/UIBattleTimer.h"
#include "campaign/hud/UIBossWarning.h"
#include "campaign/hud/UILowHPWarning.h"
#include "campaign/spawn/EnemySpawner.h"
#include "campaign/spawn/UnitSpawned.h"
#include "combat/stats/CharAttribCPN.h"
#include "combat/stats/UnitAttribCPN.h"
#include "engine/anim/Animation.h"
#include "engine/audio/AudioRecorder.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/assets/AssetStore.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Transform.h"
#include "engine/core/time/Time.h"
#include "engine/render/gui/GUIElement.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIText.h"
#include "foundation/config/GameConfig.h"
#include "tests/campaign/hud/HudFixture.h"

// Counts the enables of its object (a flash restarts by re-activation).
class EnableProbe : public engine::Component {
    BD_REFLECT_OBJECT(EnableProbe)
public:
    // Compared before and after an event, so enables from the object's own set-up do not matter.
    int enables = 0;
    void OnEnabled() override { ++enables; }
};
BD_REGISTER_TYPE(EnableProbe)
void EnableProbe::Reflect(engine::TypeBuilder<EnableProbe>& type) { type.Base<engine::Component>(); }

namespace campaign_test {
namespace {

// Without a parent a null transform goes to Create, as for widget roots such as BossBar and Timer.
engine::GameObject* Rect(const std::string& name, engine::GameObject* parent = nullptr) {
    return engine::GameObject::Create<engine::RectTransform>(name, parent ? parent->transform() : nullptr);
}
engine::UIText* Text(const std::string& name, engine::GameObject* parent) {
    return Rect(name, parent)->AddComponent<engine::UIText>();
}

// Each test builds its widgets inside the beforeStart callback of Battle, so they exist when the
// battle begins, and then raises the driver's events by hand and reads the widgets' state back.
class BattleBanners : public HudFixture {
protected:
    // A battle of two members (the second benched), the stage of `type`.
    BattleLogicController* Battle(StageType type, const std::function<void()>& beforeStart = {},
                                  const std::string& scene = "DriverBattle") {
        // The stage type is set before the battle starts, since the boss bar and the clock behave
        // differently by type.
        Stage(type);
        return StartHud({Hero(3101, {Skill("A", {{0, 1}})}), Hero(3102, {Skill("B", {{0, 1}})})}, scene, beforeStart);
    }
    // A boss bar of `bars` bars, the pictures one fewer than the bars.
    UIBattleBossMultipleHp* BossBar(int bars) {
        engine::GameObject* root = Rect("BossBar");
        auto* bar = root->AddComponent<UIBattleBossMultipleHp>();
        bar->m_BossNameText = Text("Name", root);
        // Index 0 is the bottom bar and the last index the top one. Two bars get one picture, and
        // a single bar gets none.
        for (int i = 0; i < bars; ++i) {
            auto* image = Rect("Bar" + std::to_string(i), root)->AddComponent<engine::Image>();
            // Each bar begins hidden and at zero width, so a test that later finds it shown or
            // widened knows the boss bar did it.
            image->transform()->SetLocalScale(engine::Vector3(0, 1, 1));
            image->gameObject()->SetActive(false);
            bar->m_BossHpArray.emplace_back(image);
            // The pictures differ in width (1, 2, ...) and are separate objects, so comparing
            // pointers tells them apart.
            if (i + 1 < bars) bar->m_BossHpSprite.emplace_back(engine::Sprite::Create(nullptr, {0, 0, 1.0f + i, 1}, {0.5f, 0.5f}));
        }
        return bar;
    }
    // A unit of the team reported as a boss.
    static UnitSpawned* AsBoss(Unit* unit) {
        // Reuses a UnitSpawned already on the unit, so reporting the same unit twice, as the
        // warning test does, adds no second component.
        auto* spawned = unit->gameObject()->GetComponent<UnitSpawned>();
        return spawned ? spawned : unit->gameObject()->AddComponent<UnitSpawned>();
    }
    // A boss bar's fill is its horizontal scale, from 0 for empty to 1 for full, not an image fill
    // amount.
    static float ScaleX(const engine::Image* image) { return image->transform()->localScale().x; }
    static bool Shown(const engine::Component* c) { return c->gameObject()->activeSelf(); }
};

TEST_F(BattleBanners, TheLayeredBossBarOpensOnlyInAConstellationStageAndIgnoresHpUntilItHasOpened) {
    // The normal stage is the counter-example: the same boss event must leave the bar hidden
    // there, and the pass ends at the continue.
    for (StageType type : {StageType::Normal, StageType::StarChallenge}) {
        const bool constellation = type == StageType::StarChallenge;
        SCOPED_TRACE(constellation ? "constellation" : "normal");
        Fresh();
        UIBattleBossMultipleHp* bar = nullptr;
        BattleLogicController* d = Battle(type, [&] { bar = BossBar(2); });
        ASSERT_NE(d, nullptr);
        EXPECT_FALSE(bar->gameObject()->activeSelf());
        Unit* boss = Member(d, 1);
        UnitAttribCPN* stats = boss->stats();
        // The benched member plays the boss, so no enemy has to be spawned. Raising the event is
        // what opens the bar.
        d->bossSpawnEvent.Invoke(AsBoss(boss));
        EXPECT_EQ(bar->gameObject()->activeSelf(), constellation);
        if (!constellation) continue;
        const int maxHp = stats->CurAttrib().hpMax;
        EXPECT_EQ(bar->m_MaxHp, maxHp);
        EXPECT_EQ(bar->m_BossNameText->text(), stats->getCharInfo()->DisplayName());
        // Half a second in: the bottom bar half full, the top one not begun.
        GameSeconds(0.5f);
        // Bars fill one after the other at a second each, so 0.5 s gives a width of 0.5. The
        // tolerance leaves room for whole frames.
        EXPECT_NEAR(ScaleX(bar->m_BossHpArray[0].Get()), 0.5f, 0.03f);
        EXPECT_FALSE(Shown(bar->m_BossHpArray[1].Get()));
        // SetCurHpDec takes hundredths of an HP, hence the factor 100. Were this change heeded
        // now, a quarter of the HP over two bars would leave the bottom one at half width and hide
        // the top one.
        stats->SetCurHpDec(maxHp / 4 * 100);  // ignored while opening
        // This makes 1.5 s in all: the bottom bar is full and the top one is growing, so m_Init is
        // still false. The further second below takes it to 2.5 s, past the two seconds that two
        // bars need.
        GameSeconds(1.0f);
        EXPECT_FLOAT_EQ(ScaleX(bar->m_BossHpArray[0].Get()), 1);
        EXPECT_TRUE(Shown(bar->m_BossHpArray[1].Get()));
        EXPECT_FALSE(bar->m_Init);
        GameSeconds(1.0f);
        ASSERT_TRUE(bar->m_Init);
        EXPECT_FLOAT_EQ(ScaleX(bar->m_BossHpArray[1].Get()), 1);
        // The pictures by bar index, the index held inside the array.
        EXPECT_EQ(bar->m_BossHpArray[0]->sprite(), bar->m_BossHpSprite[0].Get());
        // Bar 1 has no picture of its own in a list of one, so it gets picture 0 again.
        EXPECT_EQ(bar->m_BossHpArray[1]->sprite(), bar->m_BossHpSprite[0].Get());
    }
}

TEST_F(BattleBanners, TheBossBarsDrainTopFirstAndHpAboveTheMaximumReadsTheLastBar) {
    UIBattleBossMultipleHp* bar = nullptr;
    BattleLogicController* d = Battle(StageType::StarChallenge, [&] { bar = BossBar(2); });
    ASSERT_NE(d, nullptr);
    Unit* boss = Member(d, 1);
    UnitAttribCPN* stats = boss->stats();
    d->bossSpawnEvent.Invoke(AsBoss(boss));
    // Two bars take two seconds to open and HP changes are ignored until then, so the rows below
    // must wait for m_Init.
    GameSeconds(2.5f);
    ASSERT_TRUE(bar->m_Init);
    // With two bars, one bar's worth is half the maximum HP, which is the unit of the hp column.
    const float half = bar->m_HpPerbar;
    struct Row {
        const char* what;
        float hp;            // in halves of the maximum
        bool topShown;
        float bottom, top;   // horizontal scales (top only when shown)
    };
    // At 1.5 bars' worth the bottom bar is full and 0.5 is left for the top one. At exactly 1.0
    // the top bar is hidden rather than shown empty, while the bottom bar stays shown even at 0. A
    // value of 2.5 points past the last bar and must read as the last bar full.
    const Row rows[] = {
        {"above the maximum", 2.5f, true, 1, 1},  // a buff raised it past two bars' worth
        {"three quarters", 1.5f, true, 1, 0.5f},
        {"exactly half", 1.0f, false, 1, 0},
        {"a quarter", 0.5f, false, 0.5f, 0},
        {"none", 0, false, 0, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // The HP is cut to a whole number before it becomes hundredths, so the widths can be
        // slightly off the row's figures, which the 0.01 tolerance absorbs.
        stats->SetCurHpDec(static_cast<int>(r.hp * half) * 100);
        engine::Image* bottom = bar->m_BossHpArray[0].Get();
        engine::Image* top = bar->m_BossHpArray[1].Get();
        EXPECT_TRUE(Shown(bottom));
        EXPECT_EQ(Shown(top), r.topShown);
        EXPECT_NEAR(ScaleX(bottom), r.bottom, 0.01f);
        // The width of a hidden top bar is left unchecked, because only its being hidden matters.
        if (r.topShown) EXPECT_NEAR(ScaleX(top), r.top, 0.01f);
    }
}

TEST_F(BattleBanners, ABossWithoutHpOpensNoBarAndAnEmptyPictureListGivesNone) {
    UIBattleBossMultipleHp* bar = nullptr;
    BattleLogicController* d = Battle(StageType::StarChallenge, [&] { bar = BossBar(1); });
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(bar->m_BossHpSprite.empty());
    // With no pictures there is nothing to hold the index to, so both a plain index and a negative
    // one must give null instead of reading the list.
    EXPECT_EQ(bar->GetBossHpSprite(0), nullptr);
    EXPECT_EQ(bar->GetBossHpSprite(-3), nullptr);
    // A boss whose attributes give it no HP.
    Unit* unit = Member(d, 1);
    UnitAttribCPN* stats = unit->stats();
    // Works on a copy with only hpMax changed, then puts it back as the unit's current attributes.
    UnitAttrib zero = stats->CurAttrib();
    zero.hpMax = 0;
    stats->curAttrib = zero;
    // Makes sure the forced value is what CurAttrib returns. If it were recalculated here, the
    // boss would have HP and the test would prove nothing.
    ASSERT_EQ(stats->CurAttrib().hpMax, 0);
    d->bossSpawnEvent.Invoke(AsBoss(unit));
    EXPECT_FALSE(bar->gameObject()->activeSelf());
    // Twice the second that a single bar needs to open, so an opening that had wrongly begun would
    // be finished by now.
    GameSeconds(2);
    EXPECT_FALSE(bar->m_Init);
    // A boss that opens no bar must not leave the bar listening to its HP either.
    EXPECT_FALSE(stats->hpMpChangedEvent.Contains({bar, &UIBattleBossMultipleHp::SetBossHp}));
    // Marks the forced attributes as outdated once the last check that needs them is done.
    stats->setCurAttribOutdate();
}

TEST_F(BattleBanners, TheClockShowsOnlyInTimedStagesAndWritesSecondsAndHundredths) {
    struct Stage_ {
        StageType type;
        bool clock;
    };
    for (const Stage_ s : {Stage_{StageType::Normal, false}, Stage_{StageType::FriendChallenge, true},
                           Stage_{StageType::DefenseChallenge, true}, Stage_{StageType::WorldBossChallenge, true},
                           Stage_{StageType::StarChallenge, false}}) {
        SCOPED_TRACE(static_cast<int>(s.type));
        Fresh();
        UIBattleTimer* timer = nullptr;
        BattleLogicController* d = Battle(s.type, [&] {
            engine::GameObject* root = Rect("Timer");
            timer = root->AddComponent<UIBattleTimer>();
            // The clock has a group of its own below the root, while the wave texts hang from the
            // root itself. Hiding the group therefore leaves the wave counter visible.
            engine::GameObject* group = Rect("Clock", root);
            timer->m_TimerGroup = group->transform();
            timer->m_SecondLeft = Text("Seconds", group);
            timer->m_MiliSecondLeft = Text("Hundredths", group);
            timer->m_WaveCur = Text("Wave", root);
            timer->m_WaveMax = Text("Waves", root);
        }, "DriverBattleBare");
        ASSERT_NE(d, nullptr);
        Frames(1);
        EXPECT_EQ(timer->m_TimerGroup->gameObject()->activeSelf(), s.clock);
        // Without a clock the component itself is disabled too, yet the wave event raised below
        // must still reach it.
        EXPECT_EQ(timer->enabled(), s.clock);
        // The wave counter follows the root spawner whether the clock shows or not.
        ASSERT_NE(d->m_EnemySpawnerRoot.Get(), nullptr);
        d->m_EnemySpawnerRoot->waveNumberChanged.Invoke(2, 5);
        EXPECT_EQ(timer->m_WaveCur->text(), "2");
        EXPECT_EQ(timer->m_WaveMax->text(), "5");
        if (!s.clock) continue;
        // With the clock running, the frame after each assignment would take some time off
        // m_TimeLimitSecond, and the texts would not match the row.
        engine::Time::SetTimeScale(0);  // the driver's clock stands
        struct Row {
            float t;
            const char* seconds;
            const char* hundredths;
        };
        // Hundredths are cut, not rounded: 12.345 gives :34. They are padded to two digits (7.07
        // gives :07) while the seconds are not, and a negative time reads as zero.
        for (const Row& r : {Row{12.345f, "12", ":34"}, Row{7.07f, "7", ":07"}, Row{0, "0", ":00"},
                             Row{-3.5f, "0", ":00"}}) {
            SCOPED_TRACE(r.t);
            d->m_TimeLimitSecond = r.t;
            Frames(1);
            EXPECT_EQ(timer->m_SecondLeft->text(), r.seconds);
            EXPECT_EQ(timer->m_MiliSecondLeft->text(), r.hundredths);
        }
        // Time must run again before the next pass starts its battle.
        engine::Time::SetTimeScale(1);
    }
}

TEST_F(BattleBanners, TheBossWarningEndsOncePerBossAfterItsAnimationAndThenHides) {
    for (bool sfx : {true, false}) {
        SCOPED_TRACE(sfx);
        Fresh();
        UIBossWarning* warning = nullptr;
        BattleLogicController* d = Battle(StageType::Normal, [&] {
            engine::GameObject* go = Rect("BossWarning");
            // Kept inactive while it is put together, so the warning first wakes with its audio
            // source, animation and clip already in place.
            go->SetActive(false);
            go->AddComponent<engine::AudioSource>();
            auto* animation = go->AddComponent<engine::Animation>();
            animation->m_PlayAutomatically = false;
            // The clip's length of one second sets all the waiting times below.
            animation->AddClip(Clip("BossWarningClip", 1.0f), "BossWarning");
            warning = go->AddComponent<UIBossWarning>();
            go->SetActive(true);
        });
        ASSERT_NE(d, nullptr);
        // Changed after the warning was built, so the warning has to read the setting when a boss
        // appears, not once at the start.
        GameConfigManager::I()->EnableSFX->Value(sfx);
        EXPECT_FALSE(warning->gameObject()->activeSelf());
        int ends = 0;
        // Held in a variable so that the very same handler can be removed at the end of the pass.
        engine::Event<>::Handler count = [&] { ++ends; };
        d->battleBossWarningEndEvent.Add(count);
        d->bossSpawnEvent.Invoke(AsBoss(Member(d, 1)));
        EXPECT_TRUE(warning->gameObject()->activeSelf());
        EXPECT_EQ(warning->m_AudioSource->enabled(), sfx);
        GameSeconds(0.5f);
        // The second boss comes at 0.5 s and restarts the one-second animation, moving its end
        // from 1.0 s to 1.5 s. The checks then fall at 0.9 s, 1.2 s and 1.7 s.
        d->bossSpawnEvent.Invoke(AsBoss(Member(d, 1)));  // a second boss while it plays
        GameSeconds(0.4f);
        EXPECT_EQ(ends, 0);
        // The driver's flag follows the end of the warning, not the boss event itself.
        EXPECT_FALSE(d->isBossSpawn);
        GameSeconds(0.3f);  // the restarted animation still runs
        EXPECT_EQ(ends, 0);
        GameSeconds(0.5f);
        // Both bosses waited for the one restarted animation, so its end reports twice, once for
        // each of them.
        EXPECT_EQ(ends, 2);
        EXPECT_TRUE(d->isBossSpawn);
        EXPECT_FALSE(warning->gameObject()->activeSelf());
        // The handler refers to the local counter, which is gone after this pass, so it must not
        // stay in the event.
        d->battleBossWarningEndEvent.Remove(count);
    }
}

TEST_F(BattleBanners, AHitLeavingTheControlledUnitUnderHalfItsHpReplaysTheFlash) {
    UILowHPWarning* flash = nullptr;
    EnableProbe* probe = nullptr;
    BattleLogicController* d = Battle(StageType::Normal, [&] {
        engine::GameObject* go = Rect("LowHp");
        // Sits on the same object as the flash, so each re-activation of that object adds one to
        // the count.
        probe = go->AddComponent<EnableProbe>();
        flash = go->AddComponent<UILowHPWarning>();
    });
    ASSERT_NE(d, nullptr);
    UnitAttribCPN* stats = d->m_ControlUnit->stats();
    const int maxHp = stats->CurAttrib().hpMax;
    struct Row {
        int hp;
        bool flashes;
    };
    // At half (rounded up) nothing; one HP less flashes.
    for (const Row& r : {Row{maxHp, false}, Row{(maxHp + 1) / 2, false}, Row{(maxHp + 1) / 2 - 1, true}, Row{1, true}}) {
        SCOPED_TRACE(r.hp);
        stats->SetCurHpDec(r.hp * 100);
        // Read after the HP change, so that only what the hit event causes is counted. Low HP
        // alone is not the trigger under test.
        const int before = probe->enables;
        d->playerBeingHitEvent.Invoke();
        EXPECT_EQ(probe->enables, before + (r.flashes ? 1 : 0));
        // A replay switches the object off and on again, so it must end up active, just as after a
        // hit that does not flash.
        EXPECT_TRUE(flash->gameObject()->activeSelf());
    }
}

TEST_F(BattleBanners, TheStartCountdownShowsThreeTwoOneASecondEachThenStartsWithItsSound) {
    for (bool sound : {true, false}) {
        SCOPED_TRACE(sound);
        Fresh();
        BattleLogicController* d = Battle(StageType::Normal);
        ASSERT_NE(d, nullptr);
        // The setting is static and outlives the test, so it is put back at the end of each pass.
        // Use only EXPECT checks in between, since a failing ASSERT would return before the
        // restore.
        const bool saved = GameConfig::EnableSoundEffect;
        GameConfig::EnableSoundEffect = sound;
        engine::GameObject* go = engine::GameObject::Create("Countdown");
        auto* widget = go->AddComponent<engine::GUITexture>();
        auto* animation = go->AddComponent<engine::Animation>();
        animation->m_PlayAutomatically = false;
        // Both clips last 0.8 s, less than the one-second step, and each check falls 0.1 s into a
        // step, while that step's clip is still running.
        animation->AddClip(Clip("CountDownClip", 0.8f), "countDownSec");
        animation->AddClip(Clip("BattleStartClip", 0.8f), "battleStart");
        auto* source = go->AddComponent<engine::AudioSource>();
        auto* start = go->AddComponent<BattleStart>();
        std::vector<engine::Texture2D*> pictures;
        // The picture order is one, two, three, start, so the countdown shows indices 2, 1, 0 and
        // then 3.
        for (int i = 0; i < 4; ++i) {
            auto tex = std::make_unique<engine::Texture2D>(i + 1, 1);
            tex->SetName("Count" + std::to_string(i));
            pictures.push_back(tex.get());
            start->textureList.emplace_back(tex.get());
            // The store takes ownership last, because the unique pointer is empty after the move.
            // The raw pointers gathered above still point to the same textures.
            engine::AssetStore::Adopt(std::move(tex));
        }
        engine::AudioClip* clip = d->m_ClickSound.Get() ? d->m_ClickSound.Get() : d->m_BattleStartSound.Get();
        // Drops the sounds recorded so far, so that only those of the countdown are counted.
        engine::AudioRecorder::Clear();
        start->playAnim(source, clip);
        struct Row {
            float after;       // game seconds since the start
            int picture;
            const char* state;
        };
        float elapsed = 0;
        for (const Row& r : {Row{0.1f, 2, "countDownSec"}, Row{1.1f, 1, "countDownSec"}, Row{2.1f, 0, "countDownSec"},
                             Row{3.1f, 3, "battleStart"}}) {
            SCOPED_TRACE(r.after);
            // The rows give times since the start, so only the difference is waited: 0.1 s, then
            // one second each.
            GameSeconds(r.after - elapsed);
            elapsed = r.after;
            EXPECT_EQ(widget->m_Texture.Get(), pictures[static_cast<size_t>(r.picture)]);
            EXPECT_TRUE(animation->IsPlaying(r.state));
        }
        int shots = 0;
        // The path /Countdown picks out the sounds of this object, so other battle sounds do not
        // disturb the count.
        for (const engine::AudioRecord& rec : engine::AudioRecorder::records()) shots += rec.oneShot() && rec.source == "/Countdown";
        EXPECT_EQ(shots, sound ? 1 : 0);
        GameConfig::EnableSoundEffect = saved;
    }
}

TEST_F(BattleBanners, EverySubscriptionLeavesWithItsSubscriber) {
    UIBattleBossMultipleHp* bar = nullptr;
    UIBattleTimer* timer = nullptr;
    UIBossWarning* warning = nullptr;
    UILowHPWarning* flash = nullptr;
    BattleLogicController* d = Battle(StageType::StarChallenge, [&] {
        bar = BossBar(2);
        // The timer, warning and flash get no texts or clips here, because only their
        // subscriptions are of interest.
        timer = Rect("Timer")->AddComponent<UIBattleTimer>();
        warning = Rect("Warning")->AddComponent<UIBossWarning>();
        flash = Rect("LowHp")->AddComponent<UILowHPWarning>();
    }, "DriverBattleBare");
    ASSERT_NE(d, nullptr);
    Unit* unit = d->m_ControlUnit.Get();
    auto* stats = dynamic_cast<CharAttribCPN*>(unit->stats());
    Unit* boss = Member(d, 1);
    // The bar starts to listen to the boss's HP only on this event. Without it the HP check after
    // the destruction would hold for no reason.
    d->bossSpawnEvent.Invoke(AsBoss(boss));
    EnemySpawner* spawner = d->m_EnemySpawnerRoot.Get();
    ASSERT_NE(spawner, nullptr);
    UIUnitSkillPanel* panel = Panel();
    SkillNamePanel* banner = Banner();
    // These subscriptions are confirmed first, so that finding them absent later shows that they
    // were removed and not that they never existed.
    ASSERT_TRUE(d->bossSpawnEvent.Contains({bar, &UIBattleBossMultipleHp::InitBossHp}));
    ASSERT_TRUE(boss->stats()->hpMpChangedEvent.Contains({bar, &UIBattleBossMultipleHp::SetBossHp}));
    ASSERT_TRUE(spawner->waveNumberChanged.Contains({timer, &UIBattleTimer::SetWaveNumber}));
    ASSERT_TRUE(stats->skillUsedEvent.Contains({panel, &UIUnitSkillPanel::OnPlayerSkillUsed}));
    ASSERT_TRUE(stats->skillUsedEvent.Contains({banner, &SkillNamePanel::OnPlayerSkillUsed}));
    for (engine::Component* c : std::initializer_list<engine::Component*>{bar, timer, warning, flash})
        engine::Object::Destroy(c->gameObject());
    // The skill panel and the name banner go with the HUD object.
    engine::Object::Destroy(engine::GameObject::Find("/HUD"));
    // Destruction takes effect at the end of a frame, so the subscriptions are looked up only
    // after one has passed.
    Frames(1);
    // From here on the widget pointers serve only as keys for the lookup, since their objects are
    // destroyed.
    EXPECT_FALSE(d->bossSpawnEvent.Contains({bar, &UIBattleBossMultipleHp::InitBossHp}));
    EXPECT_FALSE(d->bossSpawnEvent.Contains({warning, &UIBossWarning::OnBossAppear}));
    EXPECT_FALSE(boss->stats()->hpMpChangedEvent.Contains({bar, &UIBattleBossMultipleHp::SetBossHp}));
    EXPECT_FALSE(spawner->waveNumberChanged.Contains({timer, &UIBattleTimer::SetWaveNumber}));
    EXPECT_FALSE(d->battleStartEvent.Contains({timer, &UIBattleTimer::onBattleStart}));
    EXPECT_FALSE(d->playerBeingHitEvent.Contains({flash, &UILowHPWarning::OnPlayerHurt}));
    EXPECT_FALSE(d->controlUnitChangedEvent.Contains({panel, &UIUnitSkillPanel::OnControlUnitChanged}));
    EXPECT_FALSE(d->controlUnitChangedEvent.Contains({banner, &SkillNamePanel::OnControlUnitChanged}));
    EXPECT_FALSE(stats->skillUsedEvent.Contains({panel, &UIUnitSkillPanel::OnPlayerSkillUsed}));
    EXPECT_FALSE(stats->hpMpChangedEvent.Contains({panel, &UIUnitSkillPanel::OnUnitHPMPChanged}));
    EXPECT_FALSE(unit->transformEvent.Contains({panel, &UIUnitSkillPanel::OnUnitTransform}));
    EXPECT_FALSE(stats->skillUsedEvent.Contains({banner, &SkillNamePanel::OnPlayerSkillUsed}));
    // The battle goes on without them.
    stats->SetCurHpDec(100);
    d->playerBeingHitEvent.Invoke();
    spawner->waveNumberChanged.Invoke(1, 1);
    Frames(2);
}

}  // namespace
}  // namespace campaign_test
