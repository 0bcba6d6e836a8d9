// One files row of the index as the pipeline and the queues see it.
#pragma once

#include "index/Model.h"

#include <QString>
#include <cstdint>

struct FileRecord {
    std::int64_t id = 0;
    QString path;
    FileKind kind = FileKind::doc;
    std::int64_t size = 0;
    double mtime = 0; // seconds since 1970
    std::uint64_t inode = 0;
    std::uint64_t device = 0;
    QString state;

    bool operator==(const FileRecord&) const = default;
};
