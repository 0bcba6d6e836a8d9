/*
 * Loads the encoder lazily and runs pictures through it. available, error, printOf and printOfFile
 * all go through encoder(), which makes the one load attempt and leaves either m_encoder or
 * m_error set. After that attempt neither member changes, which is why they are read without a
 * lock. A failed load is final for the printer's lifetime.
 */
#include "extract/PictureFeaturePrinter.h"

#include "extract/ImageExtractor.h"
#include "worker/Dinov2Encoder.h"
#include "worker/ModelFolders.h"

#include "Platform/Error.h"

#include <QDebug>

#include <exception>

PictureFeaturePrinter& PictureFeaturePrinter::shared() {
    // Asked on every call, so that a test program that turns the model off
    // for most of its tests can turn it on for one.
    static PictureFeaturePrinter off(std::nullopt);
    if (qEnvironmentVariable(switchVariable) == QLatin1String("none")) return off;
    // The folder is located once, on the first call that gets here; later calls reuse the printer,
    // even after the switch has been "none" for a while.
    static PictureFeaturePrinter printer(ModelFolders::locate(folderName, switchVariable, QStringLiteral("model.safetensors")));
    return printer;
}

PictureFeaturePrinter::PictureFeaturePrinter(std::optional<QString> folder, std::optional<QString> packFile)
    : m_folder(std::move(folder)), m_packFile(std::move(packFile)) {}

// Defined here, where Dinov2Encoder is a complete type; unique_ptr can't delete it from the
// header's forward declaration.
PictureFeaturePrinter::~PictureFeaturePrinter() = default;

const Dinov2Encoder* PictureFeaturePrinter::encoder() const {
    // Threads arriving during the load wait for it. The exception is caught inside, because one
    // leaving call_once would leave the flag unset and the next call would load again.
    std::call_once(m_loaded, [this] {
        if (!m_folder) {
            m_error = QStringLiteral("no picture model (%1) is installed").arg(folderName);
            return;
        }
        try {
            m_encoder = m_packFile ? std::make_unique<Dinov2Encoder>(*m_folder, *m_packFile) : std::make_unique<Dinov2Encoder>(*m_folder);
        } catch (const std::exception& error) {
            m_error = QStringLiteral("the picture model in %1 can't be read: %2").arg(*m_folder, failureText(error));
            qWarning().noquote() << m_error << "- look-alike pictures are compared by their hand-made prints";
        }
    });
    return m_encoder.get();
}

bool PictureFeaturePrinter::available() const { return encoder() != nullptr; }

QString PictureFeaturePrinter::error() const {
    // Called for its effect: m_error is filled only by the load attempt.
    encoder();
    return m_error;
}

std::optional<PictureFeaturePrint> PictureFeaturePrinter::printOf(const QImage& picture) const {
    const Dinov2Encoder* model = encoder();
    if (!model || picture.isNull()) return std::nullopt;
    std::vector<std::vector<std::uint8_t>> inputs;
    // Inputs go in as 0, 90 and 180 degrees. PictureFeaturePrint::match takes a vector's place in
    // the list as its turn, so the order matters.
    for (int turn = 0; turn < PictureFeaturePrint::turns; ++turn)
        inputs.push_back(PictureFeaturePrint::inputOf(picture, turn * 90, Dinov2Encoder::inputSide));
    // The spans point into `inputs`, which must stay alive and unchanged until encodeMany returns.
    const std::vector<std::span<const std::uint8_t>> spans(inputs.begin(), inputs.end());
    std::vector<float> values;
    for (const std::vector<float>& print : model->encodeMany(spans)) values.insert(values.end(), print.begin(), print.end());
    return PictureFeaturePrint(std::move(values), PictureFeaturePrint::coloursOf(picture));
}

std::optional<PictureFeaturePrint> PictureFeaturePrinter::printOfFile(const QString& path) const {
    // Asked first so that no file is decoded when no print can be made.
    if (!available()) return std::nullopt;
    QImage picture;
    try {
        picture = ImageExtractor::decode(path);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    return printOf(picture);
}
