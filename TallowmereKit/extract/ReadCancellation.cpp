// The per-thread cancellation flags of the readers.
#include "extract/ReadCancellation.h"

namespace ReadCancellation {
namespace {

thread_local const std::atomic<bool>* t_first = nullptr;
thread_local const std::atomic<bool>* t_second = nullptr;

} // namespace

// The old flags are saved before the body replaces them. An inner scope hides the outer flags
// while it lives, so scopes must end on their own thread, innermost first.
Scope::Scope(const std::atomic<bool>* first, const std::atomic<bool>* second) : m_first(t_first), m_second(t_second) {
    t_first = first;
    t_second = second;
}

Scope::~Scope() {
    t_first = m_first;
    t_second = m_second;
}

bool requested() {
    // Relaxed loads suffice: the flag alone is the message.
    return (t_first && t_first->load(std::memory_order_relaxed)) || (t_second && t_second->load(std::memory_order_relaxed));
}

void check() {
    if (requested()) throw ReadCancelled();
}

} // namespace ReadCancellation
