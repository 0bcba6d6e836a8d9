// Writing index-service's JSON events.
#include "service/ServiceEvents.h"
#include "Platform/JsonText.h"

#include <cstdio>

void ServiceEvents::write(const nlohmann::json& event) {
    const std::string line = JsonText::dump(event) + '\n';
    std::lock_guard guard(m_lock);
    if (m_broken) return;
    if (std::fwrite(line.data(), 1, line.size(), stdout) != line.size() || std::fflush(stdout) != 0)
        m_broken = true;  // the application is gone; the log still shows what happened
}
