// The file work of the duplicate cleaner, behind one small interface so the
// cleaner's rules are testable with fakes: what a path is now (size, time,
// identity), a byte comparison of two files, the move to the Trash (the
// freedesktop Trash, returning where the file went), the move back (never
// over an existing file, the ".trashinfo" removed) and the clone of a keeper
// over a copy. The cleaner calls it from worker threads only.
#pragma once

#include "cleanup/FileIdentity.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <optional>

class DuplicateFileOps {
public:
    struct Facts {
        std::int64_t size = 0;
        double modified = 0;  // seconds since 1970
        FileIdentity identity;
        bool isRegularFile = true;
    };
    struct CloneResult {
        std::int64_t reclaimedBytes = 0;
        std::optional<QString> error;  // the failure's text, for the log
        // The volume cannot share space between the two files; nothing changed.
        bool volumeCannotShare = false;
    };

    virtual ~DuplicateFileOps() = default;
    // None when the path does not exist or cannot be read.
    virtual std::optional<Facts> facts(const QString& path) = 0;
    // The first `size` bytes of both files are equal (64 KiB chunks).
    virtual bool identical(const QString& a, const QString& b, std::int64_t size) = 0;
    // Where the Trash put the file; none when it refused.
    virtual std::optional<QString> trash(const QString& path) = 0;
    virtual bool exists(const QString& path) = 0;
    virtual bool makeFolder(const QString& folder) = 0;
    // Moves a trashed file back to `destination`; false when it is taken or
    // the move failed.
    virtual bool restore(const QString& trashedPath, const QString& destination) = 0;
    virtual CloneResult clone(const QString& keeper, const QString& duplicate) = 0;

    // The real file system; `homeTrash` empty: $XDG_DATA_HOME/Trash.
    static std::shared_ptr<DuplicateFileOps> system(const QString& homeTrash = {});
};
