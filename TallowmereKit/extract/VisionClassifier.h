// Short English tags for what a picture shows, stored as a picture's
// visual-tag segment by the indexing pipeline. The labels are the classes the
// object detector finds, then the scene classifier's search words of its
// classes (none when their model files are missing); the person
// tags come from face and body detection, the colour words from the
// picture's palette. Stateless; any thread.
#pragma once

#include "extract/ColorPalette.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

namespace VisionClassifier {

bool isAvailable();

struct Label {
    QString identifier;
    float confidence = 0;
};

// Person tags first, then the labels, then the picture's colours
// (colorTags); never fails.
QStringList tags(const QImage& picture);
// Empty when the file can't be read as a picture.
QStringList tagsOfImageAt(const QString& path);

// The tag list from the number of people found and the classifier's labels in
// its own order: the first 15 labels, confidence at least 0.15, "_" as spaces,
// at least 3 characters, repeats dropped without regard to case.
QStringList tagsFrom(int people, const QList<Label>& labels);

// The share of a picture from which a colour family is a word for it: a
// quarter, what a person names the picture by, not a detail in it.
inline constexpr float colorShare = 0.25f;
// The words of the colour families a palette shows ("red", "orange" and
// "amber"), the neutral ones (dark, light, monochrome) left out: a word
// query for a colour finds the pictures of that colour by their tags.
QStringList colorTags(const std::optional<ColorPalette>& palette);

}  // namespace VisionClassifier
