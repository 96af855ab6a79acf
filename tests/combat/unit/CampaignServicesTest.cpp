// The battle services units reach: drop-table draws, the driver and camera
// lookups, and the sound-effects setting silencing units.
#include "UnitFixture.h"

#include <filesystem>
#include <memory>

#include <unistd.h>

#include "campaign/battle/BattleCameraController.h"
#include "campaign/battle/BattleLogicControllerBase.h"
#include "campaign/battle/ChestInfo.h"
#include "campaign/config/GameConfigManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioRecorder.h"
#include "engine/content/assets/AssetStore.h"
#include "engine/io/Folders.h"
#include "engine/io/Preferences.h"

namespace unittest {
namespace {

TEST_F(UnitFixture, ADropTableDrawsByWeightWithTheFailWeightLast) {
    auto* table = Template("Drops")->AddComponent<ChestInfo>();
    table->chestItemList.resize(2);
    table->chestItemList[0].probability = 3;
    table->chestItemList[0].skilllevel = 10;
    table->chestItemList[1].probability = 1;
    table->chestItemList[1].skilllevel = 20;
    table->failProbability = 2;
    // Over many draws each outcome appears about in proportion to its weight.
    int counts[3] = {0, 0, 0};
    for (int i = 0; i < 6000; ++i) {
        const ChestInfo::ChestItem* item = table->randomChestItem();
        counts[!item ? 2 : (item->skilllevel == 10 ? 0 : 1)]++;
    }
    EXPECT_NEAR(counts[0], 3000, 200);
    EXPECT_NEAR(counts[1], 1000, 150);
    EXPECT_NEAR(counts[2], 2000, 200);
    // No positive weight: nothing.
    table->chestItemList.clear();
    table->failProbability = 0;
    EXPECT_EQ(table->randomChestItem(), nullptr);
}

TEST_F(UnitFixture, TheDriverAndTheCameraRigAreFoundWhereTheBattleSceneKeepsThem) {
    EXPECT_EQ(BattleLogicControllerBase::findInstance(), nullptr);
    EXPECT_EQ(BattleCameraController::findInstance(), nullptr);
    auto* driver = engine::GameObject::Create("BattleLogicController")->AddComponent<BattleLogicControllerBase>();
    EXPECT_EQ(BattleLogicControllerBase::findInstance(), driver);
    engine::GameObject* rig = engine::GameObject::Create("Rig");
    auto* camera = rig->AddComponent<BattleCameraController>();
    engine::GameObject* cam = engine::GameObject::Create("Camera", rig->transform());
    cam->SetTag("MainCamera");
    EXPECT_EQ(BattleCameraController::findInstance(), camera);
    camera->m_MaxZoomSetting.m_CameraPosition = {0, 4, -10};
    Steps(1);  // the rig takes the tagged object as its camera
    camera->CameraZoomLevel(1.5f);
    EXPECT_EQ(cam->transform()->localPosition(), camera->m_MaxZoomSetting.m_CameraPosition);  // clamped to 1
    camera->SetCameraZoomCurve(nullptr, 0);
    EXPECT_TRUE(camera->m_IsCameraReturning);  // no curve: back to the player's level
}

TEST_F(UnitFixture, WithSoundEffectsOffUnitsPlayNoSound) {
    // The setting is a stored preference: keep it in a folder of this test.
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("bd_unit_prefs_" + std::to_string(::getpid()));
    std::filesystem::create_directories(data);
    engine::Folders::SetPersistentDataPath(data);
    Unit* u = MakeUnit({});
    Steps(2);
    auto clip = std::make_unique<engine::AudioClip>();
    clip->SetName("Bang");
    engine::AudioClip* bang = clip.get();
    engine::AssetStore::Adopt(std::move(clip));
    SkillEvent shot = Event(0, SkillEventEnum::SOUND_ONESHOT);
    shot.sound = bang;
    SkillInfo* skill = MakeSkill("Loud", {shot});
    GameConfigManager::I()->EnableSFX->Value(false);
    engine::AudioRecorder::Clear();
    u->executeSkillEvent(skill, 1, 0, 0);
    EXPECT_TRUE(engine::AudioRecorder::records().empty());
    GameConfigManager::I()->EnableSFX->Value(true);
    u->executeSkillEvent(skill, 1, 0, 0);
    EXPECT_EQ(engine::AudioRecorder::records().size(), 1u);
    engine::Preferences::DeleteAll();
    Steps(1);
    std::filesystem::remove_all(data);
}

}  // namespace
}  // namespace unittest
