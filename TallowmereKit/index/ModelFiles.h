// The two embedding model files (the text model and its media projector):
// names, the repository and pinned revision they come from, exact sizes,
// expected digests, where they are installed, where older copies may already
// be, which files a folder lacks, the SHA-256 of a file on disk, and the one
// check that lets a fetched or copied file take its final name.
// The model download of the engine calls these on its own thread; the
// settings take `installed()` as the default models folder.
#pragma once

#include <QString>
#include <optional>
#include <vector>

namespace ModelFiles {

struct File {
    QString name;
    qint64 bytes = 0;
    QString sha256;  // 64 lower-case hex digits; empty when the build was given none

    // https://<host>/<repository>/resolve/<revision>/<name>
    QString url() const;
    bool operator==(const File&) const = default;
};

inline const QString repository = QStringLiteral("ggml-org/embeddinggemma-2-GGUF");
inline const QString revision = QStringLiteral("bfcd298762cc34d0357ece5ebdd31791a3a374d8");

const File& text();
const File& media();
// [text, media]; every list of files keeps this order.
const std::vector<File>& all();
qint64 totalBytes();

// $XDG_DATA_HOME/Tallowmere/Models: the default models folder.
QString installed();
// $XDG_DATA_HOME/Furrow/Models: where an older version kept the same files.
QString legacyInstalled();
// The local cache of the hosting service's client tools for this revision;
// reads the environment on every call.
QString huggingFaceSnapshot();

// The files of all() with no item of their name in `folder` (existence only).
std::vector<File> missing(const QString& folder);
// True when `folder` holds an item named file.name of exactly file.bytes.
bool isHealthy(const File& file, const QString& folder);
// A usable copy (links resolved, exact size) in legacyInstalled() or in
// huggingFaceSnapshot(), or none.
std::optional<QString> legacyCopy(const File& file);
std::optional<QString> cachedCopy(const File& file);
// The copy named file.name in `folder`, resolved, when its size is right.
std::optional<QString> usableCopy(const File& file, const QString& folder);

// SHA-256 of the file's contents in lower-case hex, read in 8 MiB pieces.
// Throws SystemError when the file cannot be opened or read.
QString sha256(const QString& path);

// Why `candidate` is not the genuine `file` (wrong size, wrong digest, an
// unreadable file, or no expected digest configured in this build), or none
// when it is genuine.
std::optional<QString> problemWith(const File& file, const QString& candidate);
// Checks `candidate` with problemWith() and only when it is genuine renames
// it to `folder`/file.name. Returns the problem otherwise; the candidate then
// stays where it is.
std::optional<QString> installVerified(const File& file, const QString& candidate, const QString& folder);

} // namespace ModelFiles
