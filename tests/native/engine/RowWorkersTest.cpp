// The helper threads of a run, and the engine's threads that keep them.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <vector>

#include "engine/pipeline/WorkerPoolParts.h"
#include "engine/pipeline/RowWorkers.h"

namespace {

// Whether the threads wait for each other by spinning or by sleeping, every
// thread runs each round once: without spin time a thread sleeps whenever
// what it waits for is not there at once; with one longer than the test it
// never sleeps.
TEST(RowWorkers, RunEveryThreadOnceARoundForManyRounds) {
    for (std::chrono::microseconds spin :
         {std::chrono::microseconds(0), workerSpinTime, std::chrono::microseconds(std::chrono::minutes(10))}) {
        RowWorkers workers(3, spin);
        ASSERT_EQ(workers.threadCount(), 4);
        for (int round = 0; round < 200; ++round) {
            std::vector<std::atomic<int>> calls(4);
            workers.runOnAll([&](int thread) { calls[thread]++; });
            for (int t = 0; t < 4; ++t)
                ASSERT_EQ(calls[t].load(), 1) << "thread " << t << " round " << round << " spin " << spin.count();
        }
    }
}

TEST(WorkerPool, StartsWorkersOnlyWithMoreThanOneToUseAndKeepsThem) {
    WorkerPool single(1);
    EXPECT_EQ(single.parts().rowWorkers(), nullptr);
    WorkerPool three(3);
    RowWorkers* workers = three.parts().rowWorkers();
    ASSERT_NE(workers, nullptr);
    EXPECT_EQ(workers->threadCount(), 3);
    EXPECT_EQ(three.parts().rowWorkers(), workers);
    {
        WorkerPool another(3);
        EXPECT_NE(another.parts().rowWorkers(), workers);
    }
    EXPECT_EQ(three.parts().rowWorkers(), workers);
    // no count: as many as the processor runs
    for (int unset : {0, -2})
        EXPECT_EQ(WorkerPool(unset).workerCount(), processorThreads()) << unset;
}

}  // namespace
