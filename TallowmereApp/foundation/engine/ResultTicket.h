// Generation counters for answers that come back to the main thread: a caller
// (the search panel, the browsing window) keeps one ResultGeneration, advances
// it whenever what it shows changes (a new keystroke), and hands the engine a
// ticket of the current generation with each request. The engine stops work
// whose ticket has gone stale and drops its answer instead of posting it.
#pragma once

#include <QtGlobal>
#include <atomic>
#include <memory>

class ResultTicket {
public:
    ResultTicket() = default;
    // True once the generation it was taken from has moved on; a default
    // ticket never goes stale.
    bool isStale() const { return m_counter && m_counter->load() != m_value; }

private:
    friend class ResultGeneration;
    ResultTicket(std::shared_ptr<const std::atomic<quint64>> counter, quint64 value)
        : m_counter(std::move(counter)), m_value(value) {}
    std::shared_ptr<const std::atomic<quint64>> m_counter;
    quint64 m_value = 0;
};

class ResultGeneration {
public:
    ResultGeneration() : m_counter(std::make_shared<std::atomic<quint64>>(0)) {}
    // Makes every earlier ticket stale and returns one of the new generation.
    ResultTicket advance()
    {
        const quint64 value = m_counter->fetch_add(1) + 1;
        return ResultTicket(m_counter, value);
    }
    ResultTicket current() const { return ResultTicket(m_counter, m_counter->load()); }

private:
    std::shared_ptr<std::atomic<quint64>> m_counter;
};
