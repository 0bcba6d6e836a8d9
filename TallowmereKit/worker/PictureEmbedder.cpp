/*
 * Turns a picture into one vector of length 1 that blends what can be said about it with how it
 * looks. Detected classes, scenes and recognised text are each embedded as a short document,
 * centred on the mean of the detector's class names and summed by weight in words; mix then joins
 * that with the vector from m_looks. The class vectors and their mean are built once, on first
 * need, and scene vectors are cached under a lock, so const methods do change shared state. A
 * missing detector, scene classifier or text just adds nothing.
 */
#include "PictureEmbedder.h"

#include "EmbeddingMath.h"
#include "ObjectDetector.h"

#include "Platform/Error.h"
#include "index/Model.h"

#include <QDebug>
#include <QSet>
#include <algorithm>
#include <cmath>

// Both pointers may be null, which switches that source off. They are kept as given and not owned,
// so what they point to must outlive this object.
PictureEmbedder::PictureEmbedder(TextEmbedding text, const ObjectDetector* detector, const SceneClassifier* scenes)
    : m_text(std::move(text)), m_detector(detector), m_scenes(scenes) {}

QStringList PictureEmbedder::labels(const QImage& picture) const {
    QStringList found;
    // classScores has already dropped what is at or below scoreFloor and kept one score per class,
    // so no label repeats; the minimum here applies on top of that.
    for (const auto& [classId, score] : classScores(picture))
        if (score >= ObjectDetector::defaultMinimumScore)
            found << ObjectDetector::className(classId).replace(QLatin1Char('_'), QLatin1Char(' '));
    return found;
}

QString PictureEmbedder::wordsDocument(const QStringList& labels, const QString& recognised) {
    QString text = labels.join(QStringLiteral(", "));
    // Whitespace is collapsed before the cut, so runs of blanks and line breaks don't use up the
    // limit. Labels "dog" and "car" with the text " Stop\n here " give "dog, car. Stop here".
    const QString read = recognised.simplified().left(recognisedLimit);
    if (!read.isEmpty()) text += (text.isEmpty() ? QString() : QStringLiteral(". ")) + read;
    return Prompts::document(std::nullopt, text);
}

const std::vector<double>& PictureEmbedder::classMean() const {
    // Concurrent first callers wait here until one has filled both m_classMean and m_classVectors.
    // If m_text throws, the flag stays unset and the next call starts over, with the mean reset by
    // the assign below.
    std::call_once(m_classesOnce, [this] {
        std::vector<std::vector<float>> raw;
        m_classMean.assign(size_t(EmbeddingMath::dimension), 0.0);
        for (int id = 0; id < ObjectDetector::classCount; ++id) {
            raw.push_back(m_text(wordsDocument({ObjectDetector::className(id).replace(QLatin1Char('_'), QLatin1Char(' '))}, {})));
            // A vector of another size is replaced by zeros, which keeps the index in `raw` equal
            // to the class id and the loops inside their bounds.
            if (raw.back().size() != m_classMean.size()) raw.back().assign(m_classMean.size(), 0.0f);
            for (size_t i = 0; i < m_classMean.size(); ++i) m_classMean[i] += double(raw.back()[i]) / ObjectDetector::classCount;
        }
        // A second pass, since the mean is known only after every class has been embedded.
        for (const std::vector<float>& vector : raw) {
            std::vector<double> moved(vector.size());
            double squares = 0.0;
            for (size_t i = 0; i < vector.size(); ++i) {
                moved[i] = double(vector[i]) - centring * m_classMean[i];
                squares += moved[i] * moved[i];
            }
            // A vector that centring leaves at zero is divided by 1 and stays zero instead of
            // becoming NaN.
            const double length = squares > 0.0 ? std::sqrt(squares) : 1.0;
            for (double& v : moved) v /= length;
            m_classVectors.push_back(std::move(moved));
        }
    });
    return m_classMean;
}

// Moves a text's vector by the same share of the class mean as the class vectors and scales it to
// length 1, so that words can add them on equal terms. An empty result means there is nothing to
// add.
std::vector<double> PictureEmbedder::centred(const QString& wrapped) const {
    const std::vector<float> vector = m_text(wrapped);
    const std::vector<double>& mean = classMean();
    // A text the embedder finds no words in stays without words.
    if (vector.size() != mean.size() || std::all_of(vector.begin(), vector.end(), [](float v) { return v == 0.0f; })) return {};
    std::vector<double> moved(vector.size());
    double squares = 0.0;
    for (size_t i = 0; i < vector.size(); ++i) {
        moved[i] = double(vector[i]) - centring * mean[i];
        squares += moved[i] * moved[i];
    }
    if (!(squares > 0.0)) return {};
    const double length = std::sqrt(squares);
    for (double& v : moved) v /= length;
    return moved;
}

std::vector<std::pair<int, float>> PictureEmbedder::classScores(const QImage& picture) const {
    std::vector<std::pair<int, float>> found;
    if (!m_detector || picture.isNull()) return found;
    try {
        QSet<int> seen;
        for (const ObjectDetector::Detection& detection : m_detector->detect(picture, scoreFloor)) {
            // The first detection of a class counts, in the order detect returns them; later ones
            // are skipped, so three dogs weigh no more than one. The negated comparison also drops
            // a NaN score.
            if (!(detection.score > scoreFloor) || seen.contains(detection.classId)) continue;
            seen.insert(detection.classId);
            found.emplace_back(detection.classId, detection.score);
        }
    } catch (const TallowmereError& error) {
        // The picture still gets its looks.
        qWarning().noquote() << "object detection failed:" << error.message();
    }
    return found;
}

