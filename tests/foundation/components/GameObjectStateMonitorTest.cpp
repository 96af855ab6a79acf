/*
 * Records the events a monitor raises as its object is switched on, switched off and destroyed,
 * and compares them as an ordered list. MakeMonitor attaches listeners that append a word to
 * m_Heard, so the tests act on the object and then read that vector. One test also checks which
 * listeners are left after destruction, and another the reflected field names.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/app/Application.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/reflect/Reflection.h"
#include "foundation/components/GameObjectStateMonitor.h"

namespace {

class GameObjectStateMonitorTest : public ::testing::Test {
protected:
    // A monitor on an inactive object with a run-time listener on each event.
    Zestrun::GameObjectStateMonitor* MakeMonitor() {
        // The object is made inactive before the monitor is added, so the listeners are in place
        // before the first activation and that activation is heard.
        engine::GameObject* go = engine::GameObject::Create("Watched");
        go->SetActive(false);
        auto* m = go->AddComponent<Zestrun::GameObjectStateMonitor>();
        m->activeEvent.AddListener([this] { m_Heard.push_back("active"); });
        m->inactiveEvent.AddListener([this] { m_Heard.push_back("inactive"); });
        m->destroyEvent.AddListener([this] { m_Heard.push_back("destroy"); });
        return m;
    }

    engine::Application m_App;
    std::vector<std::string> m_Heard;  // events heard, in order
};

// Switching the component and switching its object raise the same pair of events. Destroying an
// active object raises "inactive" first and then "destroy", which gives the last two entries.
TEST_F(GameObjectStateMonitorTest, RaisesOnEnableDisableAndDestroy) {
    Zestrun::GameObjectStateMonitor* m = MakeMonitor();
    engine::GameObject* go = m->gameObject();
    go->SetActive(true);
    m->SetEnabled(false);
    m->SetEnabled(true);
    go->SetActive(false);
    go->SetActive(true);
    engine::Object::Destroy(go);
    // Destroy needs a frame to be carried through, so the list is compared after this step.
    engine::Application::StepFrame(0.02);
    EXPECT_EQ(m_Heard, (std::vector<std::string>{"active", "inactive", "active", "inactive", "active", "inactive",
                                                 "destroy"}));
}

TEST_F(GameObjectStateMonitorTest, DestroyIsRaisedOnceAndDropsOnlyItsRuntimeListeners) {
    Zestrun::GameObjectStateMonitor* m = MakeMonitor();
    m->gameObject()->SetActive(true);
    // Immediate destruction is used without a frame step, because the counts below are read
    // through m, which must still be valid memory.
    engine::Object::DestroyImmediate(m->gameObject());
    EXPECT_EQ(m_Heard, (std::vector<std::string>{"active", "inactive", "destroy"}));
    // The memory of a destroyed object stays valid until the frame ends.
    EXPECT_EQ(m->destroyEvent.RuntimeListenerCount(), 0u);
    // The other two events keep the one listener MakeMonitor gave them; only destroyEvent drops
    // its own.
    EXPECT_EQ(m->activeEvent.RuntimeListenerCount(), 1u);
    EXPECT_EQ(m->inactiveEvent.RuntimeListenerCount(), 1u);
}

TEST_F(GameObjectStateMonitorTest, AnInactiveMonitorOnlyReportsItsDestruction) {
    Zestrun::GameObjectStateMonitor* m = MakeMonitor();
    m->gameObject()->SetActive(true);
    m->gameObject()->SetActive(false);
    // Forgets the "active" and "inactive" raised by the setup. The monitor is already off, so its
    // destruction must not add a second "inactive".
    m_Heard.clear();
    engine::Object::Destroy(m->gameObject());
    engine::Application::StepFrame(0.02);
    EXPECT_EQ(m_Heard, (std::vector<std::string>{"destroy"}));
}

TEST_F(GameObjectStateMonitorTest, TheEventsAreReflectedInOrderForContent) {
    const engine::Type* t = engine::Reflection::FindType("Zestrun::GameObjectStateMonitor");
    ASSERT_NE(t, nullptr);
    std::vector<std::string> names;
    for (const engine::Field& f : t->Fields()) names.push_back(f.Name());
    // Comparing whole vectors fixes names, order and count, so renaming, moving or adding a
    // reflected field fails here.
    EXPECT_EQ(names, (std::vector<std::string>{"activeEvent", "inactiveEvent", "destroyEvent"}));
}

}  // namespace
