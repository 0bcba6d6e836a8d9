// A toast scheduler on a fake clock: work runs when the test advances time
// past its due moment.
#pragma once

#include "components/ToastManager.h"

#include <map>

// Keeps callbacks in a map from handle to due time and closure. Nothing runs until advance moves
// the clock and drains what has come due, in handle order rather than due-time order.
class FakeScheduler : public ToastScheduler {
public:
    double now = 0;
    int schedule(double seconds, std::function<void()> work) override {
        m_entries[++m_next] = {now + seconds, std::move(work)};
        return m_next;
    }
    void cancel(int handle) override { m_entries.erase(handle); }
    void advance(double seconds) {
        now += seconds;
        for (bool ran = true; ran;) {
            ran = false;
            for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
                if (it->second.first <= now + 1e-9) {
                    auto work = std::move(it->second.second);
                    // Erased before the call, and the scan restarts after it, because the work may
                    // schedule or cancel entries and leave the iterator invalid.
                    m_entries.erase(it);
                    work();
                    ran = true;
                    break;
                }
            }
        }
    }
    size_t pending() const { return m_entries.size(); }

private:
    int m_next = 0;
    std::map<int, std::pair<double, std::function<void()>>> m_entries;
};
