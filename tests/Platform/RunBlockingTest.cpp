/*
 * Runs work through two blocking helpers and checks that its value, side effect or exception,
 * produced on another thread, has reached the caller when the call returns.
 */
#include "Platform/RunBlocking.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {
// The id tells whether the exception kept its own type; a copy made as std::runtime_error would
// lose it.
struct Marked : std::runtime_error {
    explicit Marked(int id) : std::runtime_error("marked"), id(id) {}
    int id;
};
} // namespace

TEST(RunBlocking, ReturnsValuesAndRethrowsTheVeryError) {
    const auto caller = std::this_thread::get_id();
    EXPECT_EQ(runBlocking([&] {
                  EXPECT_NE(std::this_thread::get_id(), caller);
                  return 2.5;
              }),
              2.5);
    bool ran = false;
    runBlocking([&] { ran = true; });
    EXPECT_TRUE(ran);
    try {
        runBlocking([]() -> int { throw Marked(7); });
        FAIL() << "no exception";
    } catch (const Marked& error) {
        EXPECT_EQ(error.id, 7);
    }
    // The callback returns before the detached thread need have run, so the helper must wait for
    // the promise, not for the callback.
    const int fromCallback = runBlockingWith<int>([](std::promise<int> promise) {
        std::thread([promise = std::move(promise)]() mutable { promise.set_value(42); }).detach();
    });
    EXPECT_EQ(fromCallback, 42);
}
