// The picture vectors of `furrow worker`: what a picture shows, in words, and
// how it looks, in one vector of 768 values. The words are the object
// detector's classes (and any text recognised in the picture, when the caller
// has some): each class name's text vector, from the worker's own text
// embedder, weighted by how far the class's best score lies above
// `scoreFloor`, so a class that scores a little more or less in a recompressed
// copy moves the vector a little, never all at once. Each class vector is
// first moved away from what all object names share (less `centring` times
// their mean), so a query meets the pictures that show its object well above
// the rest rather than every labelled picture a little. The looks are the
// built-in picture embedder's features. Each block is a unit vector and the
// picture's vector is √wordsShare·words + √(1−wordsShare)·looks, normalised. The looks are a fixed random projection, nearly orthogonal to
// every text vector, so a text query meets a picture through its words
// (cosine ≈ √wordsShare · cos(query, words)), while two pictures meet by both:
// wordsShare · cos(words) + (1−wordsShare) · cos(looks). A picture without
// words is its looks alone. The scene classifier's classes (when it is
// installed) join the words the same way: each class's search words as a
// document, centred alike, weighted by how far its probability lies above the
// classifier's floor. One decode serves both blocks.
// Immutable after construction; `embed` may run on any thread on which the
// text function may.
#pragma once

#include "BuiltinImageEmbedder.h"
#include "ObjectDetector.h"
#include "SceneClassifier.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

class PictureEmbedder {
public:
    // Share of the words in the squared length of a picture's vector.
    static constexpr double wordsShare = 0.5;
    // Characters of recognised text that count.
    static constexpr int recognisedLimit = 1000;
    // How much of the class names' mean vector the words give up.
    static constexpr double centring = 0.8;
    // Detections at or below this score add nothing to the words.
    static constexpr float scoreFloor = 0.25f;

    // A unit vector of 768 floats (or zeros) for a wrapped document text.
    using TextEmbedding = std::function<std::vector<float>(const QString& wrapped)>;

    // `detector`, `scenes`: none when the worker has no detector or scene
    // classifier (pictures then have no words unless text is given).
    PictureEmbedder(TextEmbedding text, const ObjectDetector* detector, const SceneClassifier* scenes = nullptr);

    // A unit vector of 768 floats, or the reason the picture can't be read.
    std::variant<std::vector<float>, QString> embed(const QString& path) const;
    // The same for a decoded picture; `recognised` is text read in it.
    std::vector<float> embed(const QImage& picture, const QString& recognised = {}) const;

    // Embeds the class names once, ahead of the first picture with words, so
    // a worker pays for it while starting rather than in its first reply.
    void prepare() const {
        if (m_detector || m_scenes) (void)classMean();
    }

    // The detector's classes in the picture, strongest first, each once, with
    // "_" as spaces ("dining table").
    QStringList labels(const QImage& picture) const;
    // The document the words block embeds: labels, then recognised text.
    static QString wordsDocument(const QStringList& labels, const QString& recognised);
    // Each class found above `scoreFloor` with its best score.
    std::vector<std::pair<int, float>> classScores(const QImage& picture) const;
    // The scene classifier's classes above its floor, strongest first (none
    // without a classifier, or when it fails on the picture).
    std::vector<SceneClassifier::Scene> sceneScores(const QImage& picture) const;
    // The words block of a picture, a unit vector (empty without words).
    std::vector<float> words(const std::vector<std::pair<int, float>>& classes, const QString& recognised,
                             const std::vector<SceneClassifier::Scene>& scenes = {}) const;
    // √share·words + √(1−share)·looks, normalised; the looks alone when the
    // words are zeros.
    static std::vector<float> mix(const std::vector<float>& words, const std::vector<float>& looks);

    // Every constant that shapes picture vectors, with the detector's and the
    // scene classifier's checksums (or their absence); part of the worker's
    // revision. Defined here, like the looks' signature, so that the
    // text-only backend names both without linking any picture code.
    static QByteArray signature(const std::optional<QByteArray>& detectorChecksum, const std::optional<QByteArray>& sceneChecksum);

private:
    // A text's vector less `centring` times the class names' mean, as a
    // unit vector; empty when the text has no words.
    std::vector<double> centred(const QString& wrapped) const;
    const std::vector<double>& classMean() const;
    // The centred vector of a scene class's search words, made on first use.
    std::vector<double> sceneVector(int classId) const;

    TextEmbedding m_text;
    const ObjectDetector* m_detector;
    const SceneClassifier* m_scenes;
    BuiltinImageEmbedder m_looks;
    // Made on first use: a worker that never meets words never pays for it.
    mutable std::once_flag m_classesOnce;
    mutable std::vector<double> m_classMean;
    mutable std::vector<std::vector<double>> m_classVectors; // centred, unit
    // At most one per scene class; a picture's scenes are a few of them.
    mutable std::mutex m_sceneVectorsLock;
    mutable std::map<int, std::vector<double>> m_sceneVectors; // centred, unit

};

// The leading number counts changes to the mixing itself.
inline QByteArray PictureEmbedder::signature(const std::optional<QByteArray>& detectorChecksum,
                                            const std::optional<QByteArray>& sceneChecksum) {
    return QByteArrayLiteral("picture words and looks 2; words share ") + QByteArray::number(wordsShare, 'g', 17)
        + "; words: each class's document vector less " + QByteArray::number(centring, 'g', 17)
        + " × the class documents' mean, unit, weighted by its best score less " + QByteArray::number(double(scoreFloor), 'g', 9)
        + ", plus recognised text up to " + QByteArray::number(recognisedLimit) + " as a document, centred alike, weight 1; detector "
        + (detectorChecksum ? QByteArrayLiteral("sha256 ") + *detectorChecksum : QByteArrayLiteral("none")) + " min score "
        + QByteArray::number(double(ObjectDetector::defaultMinimumScore), 'g', 9) + " input "
        + QByteArray::number(ObjectDetector::inputSide) + "; scenes "
        + (sceneChecksum ? QByteArrayLiteral("sha256 ") + *sceneChecksum + ", each class's search words as a document, centred alike, "
                                                                            "weighted by its probability less the floor; "
                                 + SceneClassifier::signature()
                         : QByteArrayLiteral("none"))
        + "; looks " + BuiltinImageEmbedder::signature();
}
