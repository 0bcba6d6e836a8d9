// The error of the organizer and the rename engine: a domain ("SmartOrganizer",
// "SmartRename", or the platform's file-error domain for a missing item or an
// occupied target), a small integer code, the user-readable description that
// what() returns, and, where a file is concerned, its path and errno value.
// A move or a folder the system refused becomes a file-domain error that
// says in plain words which item and why (no permission, the name taken,
// the disk full or read-only, the item gone).
#pragma once

#include "Platform/Error.h"

class OrganizerError : public TallowmereError {
public:
    static inline const QString organizerDomain = QStringLiteral("SmartOrganizer");
    static inline const QString renameDomain = QStringLiteral("SmartRename");
    static inline const QString fileDomain = QStringLiteral("NSCocoaErrorDomain");
    // Codes of the file-error domain.
    static constexpr int fileNoSuchFile = 4;
    static constexpr int fileWriteUnknown = 512;
    static constexpr int fileWriteNoPermission = 513;
    static constexpr int fileWriteFileExists = 516;
    static constexpr int fileWriteOutOfSpace = 640;
    static constexpr int fileWriteVolumeReadOnly = 642;

    OrganizerError(QString domain, int code, QString message, QString path = {}, int systemCode = 0)
        : TallowmereError(std::move(message)), m_domain(std::move(domain)), m_code(code), m_path(std::move(path)),
          m_systemCode(systemCode) {}

    const QString& domain() const noexcept { return m_domain; }
    int code() const noexcept { return m_code; }
    // The item concerned (empty when none).
    const QString& path() const noexcept { return m_path; }
    // The errno value behind it (0 when none).
    int systemCode() const noexcept { return m_systemCode; }

    // "No such file": nothing exists at `path`.
    static OrganizerError noSuchFile(const QString& path);
    // "File exists": something already occupies `path`.
    static OrganizerError fileExists(const QString& path);
    // The system refused to move `from` to `to` with errno `systemCode`.
    static OrganizerError moveFailed(const QString& from, const QString& to, int systemCode);
    // The system refused to create the folder `folder` with errno `systemCode`.
    static OrganizerError folderNotCreated(const QString& folder, int systemCode);

    // Moves of a failed run that could not be taken back (their journal
    // stays, so the history can undo them); 0 when the rollback was whole.
    int movesLeft() const noexcept { return m_movesLeft; }
    OrganizerError withMovesLeft(int count) const {
        OrganizerError copy = *this;
        copy.m_movesLeft = count;
        return copy;
    }

private:
    QString m_domain;
    int m_code;
    QString m_path;
    int m_systemCode;
    int m_movesLeft = 0;
};
