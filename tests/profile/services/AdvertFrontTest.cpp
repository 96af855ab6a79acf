// The advert front: one per run, its wrapper on its own object. The plain
// wrapper shows nothing and never rewards; a wrapper placed on the front's
// object answers instead.

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/app/Application.h"
#include "engine/core/object/GameObject.h"
#include "profile/services/advert/MobManager.h"

namespace profile_test {

// A wrapper whose video is ready at one place and earns its reward at once.
class ScriptedMob : public MobBase {
    BD_REFLECT_OBJECT(ScriptedMob)
public:
    ShowPlace readyAt = ShowPlace::StageVideoRevive;  // the one place with a video
    std::vector<ShowPlace> fullScreen;                // full-screen requests, in order

    void showFullScreenAd(ShowPlace place) override { fullScreen.push_back(place); }
    bool canShowVideoAd(ShowPlace place) override { return place == readyAt; }
    void showVideoAd(ShowPlace place, RewardCallback onReward, DisplayUpdateCallback) override {
        if (canShowVideoAd(place) && onReward) onReward();
    }
};

}  // namespace profile_test

BD_REGISTER_TYPE(profile_test::ScriptedMob)
void profile_test::ScriptedMob::Reflect(engine::TypeBuilder<ScriptedMob>& type) { type.Base<MobBase>(); }

namespace profile_test {
namespace {

const MobBase::ShowPlace kPlaces[] = {
    MobBase::ShowPlace::PauseGame,  MobBase::ShowPlace::StagePage,         MobBase::ShowPlace::MainPage,
    MobBase::ShowPlace::WinStage,   MobBase::ShowPlace::MainPageVideoFreeGift, MobBase::ShowPlace::StageVideoRevive,
    MobBase::ShowPlace::NewRobotVideo,
};

TEST(AdvertFrontTest, IsMadeOnFirstUseWithAPlainWrapperThatShowsNothing) {
    engine::Application app;
    MobManager* front = MobManager::Instance();
    ASSERT_NE(front, nullptr);
    EXPECT_EQ(front->gameObject()->GetName(), "MobManager");
    EXPECT_EQ(MobManager::Instance(), front);
    MobBase* mob = front->Mob();
    ASSERT_NE(mob, nullptr);
    EXPECT_EQ(mob->gameObject(), front->gameObject());
    EXPECT_EQ(front->Mob(), mob);  // the same wrapper each time
    int rewards = 0, updates = 0;
    for (MobBase::ShowPlace place : kPlaces) {
        SCOPED_TRACE(static_cast<int>(place));
        EXPECT_FALSE(mob->canShowVideoAd(place));
        mob->showVideoAd(place, [&] { ++rewards; }, [&] { ++updates; });
        mob->showFullScreenAd(place);
    }
    EXPECT_EQ(rewards, 0);  // no video, so no reward
    EXPECT_EQ(updates, 0);
}

TEST(AdvertFrontTest, AWrapperPlacedOnTheFrontsObjectIsTheOneUsed) {
    engine::Application app;
    engine::GameObject* placed = engine::GameObject::Create("MobManager");
    auto* scripted = placed->AddComponent<ScriptedMob>();
    auto* front = placed->AddComponent<MobManager>();
    ASSERT_EQ(MobManager::Instance(), front);
    const size_t components = placed->ComponentCount();
    MobBase* mob = MobManager::Instance()->Mob();
    EXPECT_EQ(mob, scripted);
    EXPECT_EQ(placed->ComponentCount(), components);  // no plain wrapper added beside it
    int rewards = 0;
    mob->showVideoAd(MobBase::ShowPlace::StageVideoRevive, [&] { ++rewards; });
    mob->showVideoAd(MobBase::ShowPlace::MainPage, [&] { ++rewards; });
    mob->showFullScreenAd(MobBase::ShowPlace::WinStage);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(scripted->fullScreen, std::vector<MobBase::ShowPlace>{MobBase::ShowPlace::WinStage});
}

}  // namespace
}  // namespace profile_test