std::vector<SceneClassifier::Scene> PictureEmbedder::sceneScores(const QImage& picture) const {
    if (!m_scenes || picture.isNull()) return {};
    try {
        return m_scenes->classify(picture);
    } catch (const TallowmereError& error) {
        // The picture still gets its looks and the detector's words.
        qWarning().noquote() << "scene classification failed:" << error.message();
        return {};
    }
}

// Needs m_scenes to be set and classId to be in its range; words checks both before calling.
std::vector<double> PictureEmbedder::sceneVector(int classId) const {
    {
        const std::lock_guard lock(m_sceneVectorsLock);
        if (const auto found = m_sceneVectors.find(classId); found != m_sceneVectors.end()) return found->second;
    }
    // Embedded outside the lock: every thread makes the same bits.
    std::vector<double> vector = centred(wordsDocument(m_scenes->searchWords(classId), {}));
    const std::lock_guard lock(m_sceneVectorsLock);
    // If another thread stored this scene meanwhile, emplace keeps that entry and returns it. The
    // result is a copy, so the caller holds no reference into the map once the lock is released.
    return m_sceneVectors.emplace(classId, std::move(vector)).first->second;
}

std::vector<float> PictureEmbedder::words(const std::vector<std::pair<int, float>>& classes, const QString& recognised,
                                          const std::vector<SceneClassifier::Scene>& scenes) const {
    std::vector<double> sum;
    const auto add = [&](const std::vector<double>& vector, double weight) {
        if (vector.empty()) return;
        if (sum.empty()) sum.assign(vector.size(), 0.0);
        for (size_t i = 0; i < vector.size(); ++i) sum[i] += weight * vector[i];
    };
    // Has to come before the loop: until the class vectors are built, m_classVectors is empty and
    // the range check would skip every class.
    if (!classes.empty()) classMean();
    // The weight is the distance above the floor, so a class that barely passes adds almost
    // nothing and the sum doesn't jump as a score crosses it. Scenes are weighted in the same way.
    for (const auto& [classId, score] : classes)
        if (classId >= 0 && classId < int(m_classVectors.size())) add(m_classVectors[size_t(classId)], double(score - scoreFloor));
    if (m_scenes)
        for (const SceneClassifier::Scene& scene : scenes)
            if (scene.classId >= 0 && scene.classId < m_scenes->classCount() && scene.probability > SceneClassifier::probabilityFloor)
                add(sceneVector(scene.classId), double(scene.probability - SceneClassifier::probabilityFloor));
    // Blank text is left out here, as it would otherwise be embedded as an empty document and
    // added with full weight.
    if (!recognised.simplified().isEmpty()) add(centred(wordsDocument({}, recognised)), 1.0);
    double squares = 0.0;
    for (const double v : sum) squares += v * v;
    // Nothing was added, or the parts cancelled out. The empty vector tells mix to use the looks
    // alone.
    if (!(squares > 0.0)) return {};
    const double length = std::sqrt(squares);
    std::vector<float> vector(sum.size());
    for (size_t i = 0; i < sum.size(); ++i) vector[i] = float(sum[i] / length);
    return vector;
}

std::vector<float> PictureEmbedder::mix(const std::vector<float>& words, const std::vector<float>& looks) {
    std::vector<double> values(size_t(EmbeddingMath::dimension), 0.0);
    const auto add = [&](const std::vector<float>& block, double weight) {
        double squares = 0.0;
        for (const float v : block) squares += double(v) * double(v);
        // Skips a block that is empty, of another size, all zeros or not finite, so one bad block
        // can't spoil the other.
        if (block.size() != values.size() || !(squares > 0.0) || !std::isfinite(squares)) return;
        // Brings the block to length `weight` whatever its own length: one of length 5 is
        // multiplied by weight / 5.
        const double scale = weight / std::sqrt(squares);
        for (size_t i = 0; i < values.size(); ++i) values[i] += scale * double(block[i]);
    };
    // The weights are square roots so that their squares, the shares of words and looks, add up to
    // 1.
    add(words, std::sqrt(wordsShare));
    add(looks, std::sqrt(1.0 - wordsShare));
    double squares = 0.0;
    for (const double v : values) squares += v * v;
    std::vector<float> vector(values.size(), 0.0f);
    if (!(squares > 0.0)) return vector;
    // Both blocks are added in the same dimensions, so the sum has length 1 only when they are at
    // right angles. With equal shares and equal directions it would be 0.707 + 0.707 = 1.414. This
    // step also brings a lone block back to full length.
    const double length = std::sqrt(squares);
    for (size_t i = 0; i < values.size(); ++i) vector[i] = float(values[i] / length);
    return vector;
}

std::vector<float> PictureEmbedder::embed(const QImage& picture, const QString& recognised) const {
    const std::vector<float> looks = m_looks.embed(picture);
    return mix(words(classScores(picture), recognised, sceneScores(picture)), looks);
}

std::variant<std::vector<float>, QString> PictureEmbedder::embed(const QString& path) const {
    auto decoded = BuiltinImageEmbedder::decode(path, BuiltinImageEmbedder::decodeSide);
    // A decoding failure is returned as its message, and nothing is embedded.
    if (auto* error = std::get_if<QString>(&decoded)) return *error;
    return embed(std::get<QImage>(decoded));
}

