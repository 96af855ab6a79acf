#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/core/events/Delegate.h"
#include "foundation/events/EventManagerHandlerSet.h"

namespace {

using Callback = engine::Delegate<void(int)>;

// Handlers record their name and the argument into a shared log.
struct Listener {
    std::string name;
    std::string* log;
    void On(int v) { *log += name + std::to_string(v) + " "; }
};

class HandlerSetTest : public ::testing::Test {
protected:
    Callback Of(Listener& l) { return Callback(&l, &Listener::On); }
    std::string Fire(int v = 1) {
        m_Log.clear();
        m_Set.Trigger(v);
        return m_Log;
    }

    std::string m_Log;
    Listener a{"A", &m_Log}, b{"B", &m_Log}, c{"C", &m_Log}, d{"D", &m_Log}, e{"E", &m_Log};
    EventManagerHandlerSet<Callback> m_Set;
};

TEST_F(HandlerSetTest, RegistrationOrderAndReuseOfFreedPlaces) {
    m_Set.Add(Of(a));
    m_Set.Add(Of(b));
    m_Set.Add(Of(c));
    EXPECT_EQ(Fire(), "A1 B1 C1 ");
    m_Set.Remove(Of(b));          // made afresh: equal by object and method
    m_Set.Add(Of(d));
    EXPECT_EQ(Fire(), "A1 D1 C1 ");
    m_Set.Remove(Of(a));
    m_Set.Remove(Of(c));
    m_Set.Add(Of(e));             // last freed (C's place) first
    m_Set.Add(Of(b));
    EXPECT_EQ(Fire(2), "B2 D2 E2 ");
}

TEST_F(HandlerSetTest, EmptiedSetFillsFromTheFront) {
    m_Set.Add(Of(a));
    m_Set.Add(Of(b));
    m_Set.Remove(Of(a));
    m_Set.Remove(Of(b));
    EXPECT_EQ(m_Set.Count(), 0u);
    EXPECT_EQ(Fire(), "");
    m_Set.Add(Of(c));
    m_Set.Add(Of(d));
    EXPECT_EQ(Fire(), "C1 D1 ");
}

TEST_F(HandlerSetTest, DuplicatesAndUnknownRemovalsChangeNothing) {
    m_Set.Add(Of(a));
    m_Set.Add(Of(a));
    EXPECT_EQ(m_Set.Count(), 1u);
    EXPECT_EQ(Fire(), "A1 ");
    m_Set.Remove(Of(b));
    EXPECT_EQ(Fire(), "A1 ");
    m_Set.Remove(Of(a));
    EXPECT_EQ(Fire(), "");
}

// A handler that changes the set it is called from.
struct Changer {
    EventManagerHandlerSet<Callback>* set;
    Callback target;
    bool add;
    std::string* log;
    void On(int) {
        *log += "X ";
        if (add) {
            set->Add(target);
        } else {
            set->Remove(target);
        }
    }
};

TEST_F(HandlerSetTest, HandlerMayAddOrRemoveDuringTrigger) {
    Changer adder{&m_Set, Of(c), true, &m_Log};
    m_Set.Add(Of(a));
    m_Set.Add(Callback(&adder, &Changer::On));
    m_Set.Add(Of(b));
    EXPECT_EQ(Fire(), "A1 X B1 ");            // C joins for the next trigger
    EXPECT_EQ(m_Set.Count(), 4u);
    m_Set.Remove(Callback(&adder, &Changer::On));
    EXPECT_EQ(Fire(), "A1 B1 C1 ");

    Changer remover{&m_Set, Of(b), false, &m_Log};
    m_Set.Add(Callback(&remover, &Changer::On));  // takes the adder's freed place, before B
    EXPECT_EQ(Fire(), "A1 X C1 ");            // B, removed before its turn, is not called
    EXPECT_FALSE(m_Set.Contains(Of(b)));
    // Removing itself and re-adding in a freed place does not re-run it.
    Changer self{&m_Set, Callback(), false, &m_Log};
    self.target = Callback(&self, &Changer::On);
    m_Set.Add(self.target);
    EXPECT_EQ(Fire(), "A1 X X C1 ");
    EXPECT_FALSE(m_Set.Contains(self.target));
}

struct Thrower {
    void On(int) { throw std::runtime_error("handler failed"); }
};

TEST_F(HandlerSetTest, ErrorEndsTheTriggerAndReachesTheCaller) {
    Thrower t;
    m_Set.Add(Of(a));
    m_Set.Add(Callback(&t, &Thrower::On));
    m_Set.Add(Of(b));
    m_Log.clear();
    EXPECT_THROW(m_Set.Trigger(1), std::runtime_error);
    EXPECT_EQ(m_Log, "A1 ");
}

}  // namespace
