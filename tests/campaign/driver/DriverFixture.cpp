/*
 * Builds a complete engine run for each battle test and takes it down again. SetUp makes a
 * temporary save folder and calls Restart, which creates the application and loader, hooks the
 * fixture scenes in front of the content pack, fixes the clock and ends by building the profile.
 * Tests then fill that profile through the helpers for characters, party and stage, and
 * StartBattle loads a scene and steps frames until the driver leaves its opening states. The
 * helpers share m_Inv, so they must be called again after Restart or Fresh, which replace the
 * profile and the character pointers.
 */
#include "tests/campaign/driver/DriverFixture.h"

#include <cstdlib>
#include <unistd.h>

#include "assets/campaign/DynLoadedAnimation.h"
#include "combat/stats/UnitAttribCPN.h"
#include "engine/content/Instantiate.h"
#include "engine/content/ProjectSettings.h"
#include "engine/content/Resources.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/scene/SceneManager.h"
#include "engine/core/time/Clock.h"
#include "engine/core/time/DateTime.h"
#include "engine/core/time/Time.h"
#include "engine/io/CredentialStore.h"
#include "engine/io/Folders.h"
#include "foundation/config/GameConfig.h"
#include "profile/defs/CharHelperInfoRes.h"
#include "profile/defs/InvItemInfo.h"
#include "profile/defs/SupporterInfo.h"
#include "profile/records/PartyGroup.h"
#include "ui/popups/UITransitionManager.h"

