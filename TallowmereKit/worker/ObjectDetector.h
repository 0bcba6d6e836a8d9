// The object detector behind a picture's visual tags and person boxes: the
// detection transformer of the model hub (detr-resnet-50, the 80 everyday
// object classes of COCO) run by DetectionTransformer. A picture is scaled,
// its aspect kept, so that its shorter side is `inputSide` pixels and its
// longer at most `longestSide` (fewer than the model's own preprocessing
// takes, 800 and 1333: a fifth of the cost, and the sample photos keep their
// objects, with fewer wrong ones beside them), its colours normalised as the
// model's preprocessor_config.json says. Each of the model's object queries gives a class (the softmax over
// the classes and "no object", the strongest class) and a box; those at or
// above a score are kept. Where the worker finds the files: the folder
// "detr-resnet-50" in FURROW_MODELS, else the installation's
// share/tallowmere/models, else the build tree's models folder; none when
// FURROW_DETECTOR_MODEL is "none". Immutable after construction: `detect`
// may run on many threads at once (each picture on its caller's thread).
#pragma once

#include "DetectionTransformer.h"
#include "DetectorModelFiles.h"

#include <QImage>
#include <QRectF>
#include <QString>
#include <optional>
#include <vector>

class ObjectDetector {
public:
    static constexpr int inputSide = 384;
    static constexpr int longestSide = 640;
    static constexpr int classCount = 80;
    // Below this score a detection is taken for noise. Calibrated on the
    // sample photos of python3-skimage at the input size above: their
    // objects scored 0.92 to 1.0 (the cat, the cup, spoon and table, both
    // motorcycles, the astronaut, the horse, the cameraman and the tie at
    // his collar); the strongest
    // wrong classes in the photos 0.84 (a bench beside a motorcycle), 0.79
    // (a second cameraman) and 0.38 (a bed under the cat). Drawings and
    // microscope pictures, no photos of everyday scenes, still get a few
    // near-certain wrong classes (a vase for the retina at 0.98).
    static constexpr float defaultMinimumScore = 0.9f;

    struct Detection {
        int classId = 0; // 0 … classCount - 1, see className
        float score = 0;
        QRectF box; // in fractions of the picture's width and height
    };

    // Reads the model in `folder` (and its packed weights, see
    // DetectionTransformer). Throws TallowmereError when a file is missing,
    // unreadable, cut short or not the expected model, or its class names
    // are not the ones this detector knows.
    explicit ObjectDetector(const QString& folder, const QString& packFile = DetectionTransformer::defaultPackFile());

    // Detections at or above `minimumScore`, strongest first. A null picture
    // gives none.
    std::vector<Detection> detect(const QImage& picture, float minimumScore = defaultMinimumScore) const;
    // The picture as the model's input: scaled as above, RGB.
    static QImage scaledForInput(const QImage& picture);
    // The pass itself over a picture already scaledForInput.
    DetectionTransformer::Output run(const QImage& scaled, const ParallelRun& parallel = {}) const;
    const DetectionTransformer& model() const { return m_model; }

    // The class's identifier: the model's own name for it, lower-case,
    // words joined by "_".
    static QString className(int classId);
    // The model's id of the class (its config.json's id2label).
    static int modelId(int classId);

    const QByteArray& checksum() const { return m_model.checksum(); }

    // The folder holding the model, found as above, or none.
    static std::optional<QString> locate() { return DetectorModelFiles::locate(); }
    // The build tree's copy (tests and benchmarks use it directly).
    static QString buildTreeFolder() { return DetectorModelFiles::buildTreeFolder(); }
    // The detector of the located model, read once and shared; none when the
    // files are missing or unreadable (the reason is logged once).
    static const ObjectDetector* shared();
    // The checksum of the located model's files, without reading the model
    // (the query encoder names the detector in its revision without loading
    // it); none when there is no model or it can't be read.
    static std::optional<QByteArray> locatedChecksum() { return DetectorModelFiles::locatedChecksum(); }

private:
    DetectionTransformer m_model;
};
