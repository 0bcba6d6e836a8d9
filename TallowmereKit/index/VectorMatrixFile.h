// The vector matrix of an index file kept beside it ("index.sqlite.vectors"),
// so that a short-lived searcher (`furrow search`) maps it instead of reading
// every vector out of SQLite: per row the segment, the file, the modality and
// whether the row counts for the z-score statistics, then every row's
// half-precision values and sign vector, each array 64-byte aligned. It names
// the index's vector stamp (the meta value "vector_generation", which
// triggers on `segments` and `files` move on with every change that reaches
// these rows), and is used only while the index still carries that very
// stamp; a file whose size, header or stamp does not fit is ignored and the
// rows are read from SQLite as before. Written whole and atomically (mode
// 0600) by the searcher that read the rows; any thread.
#pragma once

#include "index/Model.h"
#include "index/Vectors.h"
#include "Platform/MappedFile.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class VectorMatrixFile {
public:
    // The rows to write, as a searcher holds them.
    struct Rows {
        std::span<const std::int64_t> segments, files;
        std::span<const Modality> modalities;
        std::span<const std::uint8_t> setsScale;
        const std::uint16_t* halves = nullptr;     // rows × dimension
        const BinaryVector256* binary = nullptr;   // rows
    };

    // `<index file>.vectors`.
    static QString pathFor(const QString& indexFile);

    // Writes the rows for `stamp`; throws SystemError when it can't.
    static void write(const QString& path, const QString& stamp, const Rows& rows);

    // The file when it holds rows for exactly `stamp`; nothing otherwise.
    static std::unique_ptr<VectorMatrixFile> open(const QString& path, const QString& stamp);
    // The file whatever stamp it holds (stamp() says which), for a reader
    // that learns the index's stamp only later and then compares.
    static std::unique_ptr<VectorMatrixFile> openAnyStamp(const QString& path);

    // The stamp the rows were written for.
    const QString& stamp() const { return m_stamp; }

    std::int64_t rows() const { return m_rows; }
    std::span<const std::int64_t> segments() const { return {m_segments, std::size_t(m_rows)}; }
    std::span<const std::int64_t> files() const { return {m_files, std::size_t(m_rows)}; }
    std::span<const std::uint8_t> modalities() const { return {m_modalities, std::size_t(m_rows)}; }
    std::span<const std::uint8_t> setsScale() const { return {m_setsScale, std::size_t(m_rows)}; }
    const std::uint16_t* halves() const { return m_halves; }
    const BinaryVector256* binary() const { return m_binary; }

private:
    explicit VectorMatrixFile(std::unique_ptr<MappedFile> file) : m_file(std::move(file)) {}
    static std::unique_ptr<VectorMatrixFile> open(const QString& path, const QString* stamp);
    std::unique_ptr<MappedFile> m_file;
    QString m_stamp;
    std::int64_t m_rows = 0;
    const std::int64_t* m_segments = nullptr;
    const std::int64_t* m_files = nullptr;
    const std::uint8_t* m_modalities = nullptr;
    const std::uint8_t* m_setsScale = nullptr;
    const std::uint16_t* m_halves = nullptr;
    const BinaryVector256* m_binary = nullptr;
};
