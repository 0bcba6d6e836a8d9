// Short English tags for what a picture shows, stored as a picture's
// visual-tag segment by the indexing pipeline. The labels are the classes the
// object detector finds (none when its model files are missing); the person
// tags come from face and body detection. Stateless; any thread.
#pragma once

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

// Person tags first, then the labels; never fails.
QStringList tags(const QImage& picture);
// Empty when the file can't be read as a picture.
QStringList tagsOfImageAt(const QString& path);

// The tag list from the number of people found and the classifier's labels in
// its own order: the first 15 labels, confidence at least 0.15, "_" as spaces,
// at least 3 characters, repeats dropped without regard to case.
QStringList tagsFrom(int people, const QList<Label>& labels);

}  // namespace VisionClassifier
