// What a whole picture shows, as the words a person searches for: the 1,000
// ImageNet classes of a ViT classifier (VisionTransformer, from the folder
// "vit-base-patch16-224" found as SceneModelFiles says; none when
// FURROW_SCENE_MODEL is "none"). A picture is scaled to 224×224 (aspect not
// kept, as the model was trained), and its classes whose probability lies
// above `probabilityFloor` are its scenes, strongest first. Each class's name
// is a list of synonyms ("tabby, tabby cat"); its search words keep them all
// but the scientific names and add the everyday word of its family where no
// synonym says it ("sorrel" is a horse, "Chihuahua" a dog). PictureEmbedder
// adds the scenes to a picture's words, VisionClassifier to its tags.
// Immutable after construction: `classify` may run on many threads at once.
#pragma once

#include "SceneModelFiles.h"
#include "VisionTransformer.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

class SceneClassifier {
public:
    // Calibrated on python3-skimage's samples and plain colour fields: a
    // field of one colour gives no class above 0.071, the photos their
    // object at 0.3 to 0.99 (the astronaut's shuttle and mask at 0.15 and
    // 0.17), so a plain picture names nothing.
    static constexpr float probabilityFloor = 0.15f;
    // At most this many scenes per picture.
    static constexpr int mostScenes = 5;

    struct Scene {
        int classId = 0;
        float probability = 0;
    };

    // Reads the model in `folder` (see VisionTransformer); throws
    // TallowmereError when it can't be read or is not the expected model.
    explicit SceneClassifier(const QString& folder, const QString& packFile = VisionTransformer::defaultPackFile());

    // The scenes above the floor, strongest first; none for a null picture.
    std::vector<Scene> classify(const QImage& picture, const ParallelRun& parallel = {}) const;
    // Every class's probability (softmax of the logits, in double).
    std::vector<double> probabilities(const QImage& picture, const ParallelRun& parallel = {}) const;
    // The network's input: the picture scaled to 224×224, three bytes (red,
    // green, blue) per pixel, row by row.
    static std::vector<uint8_t> inputPixels(const QImage& picture);

    int classCount() const { return int(m_words.size()); }
    // The class's search words, as above; empty for an id out of range.
    QStringList searchWords(int classId) const;
    // The same from a class's name as the model gives it.
    static QStringList searchWords(int classId, const QString& className);

    const QByteArray& checksum() const { return m_network.checksum(); }
    const VisionTransformer& network() const { return m_network; }

    // The folder holding the model, found as above, or none.
    static std::optional<QString> locate() { return SceneModelFiles::locate(); }
    // The build tree's copy (tests and benchmarks use it directly).
    static QString buildTreeFolder() { return SceneModelFiles::buildTreeFolder(); }
    // The classifier of the located model, read once and shared; none when
    // the files are missing or can't be read (the reason is logged once).
    static const SceneClassifier* shared();
    // See SceneModelFiles::locatedChecksum.
    static std::optional<QByteArray> locatedChecksum() { return SceneModelFiles::locatedChecksum(); }

    // Every constant that shapes the scenes; part of the picture vectors'
    // revision. Defined here: the text-only backend names it without
    // linking any picture code.
    static QByteArray signature();

private:
    VisionTransformer m_network;
    std::vector<QStringList> m_words;
};

// The leading number counts changes to the search words.
inline QByteArray SceneClassifier::signature() {
    return QByteArrayLiteral("scenes 1: synonyms less scientific names, plus family words; above ")
        + QByteArray::number(double(probabilityFloor), 'g', 9) + ", at most " + QByteArray::number(mostScenes) + "; input scaled smooth to "
        + QByteArray::number(VisionTransformer::inputSide) + "; " + VisionTransformer::signature();
}
