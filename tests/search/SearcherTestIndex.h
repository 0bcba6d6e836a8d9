// A small index built by a test: files, segments with texts and vectors,
// written through the index store so the schema and the full-text rows are
// the real ones. Vectors are made from a few base directions so a test can
// state each cosine exactly.
#pragma once

#include "index/Database.h"
#include "index/IndexStore.h"
#include "index/Vectors.h"
#include "indexing/Candidate.h"
#include "search/Searcher.h"
#include "support/TestSupport.h"

#include <cmath>
#include <memory>
#include <vector>

class SearcherTestIndex {
public:
    explicit SearcherTestIndex(const QString& file = IndexStore::mainFile)
        : store(std::make_shared<IndexStore>(folder.path(), file)) {}

    // A finished file row (with its name row); `onDisk` also writes the file.
    std::int64_t addFile(const QString& relative, FileKind kind, double mtime, std::int64_t size = 100,
                         const QString& state = QStringLiteral("done"), const QMap<QString, QString>& info = {},
                         bool onDisk = false)
    {
        const QString path = onDisk ? folder.write(relative, QByteArray(int(size), 'x')) : folder.file(relative);
        const std::int64_t id = store->insert(Candidate{path, kind, size, mtime, 0, 0});
        store->finish(id, state, std::nullopt, info);
        return id;
    }

    std::int64_t addText(std::int64_t file, SegmentKind kind, const QString& text,
                         std::optional<double> loc = std::nullopt, std::optional<QString> excerpt = std::nullopt)
    {
        return store->addSegment(file, kind, Modality::text, loc, std::nullopt, excerpt, text, std::nullopt);
    }

    std::int64_t addVector(std::int64_t file, SegmentKind kind, Modality modality, const std::vector<float>& vector,
                           std::optional<double> loc = std::nullopt, const std::optional<QString>& text = std::nullopt)
    {
        return store->addSegment(file, kind, modality, loc, std::nullopt, std::nullopt, text, vector);
    }

    // A segment whose vector blob is stored as given, whatever its length.
    std::int64_t addRawVector(std::int64_t file, const QByteArray& blob)
    {
        store->db().run(QStringLiteral("INSERT INTO segments(file, kind, modality, vec) VALUES(?, 'image', 'image', ?)"),
                        {SQLValue(file), SQLValue(blob)});
        return store->db().lastInsertID();
    }

    QString path(const QString& relative) const { return folder.file(relative); }

    // Unit vector with cosine `c` to base direction `axis`, the rest of its
    // length along the direction `other`.
    static std::vector<float> direction(double c, int axis = 0, int other = 1)
    {
        std::vector<float> v(Vectors::dimension, 0.0f);
        v[std::size_t(axis)] = float(c);
        v[std::size_t(other)] = float(std::sqrt(std::max(0.0, 1 - c * c)));
        return v;
    }

    TempFolder folder;
    std::shared_ptr<IndexStore> store;
};
