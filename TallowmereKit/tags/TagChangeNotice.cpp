#include "tags/TagChangeNotice.h"

#include "tags/FinderTag.h"

#include <mutex>

namespace {
std::mutex posterLock;
TagChangeNotice::Poster& poster() {
    static TagChangeNotice::Poster instance;
    return instance;
}
} // namespace

namespace TagChangeNotice {

void setPoster(Poster newPoster) {
    std::lock_guard guard(posterLock);
    poster() = std::move(newPoster);
}

void post(const QString& path) {
    Poster current;
    {
        std::lock_guard guard(posterLock);
        current = poster();
    }
    // Observers may read tags again right away; never call them under the lock.
    if (current) current(QString::fromLatin1(FinderTag::tagsDidChangeNotification), path);
}

} // namespace TagChangeNotice
