// The one way a store of this program reads its own small file (settings
// suites, the tag registry, remembered files, collections and the other JSON
// stores) and sets a damaged one aside. The file is opened without following
// a symbolic link: a store that is a link (left by another program, or a trap
// pointing at someone else's file) is damaged, read no further, and set aside
// as the link itself, so its target is neither read nor copied. JSON is read
// with a nesting limit, since a deeply nested document would exhaust the
// stack of every recursive walk over it (copies, comparisons, writing it
// back); no store nests more than a few levels. Any thread.
#pragma once

#include <QByteArray>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>
#include <variant>

namespace StoreFile {

// Deeper JSON than this is damaged.
inline constexpr int jsonDepthLimit = 256;
// Larger files are damaged (no store comes near it).
inline constexpr qint64 defaultSizeLimit = 64 * 1024 * 1024;

struct Missing {};
struct Damaged {
    QString reason;     // "is a symbolic link", "is not valid JSON", ...
    bool link = false;  // the store is a symbolic link: setting it aside loses nothing
};
using Bytes = std::variant<Missing, QByteArray, Damaged>;
using Json = std::variant<Missing, nlohmann::json, Damaged>;

// The bytes of the store at `path`: Missing when nothing is there; Damaged
// when it is a link, not a regular file, larger than `limit` or unreadable.
Bytes readBytes(const QString& path, qint64 limit = defaultSizeLimit);

// The store's JSON, as readBytes and then parseJson.
Json readJson(const QString& path, qint64 limit = defaultSizeLimit);

// JSON text parsed with the nesting limit; none (and why in `reason`) for
// text that is not JSON or nests deeper than jsonDepthLimit.
std::optional<nlohmann::json> parseJson(const QByteArray& bytes, QString* reason = nullptr);

// Renames the damaged store (the link itself when it is one; never its
// target) to "<path><suffix>", or "<path><suffix>-<time>" when that name is
// taken, so the store can start afresh and the user still finds what was
// there. Returns the new path; empty when nothing could be moved (then the
// store must not write over `path`).
QString setAside(const QString& path, const QString& suffix = QStringLiteral(".damaged"));

} // namespace StoreFile