namespace campaign_test {

namespace {
const std::filesystem::path kFixtures = std::filesystem::path(BD_SOURCE_DIR) / "tests/campaign/fixtures";
}

bool FixtureScenes::Build(const std::string& sceneName, engine::SceneBuilder& builder, std::string& error) {
    // The name is recorded before the lookup, so a scene that fails to build is listed too.
    loaded.push_back(sceneName);
    const std::filesystem::path file = kFixtures / (sceneName + ".json");
    // A missing fixture file falls through to the content pack. With no loader set this returns
    // false and leaves error untouched.
    if (!std::filesystem::exists(file)) return content && content->Build(sceneName, builder, error);
    try {
        engine::ContentLoader::BuildText(engine::ContentLoader::ReadFile(file.string()), file.string(), builder);
        return true;
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
}

void DriverFixture::SetUp() {
    // mkdtemp overwrites the six X characters in place, which is why the pattern is a mutable
    // string and is copied to m_Data only afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "bd-driver-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    m_Data = pattern;
    GameConfig::Load(std::string(BD_CONTENT_DIR) + "/config/build.json");
    // The zone must be set before Restart, which converts a local time to UTC.
    ASSERT_TRUE(engine::DateTime::SetLocalTimeZone("Asia/Shanghai"));
    Restart();
}

void DriverFixture::TearDown() {
    // m_Scenes holds a plain pointer to the loader, so it is cleared before the loader is freed.
    m_Scenes.content = nullptr;
    m_Loader.reset();
    m_App.reset();
    engine::CredentialStore::Reset();
    *UITransitionManager::m_TransitionParam = nullptr;
    // With an error code, a folder that cannot be removed does not throw out of the teardown.
    std::error_code ec;
    std::filesystem::remove_all(m_Data, ec);
}

void DriverFixture::Restart() {
    m_Loader.reset();
    m_App.reset();
    engine::CredentialStore::Reset();
    m_App = std::make_unique<engine::Application>();
    engine::ProjectSettings::Load(std::string(BD_CONTENT_DIR) + "/config/project.json").Apply();
    m_Loader = std::make_unique<engine::ContentLoader>(BD_CONTENT_DIR);
    m_Loader->Install();
    m_Scenes.content = m_Loader.get();
    m_Scenes.loaded.clear();
    // Set after Install, so the fixture scenes are the source in force whatever Install has set
    // up.
    engine::SceneManager::SetSceneSource(&m_Scenes);
    engine::Folders::SetContentRoot(BD_CONTENT_DIR);
    engine::Folders::SetPersistentDataPath(m_Data);
    GameConfig::OnlineMode = false;
    const engine::DateTime local{2027, 3, 10, 12, 0, 0, engine::DateTimeKind::Local};
    // Ticks are 100 ns units, so dividing by 10000 gives milliseconds. Noon in Shanghai is 04:00
    // UTC, and each run starts from that same instant.
    engine::Clock::SetWallClockMs((local.ToUniversalTime().Ticks() - engine::Clock::UnixEpochTicks) / 10000);
    engine::GameObject* chars = engine::Resources::Load("Combat/Characters");
    ASSERT_NE(chars, nullptr);
    // Only id 3001 is matched; any other character lands in m_Tinker, the last one winning. Both
    // must be found before MakeProfile, which places them in the table.
    for (CharInfo* c : chars->GetComponentsInChildren<CharInfo>(true)) (c->charInfoId == 3001 ? m_Striker : m_Tinker) = c;
    ASSERT_NE(m_Striker, nullptr);
    ASSERT_NE(m_Tinker, nullptr);
    m_Inv = MakeProfile();
}

void DriverFixture::Fresh() {
    m_Inv = nullptr;
    m_Loader.reset();
    m_App.reset();
    std::error_code ec;
    // Only the contents go and the folder stays, as Restart uses the same path. The engine is
    // already down, so no running profile can write here in between.
    for (const auto& entry : std::filesystem::directory_iterator(m_Data, ec)) std::filesystem::remove_all(entry.path(), ec);
    Restart();
}

Inventory* DriverFixture::MakeProfile() {
    engine::GameObject* go = engine::GameObject::Create("Profile");
    // The object stays inactive until its flags and tables are filled in, and is switched on only
    // at the end.
    go->SetActive(false);
    Inventory* inv = go->AddComponent<Inventory>();
    inv->persistentInstance = true;  // kept across scene loads, as in the game
    inv->initLoadGame = true;        // loads the save folder's file when there is one
    inv->charInfoRes = go->AddComponent<CharInfoRes>();
    inv->invItemInfoRes = go->AddComponent<InvItemInfoRes>();
    inv->supporterInfoRes = go->AddComponent<SupporterInfoRes>();
    inv->charHelperInfoRes = go->AddComponent<CharHelperInfoRes>();
    // PlaceChar reads the table through m_Inv, so this has to be set before the calls below, not
    // just by the caller.
    m_Inv = inv;
    PlaceChar(m_Striker);
    PlaceChar(m_Tinker);
    go->SetActive(true);
    Frames(2);
    return inv;
}

std::shared_ptr<CharAttrib> DriverFixture::Own(CharInfo* info, const std::string& uniqueId, int level) {
    std::shared_ptr<CharAttrib> rec = CharAttrib::createCharAttrib(info);
    rec->charUniqueId = uniqueId;
    rec->level = level;
    // The profile and the caller share one record, so a test can still change it after this call.
    // Ids are not checked for duplicates.
    m_Inv->charAttribArray.push_back(rec);
    return rec;
}

void DriverFixture::Party(const std::string& leader, const std::string& one, const std::string& two) {
    auto group = std::make_shared<PartyGroup>();
    // An empty id becomes a default Text, not a Text made from an empty string.
    auto text = [](const std::string& s) { return s.empty() ? engine::Text() : engine::Text(s); };
    group->m_LeaderCharUniqueId = text(leader);
    group->m_MemberOneCharUniqueId = text(one);
    group->m_MemberTwoCharUniqueId = text(two);
    m_Inv->partyGroupArray = {group};
    m_Inv->selectedPartyGroup = 0;
}

CharInfo* DriverFixture::CharCopy(CharInfo* of, int32_t charInfoId) {
    CharInfo* copy = engine::Instantiate(of);
    // StartBattle loads a scene after the copy is made, and the copy has to outlive that load.
    engine::GameObject::DontDestroyOnLoad(copy->gameObject());
    // The id comes before PlaceChar, which derives the slot from it; the source character keeps
    // its own slot.
    copy->charInfoId = charInfoId;
    PlaceChar(copy);
    return copy;
}

CharInfo* DriverFixture::BrokenChar(int32_t charInfoId) {
    CharInfo* copy = CharCopy(m_Striker, charInfoId);
    copy->gameObject()->SetName("Broken" + std::to_string(charInfoId));
    auto* model = copy->gameObject()->AddComponent<DynLoadedAnimation>();
    model->assetPath = std::string("Assets/Resources/Nowhere/Missing.prefab");
    copy->modelPrefabRef = model;
    // The copy would otherwise still carry the second model reference of the character it was made
    // from.
    copy->transformModelPrefabRef = nullptr;
    return copy;
}

void DriverFixture::PlaceChar(CharInfo* info) {
    CharInfoRes* res = m_Inv->charInfoRes.Get();
    // The slot is the distance from firstInfoId: with a first id of 3001, id 3003 goes to slot 2
    // and a table of two grows to three. The id must not be below firstInfoId.
    const size_t index = static_cast<size_t>(info->charInfoId - res->firstInfoId);
    if (res->charInfoArray.size() <= index) res->charInfoArray.resize(index + 1);
    res->charInfoArray[index] = info;
}

StageInfo* DriverFixture::Stage(StageType type, int32_t stageId) {
    engine::GameObject* go = engine::GameObject::Create("Stage" + std::to_string(stageId));
    engine::GameObject::DontDestroyOnLoad(go);
    auto* stage = go->AddComponent<StageInfo>();
    stage->stageType = type;
    stage->stageId = stageId;
    stage->levelName = "DriverBattle";
    // The newest stage replaces the one before, so a test calls this before StartBattle.
    m_Inv->battleStageInfo = stage;
    return stage;
}

BattleLogicController* DriverFixture::StartBattle(const std::string& scene) {
    engine::SceneManager::LoadScene(scene);
    // 300 frames of 0.02 s allow 6 s of stepping. Any state past the two opening ones ends the
    // wait, so callers check for RUNNING themselves; at the bound the result may be null or still
    // starting.
    for (int i = 0; i < 300; ++i) {
        Frames(1);
        BattleLogicController* d = BattleLogicController::findInstance();
        if (d && d->m_GameState != BattleLogicController::BattleState::STARTING &&
            d->m_GameState != BattleLogicController::BattleState::INIT)
            return d;
    }
    return BattleLogicController::findInstance();
}

void DriverFixture::Frames(int n, double dt) {
    for (int i = 0; i < n; ++i) engine::Application::StepFrame(dt);
}

void DriverFixture::GameSeconds(float seconds) {
    const float until = engine::Time::time() + seconds;
    // The end is measured on the game clock, so a slower time scale takes more frames. The frame
    // cap ends the loop when that clock stands still.
    for (int i = 0; i < 100000 && engine::Time::time() < until; ++i) engine::Application::StepFrame(0.02);
}

// Death comes from one huge hit through sufferDamage, not from writing hp directly.
void DriverFixture::Kill(Unit* u) { u->stats()->sufferDamage(nullptr, 100000000); }

}  // namespace campaign_test
