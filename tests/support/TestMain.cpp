#include <gtest/gtest.h>

namespace {

// A fatal failure (ASSERT_...) ends its whole test, also when it is raised in
// a helper the test called (a set-up helper such as startStillMatch): without
// this, only the helper would return and the test would go on with a
// half-made scene. Google Test knows the exception and reports nothing more.
class FatalFailureEndsTheTest : public ::testing::EmptyTestEventListener {
    void OnTestPartResult(const ::testing::TestPartResult& result) override {
        if (result.type() == ::testing::TestPartResult::kFatalFailure)
            throw ::testing::AssertionException(result);
    }
};

} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Last, so that the printers have seen the failure first.
    ::testing::UnitTest::GetInstance()->listeners().Append(new FatalFailureEndsTheTest);
    return RUN_ALL_TESTS();
}
