// Shared by the crawl, sync and estimate tests: a private suppression manager
// and a crawl environment that can make chosen folders unreadable. Root
// ignores file permissions, so unreadability is injected through the folder
// lister rather than chmod.
#pragma once

#include "index/SafeSpecManager.h"
#include "indexing/Crawler.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <cerrno>
#include <memory>
#include <unistd.h>

struct CrawlFixture {
    TempFolder scratch;
    double now = 1'700'000'000;
    std::unique_ptr<SafeSpecManager> suppression;
    QSet<QString> unreadable;  // folders whose listing fails with `error`
    int error = EACCES;

    CrawlFixture() {
        suppression = std::make_unique<SafeSpecManager>([this] { return now; });
        suppression->setCustomScratchDirectory(scratch.path());
    }

    Crawler::Environment environment() {
        Crawler::Environment environment;
        environment.home = QStringLiteral("/nonexistent-home");
        environment.suppression = suppression.get();
        environment.listFolder = [this](const QString& folder, bool followLink) {
            if (unreadable.contains(folder)) return FolderListing{{}, error};
            return Crawler::listFolder(folder, followLink);
        };
        return environment;
    }
};

inline bool runningAsRoot() { return geteuid() == 0; }
