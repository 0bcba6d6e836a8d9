// Turns one source file or Jupyter notebook into what the code index stores:
// stretches of whole lines (or whole cells) small enough to embed as one
// text, the file's display title, its repository folder and counts. Refuses
// files that are not text, hold a private key, were made by a program or are
// minified. Also names a path's language and summarises a stretch in one line.
//
// Called by the indexing pipeline for every file sent to the code index, and
// by result rows and previews for `language`. Stateless over immutable
// tables; any thread. Lengths count user-perceived characters.
#pragma once

#include "index/Model.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace CodeExtractor {

struct Piece {
    QString text;  // at most 4000 characters
    int first = 0; // 1-based line (or cell) numbers
    int last = 0;
    bool operator==(const Piece&) const = default;
};

struct File {
    std::vector<Piece> pieces;
    QString title;
    std::optional<QString> repo;
    int lines = 0;
    std::optional<int> cells;  // notebooks only
    bool operator==(const File&) const = default;
};

struct Place {
    std::optional<QString> repo;
    QString title;
    bool operator==(const Place&) const = default;
};

// "C++ header", "Makefile", "Text", "XYZ".
QString language(const QString& path);
// Throws ExtractError for refusals and unreadable files.
File read(const QString& path, const IndexOptions& options);
// One line of at most 160 characters (plus an ellipsis) for a stretch.
QString summary(const QString& text);

// Inner steps, exposed for their tests.
Place place(const QString& path);
QStringList notebookCells(const QByteArray& bytes);
int lineCount(const QString& text);
void check(const QString& text, bool source);
std::vector<Piece> lines(const QString& text, int size);
std::vector<Piece> cells(const QStringList& cells, int size);

} // namespace CodeExtractor
