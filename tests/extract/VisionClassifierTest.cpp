/*
 * Checks how a picture becomes search tags. `tagsFrom` merges a count of people with scored
 * labels, `colorTags` turns a palette into colour words, and `tagsOfImageAt` goes from a file to
 * its tags. The first two are tested on made-up values, the last on files that must give no tags.
 */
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
    // The fixed words for the number of people come first, then the labels in their order.
    // "people" is already among the fixed words, so the label adds nothing.
    EXPECT_EQ(VisionClassifier::tagsFrom(2, seen), (two + QStringList{QStringLiteral("outdoor"), QStringLiteral("sky")}));
    EXPECT_EQ(VisionClassifier::tagsFrom(1, {}),
              (QStringList{QStringLiteral("person"), QStringLiteral("human"), QStringLiteral("face"), QStringLiteral("individual")}));
    EXPECT_TRUE(VisionClassifier::tagsFrom(0, {}).isEmpty());

    // Each label meets one rule: " cat_dog " is trimmed and its underscore becomes a space, "ox"
    // is too short despite its score, 0.149 is too faint while 0.2 passes, and "sky" repeats
    // "Sky", whose first spelling stays.
    QList<Label> labels = {{QStringLiteral(" cat_dog "), 0.5f}, {QStringLiteral("ox"), 0.9f},
                           {QStringLiteral("faint"), 0.149f}, {QStringLiteral("Sky"), 0.2f}, {QStringLiteral("sky"), 0.9f}};
    while (labels.size() < 15) labels.push_back({QStringLiteral("filler"), 0.9f});
    // Ten fillers bring the list to 15, so this one is past the limit and is ignored even at full
    // score. Labels that were rejected count towards the 15.
    labels.push_back({QStringLiteral("sixteenth"), 1.0f});
    EXPECT_EQ(VisionClassifier::tagsFrom(0, labels),
              (QStringList{QStringLiteral("cat dog"), QStringLiteral("Sky"), QStringLiteral("filler")}));
}

// A colour that fills much of a picture is a word for it; a neutral one
// (white, black, grey) and a small patch of colour are not.
TEST(VisionClassifier, ColoursThatFillAPictureAreItsTags) {
    struct Case {
        QColor fill;
        QColor patch;
        QStringList tags;
    };
    // Where both colours are equal the picture is uniform. The last case puts 4000 blue pixels on
    // 40000, too few for "blue".
    const Case cases[] = {
        {QColor(0xD4, 0x20, 0x20), QColor(0xD4, 0x20, 0x20), {QStringLiteral("red")}},
        {QColor(0xF0, 0x80, 0x10), QColor(0xF0, 0x80, 0x10), {QStringLiteral("orange"), QStringLiteral("amber")}},
        {Qt::white, Qt::white, {}},
        {Qt::white, QColor(0x20, 0x50, 0xD0), {}},
    };
    for (const Case& c : cases) {
        QImage picture(200, 200, QImage::Format_RGB32);
        picture.fill(c.fill);
        // A patch of a tenth of the picture.
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 200; ++x) picture.setPixelColor(x, y, c.patch);
        const QStringList tags = VisionClassifier::colorTags(ColorPaletteExtractor::extract(picture));
        for (const QString& tag : c.tags) EXPECT_TRUE(tags.contains(tag)) << tag.toStdString();
        // The expected tags need not be the whole list: besides them, just these four words are
        // checked for absence.
        for (const char* other : {"red", "orange", "blue", "white"})
            if (!c.tags.contains(QLatin1String(other))) EXPECT_FALSE(tags.contains(QLatin1String(other))) << other;
    }
}

TEST(VisionClassifier, FilesWithoutPeopleOrPictures) {
    TempFolder folder;
    const QString text = folder.write(QStringLiteral("notes.txt"), "not a picture");
    // A file that can't be read as a picture gives an empty list, not an exception.
    EXPECT_TRUE(VisionClassifier::tagsOfImageAt(text).isEmpty());
    EXPECT_TRUE(VisionClassifier::tagsOfImageAt(folder.file(QStringLiteral("missing.jpg"))).isEmpty());
    const QString page = folder.file(QStringLiteral("page.png"));
    ASSERT_TRUE(Fixtures::savePicture(Fixtures::textPicture({QStringLiteral("Quarterly report")}), page));
    EXPECT_TRUE(VisionClassifier::tagsOfImageAt(page).isEmpty());
    // The empty lists above would prove little if the classifier could not run at all.
    EXPECT_TRUE(VisionClassifier::isAvailable());
}

}  // namespace
