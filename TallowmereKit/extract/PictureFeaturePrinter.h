// Makes pictures' feature prints (PictureFeaturePrint) with the DINOv2
// encoder of the installation: the indexer once per picture as it reads it,
// the look-alike scan for a picture indexed before prints were kept. The
// model is read on first use, once per printer; a model that is missing,
// cut short or damaged leaves the printer unavailable with the reason
// (`error`, logged once), and its callers fall back to the hand-made
// look-alike print. Thread-safe: any number of threads may print at once.
#pragma once

#include "extract/PictureFeaturePrint.h"

#include <QString>

#include <memory>
#include <mutex>
#include <optional>

class Dinov2Encoder;

class PictureFeaturePrinter {
public:
    // The model folder's name among the installation's models.
    static inline const QString folderName = QStringLiteral("dinov2-small");
    // "none" turns the shared printer off (read on every call to shared()).
    static constexpr const char* switchVariable = "FURROW_PICTURE_PRINT_MODEL";

    // The printer of the located model (FURROW_MODELS, the installation, the
    // build tree); one without a model while FURROW_PICTURE_PRINT_MODEL is "none".
    static PictureFeaturePrinter& shared();
    // The printer of the model in `folder`, its packed weights in `packFile`
    // (none: the encoder's default).
    explicit PictureFeaturePrinter(std::optional<QString> folder, std::optional<QString> packFile = std::nullopt);
    ~PictureFeaturePrinter();
    PictureFeaturePrinter(const PictureFeaturePrinter&) = delete;
    PictureFeaturePrinter& operator=(const PictureFeaturePrinter&) = delete;

    // Reads the model when not yet tried; false when it can't be used.
    bool available() const;
    // Why the model can't be used; empty while it can.
    QString error() const;

    // The print of a decoded picture; none for a null picture or without a model.
    std::optional<PictureFeaturePrint> printOf(const QImage& picture) const;
    // The print of the picture file at `path`; none when it is no picture,
    // cannot be decoded, or there is no model.
    std::optional<PictureFeaturePrint> printOfFile(const QString& path) const;

private:
    const Dinov2Encoder* encoder() const;

    std::optional<QString> m_folder;
    std::optional<QString> m_packFile;
    mutable std::once_flag m_loaded;
    mutable std::unique_ptr<Dinov2Encoder> m_encoder;
    mutable QString m_error;
};
