/*
 * Exercises engine::Notify, and the notice that SetParent raises, against a component that
 * implements three handler interfaces and logs the calls it gets. A test builds objects, clears
 * the shared Calls() log, raises a notice and compares the log in order, with entries such as
 * "L:OnZoneEntered". The cases cover receivers that are disabled, inactive, throwing, or added,
 * disabled and destroyed while the notice is still being delivered. RecordOnly() narrows the same
 * shared log, so the tests that set it empty it again before they end.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "tests/engine/core/EngineTestSupport.h"
#include "engine/core/events/IParentChangedHandler.h"
#include "engine/core/events/IPointerClickHandler.h"
#include "engine/core/events/IZoneEnteredHandler.h"
#include "engine/core/app/Log.h"
#include "engine/core/events/Notify.h"

using namespace enginetest;
using engine::GameObject;
using Strings = std::vector<std::string>;

namespace engine {
class Collider {};  // stand-in for the physics collider in these tests
class PointerEventData {};
}  // namespace engine

namespace {

// One class takes part in all three kinds of notice, so a test can raise different kinds on the
// same object and compare who hears them.
class Listener : public Recorder,
                 public engine::IZoneEnteredHandler,
                 public engine::IPointerClickHandler,
                 public engine::IParentChangedHandler {
public:
    bool throwOnZone = false;  // OnZoneEntered throws
    void OnZoneEntered(engine::Collider&) override {
        // Recorded before the throw, so a failing receiver still appears in Calls().
        Record("OnZoneEntered");
        if (throwOnZone) throw std::runtime_error("zone handler broke");
    }
    void OnPointerClick(engine::PointerEventData&) override { Record("OnPointerClick"); }
    void OnParentChanged() override { Record("OnParentChanged"); }
};

class NotifyTest : public EngineTest {
protected:
    Listener* Make(const std::string& name, engine::Transform* parent = nullptr) {
        GameObject* go = GameObject::Create(name, parent);
        auto* l = go->AddComponent<Listener>();
        // Drops what creating the object and adding the component recorded. The log is shared, so
        // a later Make also wipes the entries of earlier objects.
        Calls().clear();
        return l;
    }
    engine::Collider collider;
    engine::PointerEventData pointer;
};

TEST_F(NotifyTest, ContactsReachDisabledComponentsPointerEventsDoNot) {
    Listener* l = Make("L");
    l->SetEnabled(false);
    // Disabling is itself a recorded event, so the log is emptied again before the notices.
    Calls().clear();
    engine::Notify<engine::IZoneEnteredHandler>(l->gameObject(),
                                                [&](engine::IZoneEnteredHandler& h) { h.OnZoneEntered(collider); });
    engine::Notify<engine::IPointerClickHandler>(l->gameObject(),
                                                 [&](engine::IPointerClickHandler& h) { h.OnPointerClick(pointer); });
    // The component is disabled but its object is active: the zone contact is delivered and the
    // click is not, which leaves one entry.
    EXPECT_EQ(Calls(), (Strings{"L:OnZoneEntered"}));
    // Enabled again, so that the inactive object is the one reason left for the silence checked
    // below.
    l->SetEnabled(true);
    l->gameObject()->SetActive(false);
    Calls().clear();
    engine::Notify<engine::IZoneEnteredHandler>(l->gameObject(),
                                                [&](engine::IZoneEnteredHandler& h) { h.OnZoneEntered(collider); });
    EXPECT_TRUE(Calls().empty()) << "an inactive object hears nothing";
}

TEST_F(NotifyTest, AFailingReceiverIsLoggedAndTheOthersStillHear) {
    engine::LogCapture log;
    Listener* a = Make("Both");
    a->throwOnZone = true;
    GameObject* go = a->gameObject();
    auto* b = go->AddComponent<Listener>();
    // Both listeners sit on one object and would share the label "Both"; the id turns the second
    // label into "Both.2".
    b->id = "2";
    Calls().clear();
    // The exception has to stay inside Notify: if it escaped, the second listener would be skipped
    // and the test itself would fail.
    engine::Notify<engine::IZoneEnteredHandler>(go, [&](engine::IZoneEnteredHandler& h) { h.OnZoneEntered(collider); });
    EXPECT_EQ(Calls(), (Strings{"Both:OnZoneEntered", "Both.2:OnZoneEntered"}));
    // The error carries the object's path as well as the exception's text. One entry is expected
    // for both searches, because the second listener does not throw.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "/Both"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "zone handler broke"), 1);
}

TEST_F(NotifyTest, ReparentingTellsTheWholeSubtree) {
    Listener* top = Make("Top");
    Listener* below = Make("Below", top->transform());
    (void)below;
    Listener* other = Make("Other");
    Calls().clear();
    // The moved object hears first, then its child. Other is a Listener too, but as the new parent
    // it has not moved and must stay silent.
    top->transform()->SetParent(other->transform());
    EXPECT_EQ(Calls(), (Strings{"Top:OnParentChanged", "Below:OnParentChanged"}));
    Calls().clear();
    top->transform()->SetParent(other->transform());
    EXPECT_TRUE(Calls().empty()) << "the same parent again changes nothing";
}

TEST_F(NotifyTest, AReceiverThatDestroysItselfDoesNotHideTheNextOne) {
    struct Case {
        const char* callback;                               // what each receiver records
        std::function<void(GameObject*)> raise;  // raises the notification on the object
    };
    // The first entry raises its notice through SetParent, the other two through Notify, so a
    // receiver's self-destruction is tried on both routes.
    const Case cases[] = {
        {"OnParentChanged",
         [](GameObject* go) { go->transform()->SetParent(GameObject::Create("Other")->transform()); }},
        {"OnZoneEntered",
         [this](GameObject* go) {
             engine::Notify<engine::IZoneEnteredHandler>(
                 go, [&](engine::IZoneEnteredHandler& h) { h.OnZoneEntered(collider); });
         }},
        {"OnPointerClick",
         [this](GameObject* go) {
             engine::Notify<engine::IPointerClickHandler>(
                 go, [&](engine::IPointerClickHandler& h) { h.OnPointerClick(pointer); });
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.callback);
        GameObject* go = GameObject::Create("N");
        Listener* first = go->AddComponent<Listener>();
        first->id = "1";
        const std::string callback = c.callback;
        first->hook = [callback](Recorder& r, const std::string& name) {
            // Destroying the first receiver during the walk can take it out of the component list
            // and shift "2" into its place. A walk that simply went on to the next index would
            // then miss "2", which is why the log must show 1, 2 and 3.
            if (name == callback) engine::Object::DestroyImmediate(&r);
        };
        go->AddComponent<Listener>()->id = "2";
        go->AddComponent<Listener>()->id = "3";
        // Keeps the callbacks caused by the destruction, such as OnDestroyed, out of the
        // comparison.
        RecordOnly() = {callback};
        Calls().clear();
        c.raise(go);
        EXPECT_EQ(Calls(), (Strings{"N.1:" + callback, "N.2:" + callback, "N.3:" + callback}));
        RecordOnly().clear();
        // Removes the object, so that the next case starts with a fresh "N".
        engine::Object::DestroyImmediate(go);
    }
}

// A receiver class first seen after the lookups of the classes before it.
class LateListener : public Listener {};

TEST_F(NotifyTest, EachNoticeReadsTheListAsItStandsWhateverWasLookedUpBefore) {
    auto click = [this](GameObject* go) {
        engine::Notify<engine::IPointerClickHandler>(go, [&](engine::IPointerClickHandler& h) { h.OnPointerClick(pointer); });
    };
    RecordOnly() = {"OnPointerClick"};
    Listener* first = Make("N");
    first->id = "1";
    GameObject* go = first->gameObject();
    // A component without the click interface, so the lookup also meets a class that has to be
    // passed over.
    go->AddComponent<Recorder>()->id = "plain";
    click(go);
    EXPECT_EQ(Calls(), (Strings{"N.1:OnPointerClick"}));

    // Added after the lookups: a receiver of a class not seen yet, one of a known class.
    go->AddComponent<LateListener>()->id = "2";
    // Listener has been looked up by the first click and LateListener has not; both must be found
    // by the second click, in the order they were added.
    go->AddComponent<Listener>()->id = "3";
    Calls().clear();
    click(go);
    EXPECT_EQ(Calls(), (Strings{"N.1:OnPointerClick", "N.2:OnPointerClick", "N.3:OnPointerClick"}));

    // From inside the notice: one added hears in the same walk, one disabled or destroyed does not.
    auto* two = go->GetComponents<LateListener>().front();
    Listener* three = nullptr;
    // The search goes by id because GetComponents<Listener> also returns the LateListener, which
    // derives from Listener.
    for (Listener* l : go->GetComponents<Listener>())
        if (l->id == "3") three = l;
    first->hook = [&](Recorder&, const std::string& name) {
        if (name != "OnPointerClick") return;
        first->hook = nullptr;
        two->SetEnabled(false);
        engine::Object::DestroyImmediate(three);
        // Added at the end of the list while the walk is still at "1", so the walk reaches it: the
        // log shows "1" and "4", with "2" disabled and "3" destroyed in between.
        go->AddComponent<LateListener>()->id = "4";
    };
    Calls().clear();
    click(go);
    EXPECT_EQ(Calls(), (Strings{"N.1:OnPointerClick", "N.4:OnPointerClick"}));

    // From inside OnEnabled and OnDisabled: receivers added there hear the next notice.
    GameObject* other = GameObject::Create("M");
    // Switched off first, so that the watcher's hook is in place before OnEnabled is raised for
    // the first time.
    other->SetActive(false);
    auto* watcher = other->AddComponent<Recorder>();
    watcher->hook = [&](Recorder& r, const std::string& name) {
        if (name == "OnEnabled") r.gameObject()->AddComponent<LateListener>()->id = "on";
        if (name == "OnDisabled") r.gameObject()->AddComponent<Listener>()->id = "off";
    };
    other->SetActive(true);
    Calls().clear();
    click(other);
    EXPECT_EQ(Calls(), (Strings{"M.on:OnPointerClick"}));
    // Switching off adds "off" from OnDisabled and switching on adds a second "on" from OnEnabled.
    // With the "on" from before, the list reads on, off, on.
    other->SetActive(false);
    other->SetActive(true);
    Calls().clear();
    click(other);
    EXPECT_EQ(Calls(), (Strings{"M.on:OnPointerClick", "M.off:OnPointerClick", "M.on:OnPointerClick"}));
    RecordOnly().clear();
}

}  // namespace
