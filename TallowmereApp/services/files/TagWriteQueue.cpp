// The tag editors' queue (see the header).
#include "files/TagWriteQueue.h"

#include "Platform/Error.h"
#include "tags/FinderTag.h"

#include <QCoreApplication>
#include <QThreadPool>

namespace TagWriteQueue {

QThreadPool& pool()
{
    static QThreadPool* pool = [] {
        auto* made = new QThreadPool(QCoreApplication::instance());
        made->setMaxThreadCount(1);
        made->setExpiryTimeout(-1);
        return made;
    }();
    return *pool;
}

Outcome apply(Change change, const QString& name, int colorIndex, const QString& path, const Writer& writer)
{
    Outcome out;
    try {
        // The file's tags as they are now, not as cached a moment ago.
        FinderTag::invalidateTagCache(path);
        const bool has = FinderTag::hasTag(name, path);
        if (change == Change::toggle || !has) {
            if (writer) writer(!has, name, colorIndex, path);
            else if (has) FinderTag::removeTag(name, path);
            else FinderTag::addTag(name, colorIndex, path);
            out.written = true;
        }
        out.tags = FinderTag::readTags(path);
    } catch (const std::exception& error) {
        out.failure = failureText(error);
    }
    return out;
}

} // namespace TagWriteQueue
