// Turns a duplicate file into a copy-on-write clone of the file that is kept,
// so both share their data blocks while the duplicate keeps its name, folder,
// modification date, owner, group, permissions and every extended attribute
// (tags, ACLs; FileMetadata). The clone is built beside the duplicate under a
// hidden temporary name, swapped into place in one step and checked byte for
// byte against the old duplicate after the swap; a mismatch (the duplicate
// was edited meanwhile) swaps back. Each consolidation is named in the
// "PendingClones" ledger while it runs, so a kill leaves nothing that
// `finishInterruptedConsolidations` cannot settle.
// Used by the duplicate cleaner and the safety snapshots; any thread, blocks.
#pragma once

#include "Platform/Error.h"

#include <QDateTime>
#include <QStringList>
#include <QUuid>

#include <cstdint>
#include <string>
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
    APFSClonerError(Case errorCase, QString description, int code = 0)
        : TallowmereError(std::move(description)), m_case(errorCase), m_code(code) {}
    Case errorCase() const noexcept { return m_case; }
    // The system's error number of a failed clone call; 0 for the others.
    int code() const noexcept { return m_code; }
    // The two files' volume cannot share blocks between files (another
    // device, or a file system without clones): nothing was changed.
    bool volumeCannotShare() const noexcept;

    static APFSClonerError notOnSameDevice(std::uint64_t keeperDev, std::uint64_t dupeDev);
    static APFSClonerError fileNotFound(const QString& path);
    static APFSClonerError syscallFailed(int code, const QString& message);
    static APFSClonerError sizeMismatch(std::int64_t keeperSize, std::int64_t dupeSize);
    static APFSClonerError contentMismatch(const QString& detail);
    static APFSClonerError metadataPreservationFailed(const QString& detail);
    static APFSClonerError packageOrDirectoryNotSupported(const QString& path);

private:
    Case m_case;
    int m_code = 0;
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

// A name the file operations give their own hidden temporary files (clones
// before their swap, safety snapshots, restores, copies on their way across
// volumes): never a file of the user's to list or scan.
bool isOwnTemporaryName(const std::string& name);

bool areOnSameDevice(const QString& pathA, const QString& pathB);
bool canConsolidate(const QString& keeper, const QString& duplicate);
// Throws APFSClonerError: fileNotFound, notOnSameDevice, syscallFailed
// (EOPNOTSUPP where the file system cannot clone).
void clone(const QString& source, const QString& destination);
// The first `size` bytes of both files are equal (both must have that many).
bool areContentsIdentical(const QString& pathA, const QString& pathB, std::int64_t size);
// Makes the extended attributes, owner, group, mode and dates of `to` those
// of `from`, as far as the file system and our rights allow (FileMetadata).
void copyExtendedAttributes(const QString& from, const QString& to);
// Settles what killed consolidations left: a clone that never took the
// duplicate's place is removed; after the swap the old duplicate is removed
// when the clone holds the same bytes, and swapped back when not; a copy is
// put back under the duplicate's name when that name is empty. Gives one
// line per consolidation settled. `ledger` empty: ledgerFolder(), else the
// application's own.
QStringList finishInterruptedConsolidations(const QString& ledger = {});
// The ledger folder for this process's consolidations (tests set their own;
// empty means the application's).
void setLedgerFolder(const QString& folder);
QString ledgerFolder();
// Called right before the swap when set; lets tests edit the duplicate in
// the window between the byte comparison and the swap.
void setBeforeSwapHook(std::function<void()> hook);

// Throws APFSClonerError, or SystemError for a failed swap.
ReclaimedCloneRecord consolidate(const QString& keeper, const QString& duplicate);

} // namespace APFSCloner
