// The crawl's record of one file on disk. The index store inserts new file
// rows from it and re-queues changed files with it.
#pragma once

#include "index/Model.h"

#include <QString>
#include <cstdint>

struct Candidate {
    QString path;
    FileKind kind = FileKind::doc;
    std::int64_t size = 0;
    double mtime = 0;  // seconds since 1970
    std::uint64_t inode = 0;
    std::uint64_t device = 0;

    bool operator==(const Candidate&) const = default;
};
