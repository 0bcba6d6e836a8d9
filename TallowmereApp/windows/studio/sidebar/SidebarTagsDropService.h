// Puts a tag on the files of one drop: the writes of the shared file
// attribute (user.xdg.tags) run on a worker thread, one file after the
// other, a refused write (a file system without user attributes, a
// read-only or vanished file) costing only that file; the count of files
// really tagged comes back once, on the GUI thread. GUI thread apart from
// the writes.
#pragma once

#include "studio/sidebar/SidebarTagsRules.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>

class SidebarTagsDropService {
public:
    // How one file is tagged; throws when it cannot be (the live one is
    // FinderTag::addTag with no colour).
    using Writer = std::function<void(const QString& tag, const QString& path)>;

    explicit SidebarTagsDropService(Writer writer = {});

    // Tags the local files among `urls` with `tag` on a worker; `done` runs
    // on the GUI thread once, unless `receiver` is gone by then.
    void tagFiles(const QString& tag, const QList<QUrl>& urls, QObject* receiver,
                  std::function<void(const SidebarTagDropResult&)> done) const;
    // The same on the calling thread (the worker's body).
    SidebarTagDropResult tagFilesNow(const QString& tag, const QList<QUrl>& urls) const;

private:
    Writer m_writer;
};
