// The test map that render threads may share: what it answers, and that every evaluation from
// every thread is counted.
#include <gtest/gtest.h>

#include <thread>
#include <vector>
#include "host/testing/scene.h"
#include "host/testing/threadsafe_texmap.h"

namespace {

TEST(ThreadSafeTexmap, AnswersLikeTheTestMap) {
    TestShadeContext sc;
    ThreadSafeTexmap map(AColor(0.3f, 0.6f, 0.9f, 1.0f));
    // The intensity is the mean of the three channels: (0.3 + 0.6 + 0.9) / 3 = 0.6, compared with
    // a tolerance because the sum rounds.
    EXPECT_NEAR(0.6f, map.EvalMono(sc), 1e-6f) << "the colour's intensity until a mono value is given";
    map.SetMono(0.1f);
    EXPECT_EQ(0.1f, map.EvalMono(sc));
    map.colorFn = [](ShadeContext& c) { return AColor(c.P().x, 0.0f, 0.0f, 1.0f); };
    sc.point = Point3(0.25f, 0.0f, 0.0f);
    // The function takes over from the constant colour given to the constructor and reads the
    // point set in sc just before.
    EXPECT_EQ(AColor(0.25f, 0.0f, 0.0f, 1.0f), map.EvalColor(sc));
    map.perturb = Point3(0.0f, 0.5f, 0.0f);
    EXPECT_EQ(Point3(0.0f, 0.5f, 0.0f), map.EvalNormalPerturb(sc));
    // Both mono calls count, the one answered from the colour and the one answered by SetMono's
    // value, so the total is 2 + 1 + 1 = 4.
    EXPECT_EQ(2, map.monoEvals.load());
    EXPECT_EQ(1, map.colorEvals.load());
    EXPECT_EQ(1, map.perturbEvals.load());
    EXPECT_EQ(4, map.Evaluations());
}

TEST(ThreadSafeTexmap, CountsEveryEvaluationOfEveryThread) {
    constexpr int kThreads = 4, kEach = 20000;
    ThreadSafeTexmap map(AColor(0.2f, 0.4f, 0.6f, 1.0f));
    // The map is fully set up before the first thread starts; from then on the threads only
    // evaluate it.
    map.perturb = Point3(1.0f, 0.0f, 0.0f);
    // Each thread adds only to its own element and the vector never grows, so these counts need no
    // lock.
    std::vector<int> wrong(kThreads, 0);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back([&, i] {
            // Each thread has its own context, so the map is the only object under test that they
            // share.
            TestShadeContext sc;
            for (int k = 0; k < kEach; ++k) {
                wrong[size_t(i)] += map.EvalColor(sc) != AColor(0.2f, 0.4f, 0.6f, 1.0f);
                // Exact comparison works because both sides compute the intensity from the same
                // colour.
                wrong[size_t(i)] += map.EvalMono(sc) != Intens(AColor(0.2f, 0.4f, 0.6f, 1.0f));
                wrong[size_t(i)] += map.EvalNormalPerturb(sc) != Point3(1.0f, 0.0f, 0.0f);
            }
        });
    // Joining must come before the checks: it ends all writes to wrong and makes them visible
    // here.
    for (std::thread& t : threads)
        t.join();
    for (int i = 0; i < kThreads; ++i)
        EXPECT_EQ(0, wrong[size_t(i)]) << "thread " << i;
    // Each counter must reach 4 * 20000 = 80000; an increment that was not atomic could lose some
    // and end lower.
    EXPECT_EQ(kThreads * kEach, map.colorEvals.load());
    EXPECT_EQ(kThreads * kEach, map.monoEvals.load());
    EXPECT_EQ(kThreads * kEach, map.perturbEvals.load());
}

} // namespace
