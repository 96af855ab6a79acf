// A bound-event listener that ends the game while the event is being
// invoked: outside a frame the quit frees every object inside the call,
// the event's owner with it. The invoke stops there and reads nothing of
// the freed event (ASan checks it).

#include <gtest/gtest.h>

#include <string>

#include "engine/core/events/BoundEvent.h"
#include "tests/engine/core/EngineTestSupport.h"

using namespace enginetest;

namespace {

// A component raising an event of its own.
class Button : public Recorder {
public:
    engine::BoundEvent<> onPress;  // raised by the test
};

TEST(BoundEventReentry, AListenerThatQuitsOutsideAFrameEndsTheInvoke) {
    Calls().clear();
    RecordOnly().clear();
    {
        engine::Application app;
        auto* button = engine::GameObject::Create("Button")->AddComponent<Button>();
        auto* callee = engine::GameObject::Create("Callee")->AddComponent<Callee>();
        callee->hook = [](Recorder&, const std::string& cb) {
            if (cb == "Ping()") engine::Application::Quit();
        };
        engine::BoundListener l;
        l.target = callee;
        l.method = engine::TypeOf<Callee>()->FindMethod("Ping", engine::ArgKind::None);
        button->onPress.BoundListeners().push_back(l);
        button->onPress.AddListener([] { Calls().push_back("after the quit"); });
        Calls().clear();
        button->onPress.Invoke();
        EXPECT_TRUE(engine::Application::hasQuit());
        EXPECT_EQ(CallsWith("after the quit").size(), 0u);
        EXPECT_EQ(CallsWith("Callee:Ping()").size(), 1u);
    }
    Recorder::ClearAllHooks();
    Calls().clear();
}

}  // namespace
