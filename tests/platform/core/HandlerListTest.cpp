// The one handler list behind a button's click and a game notification: who
// runs in a raise when handlers come and go during it.
#include <gtest/gtest.h>

#include <type_traits>
#include <vector>

#include "foundation/Notification.h"
#include "platform/core/HandlerList.h"

namespace {

static_assert(std::is_same_v<Kelp::Notification<int>, engine::HandlerList<int>>,
              "the game's notifications are the engine's handler lists");

TEST(HandlerListTest, ARaiseRunsTheHandlersPresentWhenItBegan) {
    engine::HandlerList<int> list;
    std::vector<int> calls;
    int late = 0;
    int second = 0;
    list.add([&](int v) {
        calls.push_back(10 + v);
        // Added during a raise: runs from the next raise on.
        if (late == 0)
            late = list.add([&](int w) { calls.push_back(30 + w); });
        // Removed during a raise: still runs in it.
        list.remove(second);
    });
    second = list.add([&](int v) { calls.push_back(20 + v); });
    list.raise(1);
    list.raise(2);
    EXPECT_EQ(calls, (std::vector<int>{11, 21, 12, 32}));
    EXPECT_EQ(list.count(), 2u);
}

TEST(HandlerListTest, EmptyHandlersAndUnknownHandlesChangeNothing) {
    Kelp::Notification<> list;
    EXPECT_EQ(list.add(nullptr), 0);
    EXPECT_TRUE(list.empty());
    const int id = list.add([] {});
    EXPECT_GT(id, 0);
    EXPECT_FALSE(list.remove(id + 1));
    EXPECT_FALSE(list.remove(0));
    EXPECT_TRUE(list.remove(id));
    EXPECT_FALSE(list.remove(id));
    list.raise(); // nothing left to call
}

} // namespace
