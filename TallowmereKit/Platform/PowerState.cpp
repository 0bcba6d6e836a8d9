// The power state object: readings from its source, kept for a second.
#include "Platform/PowerState.h"

namespace {

constexpr std::chrono::milliseconds keptFor{1000};

} // namespace

PowerState& PowerState::shared() {
    static PowerState instance(&PowerState::systemReadings);
    return instance;
}

PowerState::PowerState(Source source) : m_source(std::move(source)) {}

void PowerState::setSource(Source source) {
    std::lock_guard guard(m_lock);
    m_source = std::move(source);
    // Without this, the old source's conditions could be returned for up to a second more.
    m_cached.reset();
}

PowerConditions PowerState::conditions() {
    std::lock_guard guard(m_lock);
    const auto now = std::chrono::steady_clock::now();
    // The lock stays held while the source runs, so simultaneous callers share one reading, and a
    // source that calls back into this object would deadlock. After a reading at 0 ms, a call at
    // 999 ms reuses it and one at 1000 ms asks again.
    if (!m_cached || now - m_readAt >= keptFor) {
        m_cached = conditionsFrom(m_source ? m_source() : PowerReadings{});
        m_readAt = now;
    }
    return *m_cached;
}

PowerConditions PowerState::conditionsFrom(const PowerReadings& readings) {
    PowerConditions out;
    out.thermalState = readings.thermalState.value_or(ThermalState::nominal);
    // An absent profile compares unequal to the text, which gives false.
    out.isLowPowerMode = readings.powerProfile == QStringLiteral("power-saver");
    out.isOnBattery = readings.onBattery.value_or(false);
    return out;
}
