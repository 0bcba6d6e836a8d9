// The index vocabulary every part of the core speaks: the kind of a file, of a
// segment and of a vector, the options of one indexing run with the
// fingerprint that ties an index to them, the prompt wrappers used before
// embedding, and the "code:" query prefix. Plain values, no I/O.
#pragma once

#include "Platform/EnumText.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

enum class FileKind { screenshot, image, pdf, doc, audio, video, code };

// Every kind in declaration order; kind lists are built from it.
inline constexpr std::array<FileKind, 7> allFileKinds{
    FileKind::screenshot, FileKind::image, FileKind::pdf, FileKind::doc,
    FileKind::audio, FileKind::video, FileKind::code};

QString toText(FileKind kind);
template <> std::optional<FileKind> fromText<FileKind>(QStringView text);

namespace FileKinds {
// Reads a kind stored either as its raw value or as a display word
// ("Documents", "screenshots"); trims and lower-cases first.
std::optional<FileKind> fromTitleOrRaw(QStringView text);
// Judges a file by its name alone; never answers `screenshot`.
FileKind classify(const QString& path);
} // namespace FileKinds

enum class SegmentKind { name, image, ocr, page, pageImage, chunk, audio, frame, lines, cells, visualTag };

QString toText(SegmentKind kind);
template <> std::optional<SegmentKind> fromText<SegmentKind>(QStringView text);

enum class Modality { none, text, image, audio };

inline constexpr std::array<Modality, 4> allModalities{
    Modality::none, Modality::text, Modality::image, Modality::audio};

QString toText(Modality modality);
template <> std::optional<Modality> fromText<Modality>(QStringView text);

struct IndexOptions {
    bool code = false;
    int codeStretch = 1800;
    int maxCodeBytes = 1'048'576;
    int maxNotebookBytes = 20'971'520;
    bool includeCode = false;
    bool includeDatasets = false;
    int minImageSide = 256;
    int bigPDFPages = 50;
    int pdfStep = 30;
    int docStep = 40;
    int maxPages = 5000;
    int maxChunks = 5000;
    int minPageText = 200;
    int photoBudget = 140;
    int screenshotBudget = 280;
    int pageBudget = 280;
    int frameBudget = 70;
    double frameInterval = 3.0;
    double audioWindow = 30.0;
    double audioHop = 25.0;
    QStringList excludedFolders;
    QSet<QString> excludedExtensions;

    // Built from the options that change what the index stores for a file.
    QString fingerprint() const;

    // Parses a typed list of file types ("*.PSD, .raw tmp") into lower-case
    // extensions without dots.
    static QSet<QString> extensions(const QString& text);

    bool operator==(const IndexOptions&) const = default;
};

// Writes a double in its shortest round-trip form, always with a fractional
// part ("3.0", "2.5").
QString shortestDecimal(double value);

namespace Prompts {
QString query(const QString& text);
QString codeQuery(const QString& text);
QString document(const std::optional<QString>& title, const QString& text);
QString document(const std::optional<QString>& title, const std::optional<QString>& context, const QString& text);
} // namespace Prompts

namespace CodeQuery {
inline const QString prefix = QStringLiteral("code:");
// The code-search text of a typed query, or nothing when it is not a code query.
std::optional<QString> text(const QString& query);
} // namespace CodeQuery
