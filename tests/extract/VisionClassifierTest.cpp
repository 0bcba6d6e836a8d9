#include "extract/VisionClassifier.h"

#include "Fixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

using VisionClassifier::Label;

TEST(VisionClassifier, TagRules) {
    const QStringList two = {QStringLiteral("people"), QStringLiteral("faces"), QStringLiteral("couple"),
                             QStringLiteral("group"), QStringLiteral("two people"), QStringLiteral("persons")};
    const QList<Label> seen = {{QStringLiteral("outdoor"), 0.9f}, {QStringLiteral("people"), 0.5f},
                               {QStringLiteral("sky"), 0.3f}};
    EXPECT_EQ(VisionClassifier::tagsFrom(2, seen), (two + QStringList{QStringLiteral("outdoor"), QStringLiteral("sky")}));
    EXPECT_EQ(VisionClassifier::tagsFrom(1, {}),
              (QStringList{QStringLiteral("person"), QStringLiteral("human"), QStringLiteral("face"), QStringLiteral("individual")}));
    EXPECT_TRUE(VisionClassifier::tagsFrom(0, {}).isEmpty());

    QList<Label> labels = {{QStringLiteral(" cat_dog "), 0.5f}, {QStringLiteral("ox"), 0.9f},
                           {QStringLiteral("faint"), 0.149f}, {QStringLiteral("Sky"), 0.2f}, {QStringLiteral("sky"), 0.9f}};
    while (labels.size() < 15) labels.push_back({QStringLiteral("filler"), 0.9f});
    labels.push_back({QStringLiteral("sixteenth"), 1.0f});
    EXPECT_EQ(VisionClassifier::tagsFrom(0, labels),
              (QStringList{QStringLiteral("cat dog"), QStringLiteral("Sky"), QStringLiteral("filler")}));
}

TEST(VisionClassifier, FilesWithoutPeopleOrPictures) {
    TempFolder folder;
    const QString text = folder.write(QStringLiteral("notes.txt"), "not a picture");
    EXPECT_TRUE(VisionClassifier::tagsOfImageAt(text).isEmpty());
    EXPECT_TRUE(VisionClassifier::tagsOfImageAt(folder.file(QStringLiteral("missing.jpg"))).isEmpty());
    const QString page = folder.file(QStringLiteral("page.png"));
    ASSERT_TRUE(Fixtures::savePicture(Fixtures::textPicture({QStringLiteral("Quarterly report")}), page));
    EXPECT_TRUE(VisionClassifier::tagsOfImageAt(page).isEmpty());
    EXPECT_TRUE(VisionClassifier::isAvailable());
}

}  // namespace
