// What the query language uses of neighbouring services that live with other
// subsystems: the colour families of the colour palettes, and narrow calls
// into the folder rules, the folder selection, the tags and provenance: one
// place where the query side meets them.
#pragma once

#include "Platform/EnumText.h"
#include "extract/ColorPalette.h"
#include "index/Model.h"

#include <QString>
#include <QStringList>
#include <optional>

// A colour family's text value is its long display title ("Amber / Orange").
QString toText(DominantColorName color);
template <> std::optional<DominantColorName> fromText<DominantColorName>(QStringView text);

namespace QueryNeighbours {

// A typed word or six-digit hex colour to its family, or none.
std::optional<DominantColorName> colorFromToken(QStringView token);
DominantColorName classifyRGB(float r, float g, float b);

// Names of key and password files that are never returned by a search.
bool isSecret(const QString& fileName);
// Why a folder is never walked (hidden, a build or cache folder, excluded,
// inside an excluded folder), or none.
std::optional<QString> skipReason(const QString& folder, const QString& home, const QStringList& excluded);
// The kind a search gives a file found by name, or none when the main index
// would not take it (code and data files, excluded types, secrets).
std::optional<FileKind> classify(const QString& path, const QSet<QString>& excludedExtensions);
// Trimmed, "~" expanded, standardised, symbolic links resolved when possible.
QString canonicalPath(const QString& path);
// "~" and "~user" at the start expanded to the home folder.
QString expandTilde(const QString& path);

// Case-insensitive; "gray" and "grey" name the same tag.
bool areTagsEqual(const QString& a, const QString& b);
// Whether the file carries the tag (read from the file's tag attribute).
bool hasTag(const QString& tag, const QString& path);

// Whether the recorded origin of the file matches the typed origin word.
bool originMatches(const QString& path, const QString& provenance);

} // namespace QueryNeighbours
