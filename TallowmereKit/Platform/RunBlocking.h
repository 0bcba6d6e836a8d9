// Lets synchronous code (the extraction and indexing worker threads) wait for
// an operation that runs elsewhere and get its value or its very exception.
// The operation runs on a thread of its own, never on the caller's, and the
// caller blocks until it has ended; there is no time-out and no cancellation.
// Not for the main thread.
#pragma once

#include <exception>
#include <functional>
#include <future>
#include <thread>
#include <type_traits>

// Runs `operation()` on a fresh thread and returns its result (or rethrows
// what it threw).
template <typename Operation>
auto runBlocking(Operation&& operation) -> std::invoke_result_t<std::decay_t<Operation>> {
    using Result = std::invoke_result_t<std::decay_t<Operation>>;
    std::packaged_task<Result()> task(std::forward<Operation>(operation));
    std::future<Result> result = task.get_future();
    std::thread(std::move(task)).join();
    return result.get();
}

// For callback-style operations: `start` receives a promise that whatever it
// starts fulfils exactly once, from any thread; the caller waits for it.
template <typename Result>
Result runBlockingWith(const std::function<void(std::promise<Result>)>& start) {
    std::promise<Result> promise;
    std::future<Result> result = promise.get_future();
    std::thread([&start, promise = std::move(promise)]() mutable { start(std::move(promise)); }).join();
    return result.get();
}
