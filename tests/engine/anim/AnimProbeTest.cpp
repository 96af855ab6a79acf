// What an animation event may do to the animation that fires it, and a clip
// freed while it plays: each case runs under the sanitizers, so a freed
// state or clip read afterwards fails the run.

#include "tests/engine/anim/AnimTestSupport.h"

using namespace engine;
using namespace animtest;

namespace {

using Strings = std::vector<std::string>;

class AnimProbeTest : public AnimTest {
protected:
    // A once clip: Hit at 0.1, Boom at 0.2, Hit at 0.3; all passed in one step.
    Animation* Make(const std::string& group = "") {
        Animation* a = MakeAnimation(
            {MakeClip("Clip", 1, WrapMode::Once, {Event(0.1f, "Hit"), Event(0.2f, "Boom"), Event(0.3f, "Hit")}, group),
             MakeClip("Other", 1, WrapMode::Loop, {Event(0.15f, "Hit")})});
        a->Play("Clip");
        return a;
    }
};

TEST(AnimEventProbeTest, AnEventThatEndsItsAnimationEndsTheStep) {
    struct Case {
        const char* name;
        std::function<void(Listener&)> boom;
        Strings calls;
    };
    const Case cases[] = {
        {"destroys the object", [](Listener& l) { Object::DestroyImmediate(l.gameObject()); },
         {"Hit()@0.40", "Boom()@0.40"}},
        {"destroys it at the end of the frame", [](Listener& l) { Object::Destroy(l.gameObject()); },
         {"Hit()@0.40", "Boom()@0.40"}},
        {"disables the animation", [](Listener& l) { l.gameObject()->GetComponent<Animation>()->SetEnabled(false); },
         {"Hit()@0.40", "Boom()@0.40"}},
        {"deactivates the object", [](Listener& l) { l.gameObject()->SetActive(false); },
         {"Hit()@0.40", "Boom()@0.40"}},
        {"quits", [](Listener&) { Application::Quit(); }, {"Hit()@0.40", "Boom()@0.40"}},
        {"removes the playing clip", [](Listener& l) { l.gameObject()->GetComponent<Animation>()->RemoveClip("Clip"); },
         {"Hit()@0.40", "Boom()@0.40", "Hit()@0.40"}},
        {"plays another clip", [](Listener& l) { l.gameObject()->GetComponent<Animation>()->Play("Other"); },
         {"Hit()@0.40", "Boom()@0.40", "Hit()@0.40", "Hit()@0.40"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Calls().clear();
        Application app;
        app.AddModule<AnimationModule>();
        Time::SetMaximumDeltaTime(10);
        Listener* l = nullptr;
        Animation* a = MakeAnimated({MakeClip("Clip", 1, WrapMode::Once,
                                              {Event(0.1f, "Hit"), Event(0.2f, "Boom"), Event(0.3f, "Hit")}),
                                     MakeClip("Other", 1, WrapMode::Loop, {Event(0.15f, "Hit")})},
                                    l);
        a->Play("Clip");
        l->onBoom = c.boom;
        Application::StepFrame(0.4);
        Application::StepFrame(0.1);
        EXPECT_EQ(Calls(), c.calls);
    }
}

TEST_F(AnimProbeTest, AClipFreedWhilePlayingStopsItsState) {
    Animation* a = Make("bundle");
    Step(0.05);
    ASSERT_TRUE(a->IsPlaying("Clip"));
    AssetStore::UnloadGroup("bundle");
    Step(0.1);
    EXPECT_FALSE(a->IsPlaying("Clip"));
    EXPECT_EQ(a->GetState("Clip")->clip(), nullptr);
    EXPECT_FALSE(a->Play("Clip"));
    EXPECT_TRUE(Calls().empty());
}

TEST_F(AnimProbeTest, AnEventThatFreesItsOwnClipEndsThatClipsEvents) {
    Animation* a = Make("bundle");
    listener->onBoom = [](Listener&) { AssetStore::UnloadGroup("bundle"); };
    Step(0.4);
    EXPECT_EQ(Calls(), (Strings{"Hit()@0.40", "Boom()@0.40"}));
    EXPECT_FALSE(a->isPlaying());
}

TEST_F(AnimProbeTest, AnAnimatorDestroyedByItsEventStopsThere) {
    auto graph = std::make_unique<AnimatorController>();
    AnimatorState s{"Hit", MakeClip("HitClip", 1, WrapMode::Once, {Event(0.1f, "Boom"), Event(0.2f, "Hit")}), 1, "", {}};
    graph->m_States = {s};
    ASSERT_TRUE(graph->Settle());
    GameObject* go = GameObject::Create("Unit");
    auto* l = go->AddComponent<Listener>();
    go->AddComponent<Animator>()->SetController(graph.get());
    l->onBoom = [](Listener& self) { Object::DestroyImmediate(self.gameObject()); };
    Step(0.3);
    Step(0.3);
    EXPECT_EQ(Calls(), (Strings{"Boom()@0.30"}));
}

}  // namespace
