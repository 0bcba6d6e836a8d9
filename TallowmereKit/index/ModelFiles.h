// The worker's model files (each model's weights, vocabulary and
// configuration, as models/hub-models.txt names them): names, the repository
// and pinned revision each comes from, exact sizes, expected digests, where
// they are installed, where older copies may already be, which files a folder
// lacks, the SHA-256 of a file on disk, and the one check that lets a fetched
// or copied file take its final name. A file's name is its place in the
// models folder, inside the model's own folder there ("all-MiniLM-L6-v2/
// model.safetensors"), where the worker looks for it.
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
    QString sha256;  // 64 lower-case hex digits; empty when none is known
    QString remote;  // its path in the repository; the name when empty
    QString repository; // "owner/name" on the hub
    QString revision;   // the pinned commit

    // https://<host>/<repository>/resolve/<revision>/<remote>
    QString url() const;
    // Its path in the repository.
    QString remotePath() const { return remote.isEmpty() ? name : remote; }
    bool operator==(const File&) const = default;
};

// The sentence encoder's weights, the file whose presence says the model is there.
const File& text();
// Every file, in the manifest's order; every list of files keeps it.
const std::vector<File>& all();
qint64 totalBytes();

// $XDG_DATA_HOME/Tallowmere/Models: the default models folder.
QString installed();
// $XDG_DATA_HOME/Furrow/Models: where an older version kept the same files.
QString legacyInstalled();
// The local cache of the hosting service's client tools: the snapshot of
// `file`'s repository at its revision (files are found there by their remote
// paths); reads the environment on every call.
QString huggingFaceSnapshot(const File& file);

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
// The same for the item at `entry`.
std::optional<QString> usableCopyAt(const File& file, const QString& entry);

// SHA-256 of the file's contents in lower-case hex, read in 8 MiB pieces.
// Throws SystemError when the file cannot be opened or read.
QString sha256(const QString& path);

// Why `candidate` is not the genuine `file` (wrong size, wrong digest, an
// unreadable file, or no expected digest configured in this build), or none
// when it is genuine.
std::optional<QString> problemWith(const File& file, const QString& candidate);
// Checks `candidate` with problemWith() and only when it is genuine renames
// it to `folder`/file.name (making the model's folder there when needed).
// Returns the problem otherwise; the candidate then stays where it is.
std::optional<QString> installVerified(const File& file, const QString& candidate, const QString& folder);

} // namespace ModelFiles
