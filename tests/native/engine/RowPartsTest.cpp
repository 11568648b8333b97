// Parts of the row engine with rules of their own: the exact division by a
// line's weight total, and the helper threads of a run.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <vector>

#include "plugin/engine/EngineThreads.h"
#include "plugin/engine/SmoothingPlan.h"

namespace {

TEST(ExactDivisor, AgreesWithDivisionOnEveryDivisorAndTheHardestValues) {
    for (int32_t divisor = 1; divisor <= 20000; ++divisor) {
        const ExactDivisor exact = exactDivisor(divisor);
        // around every multiple a rounded reciprocal is off by one first
        const int64_t multiples[] = {0, 1, 2, 1000, (int64_t{1} << 31) / divisor - 1, (int64_t{1} << 31) / divisor};
        for (int64_t m : multiples) {
            for (int64_t delta : {-1, 0, 1}) {
                const int64_t n = m * divisor + delta;
                if (n < -1 || n > INT32_MAX)
                    continue;
                ASSERT_EQ(exact.divide(int32_t(n)), int32_t(n) / divisor) << n << " / " << divisor;
            }
        }
    }
}

TEST(RowWorkers, RunEveryThreadOnceARoundForManyRounds) {
    RowWorkers workers(3);
    ASSERT_EQ(workers.threadCount(), 4);
    for (int round = 0; round < 200; ++round) {
        std::vector<std::atomic<int>> calls(4);
        workers.runOnAll([&](int thread) { calls[thread]++; });
        for (int t = 0; t < 4; ++t)
            ASSERT_EQ(calls[t].load(), 1) << "thread " << t << " round " << round;
    }
}

TEST(EngineThreads, ExistOnlyInsideARunAndWithMoreThanOneThreadToUse) {
    EXPECT_EQ(EngineThreads::workers(), nullptr);
    setEngineThreadCount(1);
    {
        EngineThreads run;
        EXPECT_EQ(EngineThreads::workers(), nullptr);
    }
    setEngineThreadCount(3);
    {
        EngineThreads run;
        RowWorkers* outer = EngineThreads::workers();
        ASSERT_NE(outer, nullptr);
        EXPECT_EQ(outer->threadCount(), 3);
        EXPECT_EQ(EngineThreads::workers(), outer);
        {
            EngineThreads nested;
            EXPECT_NE(EngineThreads::workers(), outer);
        }
        EXPECT_EQ(EngineThreads::workers(), outer);
    }
    EXPECT_EQ(EngineThreads::workers(), nullptr);
    setEngineThreadCount(0);
}

}  // namespace
