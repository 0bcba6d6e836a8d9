// index-service's standard output: one JSON object per line, whole lines
// only, flushed per line, written from any thread (main, watchdog).
#pragma once

#include <mutex>
#include <nlohmann/json.hpp>

class ServiceEvents {
public:
    void write(const nlohmann::json& event);

private:
    std::mutex m_lock;
    bool m_broken = false;
};
