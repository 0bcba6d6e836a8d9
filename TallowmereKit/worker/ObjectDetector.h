// The object detector behind a picture's visual tags: a CenterNet model
// (MobileNetV3 backbone, 80 everyday object classes) read from centernet.json
// and centernet.bin and run by GraphModel. A picture is scaled to 512×512
// (aspect not kept, as the model was trained), its RGB channels taken as 0…255,
// and
// the model's own heat-map decoding gives its 100 strongest centres; those
// at or above a score are kept. Where the worker finds the files: the folder
// "centernet" in FURROW_MODELS, else the installation's share/tallowmere/models,
// else the build tree's models folder; none when FURROW_DETECTOR_MODEL is "none".
// Immutable after construction: `detect` may run on many threads at once.
#pragma once

#include "DetectorModelFiles.h"
#include "GraphModel.h"

#include <QImage>
#include <QRectF>
#include <QString>
#include <optional>
#include <vector>

class ObjectDetector {
public:
    static constexpr int inputSide = 512;
    static constexpr int classCount = 80;
    // Below this score a detection is taken for noise. Calibrated on the
    // sample photos of python3-skimage: the main object of each scored 0.46
    // to 0.61, the strongest wrong class 0.28 (a bottle beside a motorcycle).
    static constexpr float defaultMinimumScore = 0.3f;

    struct Detection {
        int classId = 0;
        float score = 0;
        QRectF box; // in fractions of the picture's width and height
    };

    // Reads the model in `folder`. Throws TallowmereError when a file is
    // missing, unreadable or not the expected graph.
    explicit ObjectDetector(const QString& folder);

    // Detections at or above `minimumScore`, strongest first. A null picture
    // gives none.
    std::vector<Detection> detect(const QImage& picture, float minimumScore = defaultMinimumScore) const;
    // The raw model outputs for an input already scaled (1×512×512×3, 0…255).
    std::vector<GraphModel::Tensor> run(GraphModel::Tensor input) const;

    // The class's identifier: lower-case English words joined by "_".
    static QString className(int classId);

    const QByteArray& checksum() const { return m_graph.checksum(); }
    // See GraphModel::multiplyAdds.
    int64_t multiplyAdds() const { return m_graph.multiplyAdds(); }

    // The folder holding the model, found as above, or none.
    static std::optional<QString> locate() { return DetectorModelFiles::locate(); }
    // The build tree's copy (tests and benchmarks use it directly).
    static QString buildTreeFolder() { return DetectorModelFiles::buildTreeFolder(); }
    // The detector of the located model, read once and shared; none when the
    // files are missing or unreadable (the reason is logged once).
    static const ObjectDetector* shared();
    // The checksum of the located model's files, read once without building
    // the graph (the query encoder names the detector in its revision without
    // loading it); none when there is no model or it can't be read.
    static std::optional<QByteArray> locatedChecksum() { return DetectorModelFiles::locatedChecksum(); }

private:
    GraphModel m_graph;
};
