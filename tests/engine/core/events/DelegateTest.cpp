/*
 * Exercises a delegate that holds a method bound to an object, a free function, a lambda or
 * nothing, and checks how such delegates compare, call, copy and test for emptiness. The call
 * targets change a total by differing amounts, so the total tells which function ran. Bound
 * methods write into the Counter they are called on, while the free functions share one global
 * total that outlives a test and has to be reset before it is read.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/events/Delegate.h"

namespace {

using IntHandler = engine::Delegate<void(int)>;

struct Counter {
    int total = 0;        // sum of values received through OnValue
    int constCalls = 0;   // calls of the const method (mutable through pointer)
    void OnValue(int v) { total += v; }
    void OnOther(int v) { total -= v; }
    // The cast is well defined only while the Counter itself is not declared const, as holds for
    // the objects in these tests; writing to a truly const one would be undefined behaviour.
    void Peek(int) const { ++const_cast<Counter*>(this)->constCalls; }
    virtual void Virtual(int v) { total += 100 * v; }
    virtual ~Counter() = default;
};

struct DerivedCounter : Counter {
    // The factor differs from the base's 100, so a call with 2 gives 2000 through the override and
    // 200 if dispatch stopped at the base.
    void Virtual(int v) override { total += 1000 * v; }
};

// A second base, so a derived object's address differs from one base's.
struct Padding {
    long long pad[3] = {};  // shifts the next base within the object
    virtual ~Padding() = default;
};
// Padding has to come first: its data then precedes the Counter part, which puts that part at a
// different address from the whole object.
struct Shifted : Padding, Counter {};

int g_FreeTotal = 0;  // what the free functions received
void FreeAdd(int v) { g_FreeTotal += v; }
void FreeSub(int v) { g_FreeTotal -= v; }

TEST(Delegate, EqualityFollowsMethodAndObject) {
    Counter a, b;
    DerivedCounter d;
    auto lambda = [](int) {};
    IntHandler lambdaDelegate(lambda);
    IntHandler lambdaCopy = lambdaDelegate;

    struct Case {
        const char* what;
        IntHandler left, right;
        bool equal;
    };
    // The vector copies its entries out of the initializer list, so the delegates compared below
    // are copies themselves and equality has to survive copying.
    const std::vector<Case> cases = {
        {"same method, same object", {&a, &Counter::OnValue}, {&a, &Counter::OnValue}, true},
        {"same method, other object", {&a, &Counter::OnValue}, {&b, &Counter::OnValue}, false},
        {"other method, same object", {&a, &Counter::OnValue}, {&a, &Counter::OnOther}, false},
        {"const method, same object", {&a, &Counter::Peek}, {&a, &Counter::Peek}, true},
        {"virtual method, same object", {&d, &Counter::Virtual}, {&d, &Counter::Virtual}, true},
        {"base pointer and derived pointer", {&d, &Counter::OnValue},
         {static_cast<Counter*>(&d), &Counter::OnValue}, true},
        {"same free function", IntHandler(&FreeAdd), IntHandler(&FreeAdd), true},
        {"other free function", IntHandler(&FreeAdd), IntHandler(&FreeSub), false},
        {"free function and method", IntHandler(&FreeAdd), {&a, &Counter::OnValue}, false},
        {"lambda and its copy", lambdaDelegate, lambdaCopy, true},
        {"two delegates from one lambda", IntHandler(lambda), IntHandler(lambda), false},
        {"lambda and method", lambdaDelegate, {&a, &Counter::OnValue}, false},
        {"empty and empty", IntHandler(), IntHandler(nullptr), true},
        {"empty and free function", IntHandler(), IntHandler(&FreeAdd), false},
        {"null function pointer is empty", IntHandler(static_cast<void (*)(int)>(nullptr)), IntHandler(), true},
        {"null object is empty", {static_cast<Counter*>(nullptr), &Counter::OnValue}, IntHandler(), true},
        {"empty std::function is empty", IntHandler(std::function<void(int)>()), IntHandler(), true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.left == c.right, c.equal) << c.what;
        EXPECT_EQ(c.right == c.left, c.equal) << c.what << " (swapped)";
    }
}

TEST(Delegate, BaseSubobjectAtAnotherAddressStillCompares) {
    Shifted s;
    Counter* asCounter = &s;
    // Both sides are cast to void* because comparing the typed pointers would first convert &s to
    // Counter* and find them equal. If the addresses did match, the rest would prove nothing,
    // hence ASSERT.
    ASSERT_NE(static_cast<void*>(asCounter), static_cast<void*>(&s));
    IntHandler viaDerived(&s, &Counter::OnValue);
    IntHandler viaBase(asCounter, &Counter::OnValue);
    EXPECT_TRUE(viaDerived == viaBase);
    viaDerived(4);
    EXPECT_EQ(s.total, 4);  // called on the right subobject
}

TEST(Delegate, CallsWhatItHolds) {
    Counter a;
    DerivedCounter d;
    g_FreeTotal = 0;
    IntHandler(&a, &Counter::OnValue)(5);
    IntHandler(&a, &Counter::Peek)(1);
    IntHandler(&d, &Counter::Virtual)(2);  // virtual dispatch to the override
    // Braces are needed here: with parentheses the line would parse as the declaration of a
    // reference named FreeAdd initialised with 7.
    IntHandler{&FreeAdd}(7);
    int seen = 0;
    IntHandler([&seen](int v) { seen = v; })(9);
    EXPECT_EQ(a.total, 5);
    EXPECT_EQ(a.constCalls, 1);
    EXPECT_EQ(d.total, 2000);
    EXPECT_EQ(g_FreeTotal, 7);
    EXPECT_EQ(seen, 9);
}

TEST(Delegate, ReturnsResultsAndPassesReferences) {
    engine::Delegate<int(int, int)> add([](int x, int y) { return x + y; });
    EXPECT_EQ(add(2, 3), 5);

    engine::Delegate<void(std::string&)> append([](std::string& s) { s += "!"; });
    std::string text = "hi";
    // The string must arrive by reference; a copy made on the way would leave text as "hi".
    append(text);
    EXPECT_EQ(text, "hi!");
}

TEST(Delegate, CopiesOfALambdaShareItsState) {
    // The count lives in the closure, so a delegate copy with a closure of its own would return 1
    // at its first call instead of 2.
    engine::Delegate<int()> counter([n = 0]() mutable { return ++n; });
    engine::Delegate<int()> copy = counter;
    EXPECT_EQ(counter(), 1);
    EXPECT_EQ(copy(), 2);  // one closure behind both
    EXPECT_TRUE(counter == copy);
}

TEST(Delegate, EmptyDelegateTestsFalseAndThrowsWhenCalled) {
    IntHandler empty;
    EXPECT_FALSE(empty);
    EXPECT_TRUE(empty == nullptr);
    EXPECT_THROW(empty(1), std::bad_function_call);
    Counter a;
    EXPECT_TRUE(IntHandler(&a, &Counter::OnValue));
}

}  // namespace
