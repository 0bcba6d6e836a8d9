/*
 * Builds a picture's tag list from three sources: people found, labels from two model-based
 * classifiers, and the palette's colours. tags gathers the labels in order of priority, tagsFrom
 * filters them behind the person words and drops repeats, and colorTags adds its words at the end.
 * A classifier that is absent or throws a TallowmereError leaves the other sources in place.
 */
#include "extract/VisionClassifier.h"

#include "extract/ColorPalette.h"
#include "extract/ImageExtractor.h"
#include "extract/TextUnits.h"
#include "extract/libraries/PersonDetector.h"
#include "worker/ObjectDetector.h"
#include "worker/SceneClassifier.h"

#include "Platform/Error.h"

#include <QDebug>
#include <QSet>

namespace {

// Detection needs no more than this; decoding a 50-megapixel photo whole would.
constexpr int decodeSide = 1024;

}  // namespace

namespace VisionClassifier {

// Does not depend on the two shared classifiers, since tags skips whichever is null.
bool isAvailable() { return true; }

QStringList tagsFrom(int people, const QList<Label>& labels) {
    QStringList tags;
    if (people == 1)
        tags << QStringLiteral("person") << QStringLiteral("human") << QStringLiteral("face") << QStringLiteral("individual");
    else if (people >= 2)
        tags << QStringLiteral("people") << QStringLiteral("faces") << QStringLiteral("couple") << QStringLiteral("group")
             << QStringLiteral("two people") << QStringLiteral("persons");
    // The limit counts positions, not accepted labels: a label dropped for low confidence still
    // uses up one of the 15.
    for (qsizetype i = 0; i < std::min<qsizetype>(labels.size(), 15); ++i) {
        if (labels[i].confidence < 0.15f) continue;
        QString label = labels[i].identifier;
        // Trimming comes after the replacement, so "_cat_" ends as "cat" and its outer underscores
        // don't count towards the three characters.
        label = TextUnits::trimmed(label.replace(QLatin1Char('_'), QLatin1Char(' ')));
        if (!label.isEmpty() && TextUnits::count(label) >= 3) tags << label;
    }
    QSet<QString> seen;
    QStringList unique;
    for (const QString& tag : tags)
        if (!seen.contains(tag.toLower())) {
            // The lower-case form is only the key; the first spelling met is the one returned.
            seen.insert(tag.toLower());
            unique << tag;
        }
    return unique;
}

QStringList tags(const QImage& picture) {
    if (picture.isNull()) return {};
    const PeopleFound found = PersonDetector::find(picture);
    // The object detector's classes, strongest first, each once.
    QList<Label> labels;
    if (const ObjectDetector* detector = ObjectDetector::shared()) {
        try {
            for (const ObjectDetector::Detection& detection : detector->detect(picture))
                labels.append({ObjectDetector::className(detection.classId), detection.score});
        } catch (const TallowmereError& error) {
            qWarning().noquote() << "object detection failed:" << error.message();
        }
    }
    // Then the scene classifier's classes, each by all its search words.
    if (const SceneClassifier* scenes = SceneClassifier::shared()) {
        // These words queue behind the detector's labels and share the 15 places: after 10
        // detections only the first 5 words here are considered.
        try {
            for (const SceneClassifier::Scene& scene : scenes->classify(picture))
                for (const QString& word : scenes->searchWords(scene.classId)) labels.append({word, scene.probability});
        } catch (const TallowmereError& error) {
            qWarning().noquote() << "scene classification failed:" << error.message();
        }
    }
    // The larger count is used, not the sum, because one person can be found both by face and by
    // body: 1 face and 2 bodies mean 2 people.
    QStringList tags = tagsFrom(std::max(found.faces, found.humans), labels);
    // Added after tagsFrom, so its label limit and confidence threshold don't touch the colour
    // words.
    tags << colorTags(ColorPaletteExtractor::extract(picture));
    return tags;
}

QStringList colorTags(const std::optional<ColorPalette>& palette) {
    QStringList tags;
    if (!palette) return tags;
    for (const ColorBucket& bucket : palette->buckets) {
        const DominantColorName family = bucket.name;
        if (DominantColorNames::isNeutral(family) || bucket.ratio < colorShare) continue;
        // "orange" and "amber": either word finds it.
        const QString title = DominantColorNames::shortTitle(family).toLower();
        const QString token = DominantColorNames::queryToken(family);
        tags << title;
        if (token != title) tags << token;
    }
    return tags;
}

// A failed decode that yields a null picture ends as an empty list in tags.
QStringList tagsOfImageAt(const QString& path) { return tags(ImageExtractor::decode(path, decodeSide)); }

}  // namespace VisionClassifier
