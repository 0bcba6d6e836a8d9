// Reports of a schema conversion: a progress handler on the converting
// connection gives the chances to report. See SchemaUpgrade.h.
#include "index/SchemaUpgrade.h"

#include "index/Database.h"

#include <sqlite3.h>
#include <algorithm>

namespace {

// Virtual machine instructions between two looks at the clock: thousands of
// looks a second at most, a small fraction of the conversion's own work.
constexpr int instructionsPerLook = 10000;

} // namespace

SchemaUpgrade::SchemaUpgrade(Database& db, int from, int to, Listener listener, std::chrono::milliseconds interval)
    : m_handle(db.handle()), m_from(from), m_to(std::max(to, from + 1)), m_listener(std::move(listener)),
      m_interval(interval), m_started(std::chrono::steady_clock::now()), m_lastReport(m_started) {
    if (!m_listener) return;
    report(Report::Stage::started);
    sqlite3_progress_handler(m_handle, instructionsPerLook, &SchemaUpgrade::tick, this);
}

SchemaUpgrade::~SchemaUpgrade() {
    if (m_listener) sqlite3_progress_handler(m_handle, 0, nullptr, nullptr);
}

void SchemaUpgrade::beginStep(int version) {
    m_step = std::clamp(version - m_from, 1, m_to - m_from);
    m_share = 0;
    reportWhenDue();
}

void SchemaUpgrade::advance(double share) {
    m_share = std::clamp(share, m_share, 1.0);
    reportWhenDue();
}

void SchemaUpgrade::finished() {
    if (m_finished || !m_listener) return;
    m_finished = true;
    sqlite3_progress_handler(m_handle, 0, nullptr, nullptr);
    report(Report::Stage::finished);
}

void SchemaUpgrade::failed(const QString& message) {
    if (m_finished || !m_listener) return;
    m_finished = true;
    sqlite3_progress_handler(m_handle, 0, nullptr, nullptr);
    report(Report::Stage::failed, message);
}

// Inside a statement of the conversion: never stops it.
int SchemaUpgrade::tick(void* self) {
    static_cast<SchemaUpgrade*>(self)->reportWhenDue();
    return 0;
}

double SchemaUpgrade::fraction() const {
    if (m_finished) return 1;  // reported as it finished
    const int steps = m_to - m_from;
    // The steps before the current one are done; none begun: nothing is.
    const double done = m_step == 0 ? 0 : double(m_step - 1) + m_share;
    return std::clamp(done / double(steps), 0.0, 1.0);
}

void SchemaUpgrade::report(Report::Stage stage, const QString& message) {
    const auto now = std::chrono::steady_clock::now();
    m_lastReport = now;
    m_listener(Report{stage, m_from, m_to, stage == Report::Stage::failed ? 0.0 : fraction(),
                      std::chrono::duration<double>(now - m_started).count(), message});
}

void SchemaUpgrade::reportWhenDue() {
    if (!m_listener || m_finished) return;
    if (std::chrono::steady_clock::now() - m_lastReport < m_interval) return;
    report(Report::Stage::progressed);
}
