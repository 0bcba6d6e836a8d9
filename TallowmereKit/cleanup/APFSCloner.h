// Turns a duplicate file into a copy-on-write clone of the file that is kept,
// so both share their data blocks while the duplicate keeps its name, folder,
// modification date, permissions and user attributes (tags included). The
// clone is built beside the duplicate under a hidden temporary name, swapped
// into place in one step and checked byte for byte against the old duplicate
// after the swap; a mismatch (the duplicate was edited meanwhile) swaps back.
// Used by the duplicate cleaner and the safety snapshots; any thread, blocks.
#pragma once

#include "Platform/Error.h"

#include <QDateTime>
#include <QStringList>
#include <QUuid>

#include <cstdint>
#include <functional>
#include <optional>

class APFSClonerError : public TallowmereError {
public:
    enum class Case {
        notOnSameDevice,
        fileNotFound,
        syscallFailed,
        sizeMismatch,
        contentMismatch,
        metadataPreservationFailed,
        packageOrDirectoryNotSupported,
        unsupportedPlatform,
    };
    APFSClonerError(Case errorCase, QString description)
        : TallowmereError(std::move(description)), m_case(errorCase) {}
    Case errorCase() const noexcept { return m_case; }

    static APFSClonerError notOnSameDevice(std::uint64_t keeperDev, std::uint64_t dupeDev);
    static APFSClonerError fileNotFound(const QString& path);
    static APFSClonerError syscallFailed(int code, const QString& message);
    static APFSClonerError sizeMismatch(std::int64_t keeperSize, std::int64_t dupeSize);
    static APFSClonerError contentMismatch(const QString& detail);
    static APFSClonerError metadataPreservationFailed(const QString& detail);
    static APFSClonerError packageOrDirectoryNotSupported(const QString& path);

private:
    Case m_case;
};

struct ReclaimedCloneRecord {
    QUuid id;
    QString keeperPath;
    QString duplicatePath;
    std::int64_t reclaimedBytes = 0;
    QDateTime originalMTime;
    QDateTime timestamp;
    // Linux cannot set a file's birth time, so it is never compared; this
    // says so to whoever shows the result.
    bool creationDateChecked = false;

    bool operator==(const ReclaimedCloneRecord&) const = default;
};

namespace APFSCloner {

inline constexpr bool isSupported = true;
inline const QString temporaryPrefix = QStringLiteral(".tallowmere-clone-");

bool areOnSameDevice(const QString& pathA, const QString& pathB);
bool canConsolidate(const QString& keeper, const QString& duplicate);
// Throws APFSClonerError: fileNotFound, notOnSameDevice, syscallFailed
// (EOPNOTSUPP where the file system cannot clone).
void clone(const QString& source, const QString& destination);
// The first `size` bytes of both files are equal (both must have that many).
bool areContentsIdentical(const QString& pathA, const QString& pathB, std::int64_t size);
// Makes the "user." attributes of `to` equal to those of `from`; system,
// security and trusted attributes are neither copied nor removed.
void copyExtendedAttributes(const QString& from, const QString& to);
// Called right before the swap when set; lets tests edit the duplicate in
// the window between the byte comparison and the swap.
void setBeforeSwapHook(std::function<void()> hook);

// Throws APFSClonerError, or SystemError for a failed swap.
ReclaimedCloneRecord consolidate(const QString& keeper, const QString& duplicate);

} // namespace APFSCloner
