#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/events/Event.h"

namespace {

// Each listener writes its tag into a shared journal, so tests see call order.
struct Listener {
    std::vector<std::string>* journal = nullptr;  // where calls are written
    std::string tag;                               // this listener's name in the journal
    void OnEvent(int v) { journal->push_back(tag + std::to_string(v)); }
    void OnOther(int v) { journal->push_back(tag + "other" + std::to_string(v)); }
};

using IntEvent = engine::Event<int>;
using IntHandler = IntEvent::Handler;

TEST(Event, AddAddFirstAndRemoveKeepOrder) {
    std::vector<std::string> journal;
    Listener a{&journal, "a"}, b{&journal, "b"}, c{&journal, "c"};
    IntEvent ev;
    ev.Add({&a, &Listener::OnEvent});
    ev.Add({&b, &Listener::OnEvent});
    ev.AddFirst({&c, &Listener::OnEvent});
    ev.Add(IntHandler());  // empty delegates are not added
    EXPECT_EQ(ev.Count(), 3u);
    ev.Invoke(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"c1", "a1", "b1"}));

    journal.clear();
    EXPECT_TRUE(ev.Remove({&a, &Listener::OnEvent}));
    EXPECT_FALSE(ev.Remove({&a, &Listener::OnEvent}));     // gone already
    EXPECT_FALSE(ev.Remove({&b, &Listener::OnOther}));     // other method
    ev.Invoke(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"c2", "b2"}));
}

TEST(Event, RemoveTakesTheLastEqualEntry) {
    std::vector<std::string> journal;
    Listener a{&journal, "a"}, b{&journal, "b"};
    IntEvent ev;
    ev.Add({&a, &Listener::OnEvent});
    ev.Add({&b, &Listener::OnEvent});
    ev.Add({&a, &Listener::OnEvent});
    ev.Add({&b, &Listener::OnOther});
    ASSERT_TRUE(ev.Remove({&a, &Listener::OnEvent}));
    ev.Invoke(0);
    // The first "a" stays in front; the later duplicate is the one removed.
    EXPECT_EQ(journal, (std::vector<std::string>{"a0", "b0", "bother0"}));
}

TEST(Event, HandlersChangingTheListDuringInvokeSeeASnapshot) {
    std::vector<std::string> journal;
    Listener late{&journal, "late"}, doomed{&journal, "doomed"};
    IntEvent ev;
    IntHandler selfRemover;
    selfRemover = IntHandler([&](int v) {
        journal.push_back("self" + std::to_string(v));
        ev.Remove(selfRemover);
        ev.Remove({&doomed, &Listener::OnEvent});
        ev.Add({&late, &Listener::OnEvent});
    });
    ev.Add(selfRemover);
    ev.Add({&doomed, &Listener::OnEvent});

    ev.Invoke(1);
    // The snapshot runs in full: the removed listener still ran, the new one did not.
    EXPECT_EQ(journal, (std::vector<std::string>{"self1", "doomed1"}));
    journal.clear();
    ev.Invoke(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"late2"}));
}

TEST(Event, ClearingInsideAHandlerIsSafe) {
    int calls = 0;
    IntEvent ev;
    ev.Add(IntHandler([&](int) { ++calls; ev.Clear(); }));
    ev.Add(IntHandler([&](int) { ++calls; }));
    ev.Invoke(0);
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(ev.Empty());
}

TEST(Event, TakeAndInvokeEmptiesBeforeRunning) {
    std::vector<std::string> journal;
    IntEvent ev;
    IntHandler resubscriber;
    resubscriber = IntHandler([&](int v) {
        journal.push_back("r" + std::to_string(v) + ":" + std::to_string(ev.Count()));
        ev.Add(resubscriber);  // waits for the next time
    });
    ev.Add(resubscriber);
    ev.Add(IntHandler([&](int v) { journal.push_back("once" + std::to_string(v)); }));

    ev.TakeAndInvoke(1);
    // The list was empty while the first handler ran.
    EXPECT_EQ(journal, (std::vector<std::string>{"r1:0", "once1"}));
    EXPECT_EQ(ev.Count(), 1u);
    journal.clear();
    ev.TakeAndInvoke(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"r2:0"}));
}

TEST(Event, ExceptionStopsTheInvokeButKeepsTheList) {
    int after = 0;
    IntEvent ev;
    ev.Add(IntHandler([](int) { throw std::runtime_error("handler failed"); }));
    ev.Add(IntHandler([&](int) { ++after; }));
    EXPECT_THROW(ev.Invoke(0), std::runtime_error);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(ev.Count(), 2u);
}

TEST(Event, EveryHandlerSeesTheSameArguments) {
    engine::Event<std::string> ev;
    std::vector<std::string> seen;
    // A handler that takes its argument by value must not empty it for the next.
    ev.Add(engine::Delegate<void(std::string)>([&](std::string s) { seen.push_back(std::move(s)); }));
    ev.Add(engine::Delegate<void(std::string)>([&](std::string s) { seen.push_back(std::move(s)); }));
    ev.Invoke(std::string("payload"));
    EXPECT_EQ(seen, (std::vector<std::string>{"payload", "payload"}));
}

TEST(Event, OperatorsAddAndRemove) {
    std::vector<std::string> journal;
    Listener a{&journal, "a"};
    IntEvent ev;
    ev += IntHandler(&a, &Listener::OnEvent);
    EXPECT_TRUE(ev.Contains({&a, &Listener::OnEvent}));
    ev -= IntHandler(&a, &Listener::OnEvent);
    EXPECT_FALSE(ev);
}

}  // namespace
