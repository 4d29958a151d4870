/*
 * Checks that a closure bound to an object and a method calls that very object, through copies,
 * virtual overrides and base classes alike. The targets count their calls, and Derived adds 10
 * where Base adds 1, so the count tells which override ran.
 */
#include <Closure.h>

#include <gtest/gtest.h>

#include <type_traits>

namespace {

struct Base {
    virtual ~Base() = default;
    virtual void Hit() { hits += 1; }
    int hits = 0;
};

struct Derived : Base {
    void Hit() override { hits += 10; }
};

struct Second {
    int calls = 0;
    void Call() { ++calls; }
};

struct Both : Second, Base {};  // a method of the second base needs this-adjustment

TEST(BoundHandlerTest, IsUnsetByDefaultAndACopyCallsTheSameObject) {
    static_assert(std::is_trivially_copyable_v<TClosure<>>);
    TClosure<> handler;
    EXPECT_FALSE(handler);

    Second target;
    handler = TClosure<>::Bind<&Second::Call>(&target);
    const TClosure<> copy = handler;
    handler();
    copy();
    EXPECT_TRUE(copy);
    EXPECT_EQ(target.calls, 2);
}

TEST(BoundHandlerTest, CallsVirtualAndBaseClassMethodsAsCxxWould) {
    Derived derived;
    TClosure<>::Bind<&Base::Hit>(&derived)();
    EXPECT_EQ(derived.hits, 10);

    Both both;
    // The two bases cannot share an address, so one of these calls needs an adjusted pointer.
    TClosure<>::Bind<&Base::Hit>(&both)();
    TClosure<>::Bind<&Second::Call>(&both)();
    EXPECT_EQ(both.hits, 1);
    EXPECT_EQ(both.calls, 1);
}

}  // namespace
