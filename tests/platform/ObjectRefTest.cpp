/*
 * Follows one Ref from empty, through a live target, to null again once the target's scope ends.
 */
#include <gtest/gtest.h>

#include "platform/core/Object.h"

namespace {
struct Thing : engine::Object {};
} // namespace

TEST(ObjectRef, ComparesAsNoneOnceTheTargetIsGone) {
    engine::Ref<Thing> ref;
    EXPECT_TRUE(ref == nullptr);
    {
        Thing thing;
        ref = &thing;
        EXPECT_TRUE(ref);
        EXPECT_EQ(ref.get(), &thing);
    }
    EXPECT_TRUE(ref == nullptr);
    EXPECT_FALSE(ref);
}
