// Input belongs to one Application: the next one starts with nothing held,
// and callbacks driven by input may destroy, disable or quit under it.

#include <string>

#include "engine/core/app/Application.h"
#include "engine/core/object/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/InputDriver.h"
#include "tests/engine/input/InputFixture.h"

using engine::Application;
using engine::Input;
using engine::InputDriver;
using engine::KeyCode;

namespace {

TEST(InputLifetime, TheNextApplicationStartsWithNothingHeld) {
    {
        Application first;
        InputDriver::PressKey(KeyCode::Space);
        InputDriver::BeginTouch(1, {1, 1});
        InputDriver::PressKey(KeyCode::W);  // still queued when it ends
        Application::StepFrame(0.1);
        ASSERT_TRUE(Input::GetKey(KeyCode::Space));
    }
    Application second;
    Application::StepFrame(0.1);
    EXPECT_FALSE(Input::anyKey());
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(InputDriver::pendingCount(), 0u);
    EXPECT_TRUE(InputDriver::BeginTouch(1, {1, 1}));  // finger 1 is not down here
}

// What a component does when it reads a key going down.
enum class Reaction { DestroySelf, DestroyObjectNow, Disable, Quit, QuitAndRead };

class KeyReactor : public engine::Component {
public:
    Reaction reaction = Reaction::DestroySelf;
    int* reads = nullptr;
    void OnFrame() override {
        if (!Input::GetKeyDown(KeyCode::Space)) return;
        ++*reads;
        switch (reaction) {
            case Reaction::DestroySelf: Destroy(this); break;
            case Reaction::DestroyObjectNow: DestroyImmediate(gameObject()); break;
            case Reaction::Disable: SetEnabled(false); break;
            case Reaction::Quit: Application::Quit(); break;
            case Reaction::QuitAndRead:
                Application::Quit();
                (void)Input::GetAxis("Horizontal");
                break;
        }
        // Reading after the reaction is safe: the state is the module's, not the component's.
        (void)Input::GetKey(KeyCode::Space);
        (void)Input::touches();
    }
    void OnAppQuit() override { (void)Input::GetButton("Submit"); }
    void OnDestroyed() override { (void)Input::GetKeyDown(KeyCode::Space); }
};

class InputReaction : public inputtest::InputTest, public ::testing::WithParamInterface<Reaction> {};

TEST_P(InputReaction, ACallbackDrivenByInputMayTearDownAroundIt) {
    int reads = 0;
    for (int i = 0; i < 2; ++i) {
        auto* r = engine::GameObject::Create("Reactor" + std::to_string(i))->AddComponent<KeyReactor>();
        r->reaction = GetParam();
        r->reads = &reads;
    }
    InputDriver::PressKey(KeyCode::Space);
    InputDriver::ReleaseKey(KeyCode::Space);
    InputDriver::PressKey(KeyCode::Space);
    Step();
    const bool quit = GetParam() == Reaction::Quit || GetParam() == Reaction::QuitAndRead;
    EXPECT_EQ(reads, 2);
    EXPECT_EQ(Application::hasQuit(), quit);
    Step();
    Step();
    // Only what survived and is enabled reads the second press.
    EXPECT_EQ(reads, 2);
    EXPECT_EQ(Errors(), 0);
}

INSTANTIATE_TEST_SUITE_P(Reactions, InputReaction,
                         ::testing::Values(Reaction::DestroySelf, Reaction::DestroyObjectNow, Reaction::Disable,
                                           Reaction::Quit, Reaction::QuitAndRead));

}  // namespace
