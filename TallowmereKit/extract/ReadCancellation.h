// Lets a long reading be abandoned part way. The indexer installs the flags
// that may cancel the file a thread is reading (a Scope on the preparation
// queue's thread); the text readers and the chunker call check() every few
// megabytes of work, which throws ReadCancelled once a flag is set. Flags are
// per thread: readers on other threads are not affected.
#pragma once

#include <atomic>
#include <exception>

// The reading was abandoned on request; not a fault of the file.
class ReadCancelled : public std::exception {
public:
    const char* what() const noexcept override { return "reading cancelled"; }
};

namespace ReadCancellation {

// Installs up to two flags for the calling thread for the scope's lifetime
// (the previous ones come back after it).
class Scope {
public:
    explicit Scope(const std::atomic<bool>* first, const std::atomic<bool>* second = nullptr);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

private:
    const std::atomic<bool>* m_first;
    const std::atomic<bool>* m_second;
};

// True once an installed flag is set.
bool requested();
// Throws ReadCancelled when requested().
void check();

} // namespace ReadCancellation
