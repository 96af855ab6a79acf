/*
 * Checks the lifetime of singleton components that are created on first request. The plain kind
 * goes with its scene and is made afresh on the next request; the persistent kind survives scene
 * loads. The fixture installs a scene source that accepts every name, so a load and one frame step
 * are enough to replace the scene. Instance and destroyed flag are static, so the last test also
 * checks that neither leaks from one application into the next.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/app/Application.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/scene/ISceneSource.h"
#include "engine/core/object/Ref.h"
#include "engine/core/scene/SceneBuilder.h"
#include "engine/core/scene/SceneManager.h"
#include "foundation/util/PeristentSingleton.h"
#include "foundation/util/Singleton.h"

namespace singletontest {

class Board : public Singleton<Board> {
public:
    int score = 0;  // state that must stay with the registered instance
};

class Keeper : public PeristentSingleton<Keeper> {};

}  // namespace singletontest

namespace {

using singletontest::Board;
using singletontest::Keeper;

// Every scene name builds an empty scene.
class EmptyScenes : public engine::ISceneSource {
public:
    bool Build(const std::string&, engine::SceneBuilder& builder, std::string&) override {
        builder.CreateObject("Ground");
        return true;
    }
};

class SingletonTest : public ::testing::Test {
protected:
    // SetSceneSource returns the source it replaces. The destructor body puts that back before
    // m_Scenes is destroyed, so the manager is not left pointing at a dead member.
    SingletonTest() { m_Previous = engine::SceneManager::SetSceneSource(&m_Scenes); }
    ~SingletonTest() override { engine::SceneManager::SetSceneSource(m_Previous); }
    void NextScene() {
        engine::SceneManager::LoadScene("Next");
        engine::Application::StepFrame(0.02);
    }

    engine::Application m_App;
    EmptyScenes m_Scenes;
    engine::ISceneSource* m_Previous = nullptr;
};

TEST_F(SingletonTest, PlainSingletonIsMadeOnDemandAndGoesWithItsScene) {
    Board* board = Board::I();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->gameObject()->GetName(), "Board");  // class name without its namespace
    board->score = 7;
    EXPECT_EQ(Board::I(), board);
    NextScene();
    EXPECT_TRUE(Board::IsDestroy());
    EXPECT_EQ(engine::GameObject::Find("Board"), nullptr);
    EXPECT_EQ(Board::I()->score, 0);  // a fresh instance
    EXPECT_FALSE(Board::IsDestroy());
}

TEST_F(SingletonTest, DuplicateDestroysItsOwnObjectOnly) {
    Board* board = Board::I();
    board->score = 3;
    engine::GameObject* other = engine::GameObject::Create("Other");
    // The raw pointer cannot tell that its object is gone; the Ref tests false once the object is
    // destroyed.
    engine::Ref<engine::GameObject> otherRef(other);
    other->AddComponent<Board>();
    EXPECT_FALSE(otherRef);  // destroyed during its creation step
    engine::Application::StepFrame(0.02);
    EXPECT_EQ(Board::I(), board);
    EXPECT_EQ(board->score, 3);
    EXPECT_FALSE(Board::IsDestroy());  // a duplicate's destruction changes nothing
}

TEST_F(SingletonTest, PersistentSingletonSurvivesSceneLoads) {
    Keeper* keeper = Keeper::I();
    NextScene();
    NextScene();
    EXPECT_EQ(Keeper::I(), keeper);
    EXPECT_FALSE(Keeper::IsDestroy());
    EXPECT_EQ(engine::GameObject::Find("Keeper"), keeper->gameObject());
}

TEST(SingletonResetTest, EachApplicationStartsWithoutInstanceOrFlag) {
    {
        engine::Application first;
        Board::I()->score = 9;
        // Leaves the destroyed flag set when the first application ends, which the second must not
        // inherit.
        engine::Object::Destroy(Board::I()->gameObject());
        engine::Application::StepFrame(0.02);
        ASSERT_TRUE(Board::IsDestroy());
        // Leaves a live persistent object behind, the kind that scene loads do not remove.
        Keeper::I();
    }
    engine::Application second;
    EXPECT_FALSE(Board::IsDestroy());
    EXPECT_EQ(engine::GameObject::Find("Keeper"), nullptr);
    EXPECT_EQ(Board::I()->score, 0);
}

}  // namespace
