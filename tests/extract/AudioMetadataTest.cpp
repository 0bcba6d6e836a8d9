#include "extract/AudioMetadata.h"
#include "MediaFixtures.h"
#include "support/TestSupport.h"

#include <QFile>
#include <unistd.h>
#include <gtest/gtest.h>
#include <taglib/fileref.h>
#include <taglib/tfile.h>
#include <taglib/tpropertymap.h>

namespace {

// Writes several values per key, which ffmpeg's -metadata cannot.
void writeTags(const QString& path, const std::vector<std::pair<const char*, std::vector<const char*>>>& tags) {
    TagLib::FileRef file(path.toUtf8().constData());
    ASSERT_FALSE(file.isNull());
    TagLib::PropertyMap map;
    for (const auto& [key, values] : tags) {
        TagLib::StringList list;
        for (const char* value : values) list.append(TagLib::String(value, TagLib::String::UTF8));
        map.insert(key, list);
    }
    file.file()->setProperties(map);
    ASSERT_TRUE(file.file()->save());
}

QString words(const QString& prefix) { return prefix + QLatin1Char(' ') + AudioMetadataReader::audioWords(); }

} // namespace

TEST(AudioMetadata, AudioWordsAreExact) {
    EXPECT_EQ(AudioMetadataReader::audioWords().toUtf8().size(), 131);
    EXPECT_TRUE(AudioMetadataReader::audioWords().startsWith("song songs music audio track tracks"));
}

TEST(AudioMetadata, TagsDurationAndSearchableText) {
    TempFolder folder;
    const QString tagged = MediaFixtures::tone(folder.file("My_Song-01.final.m4a"), 1.5,
                                               {"title=Home", "artist=The Band", "album=Live", "genre=Jazz"}, 44100,
                                               {"-c:a", "aac"});
    ASSERT_FALSE(tagged.isEmpty());
    const AudioMetadata metadata = AudioMetadataReader::read(tagged);
    EXPECT_EQ(metadata.title, "Home");
    EXPECT_EQ(metadata.artist, "The Band");
    EXPECT_EQ(metadata.album, "Live");
    EXPECT_EQ(metadata.genre, "Jazz");
    ASSERT_TRUE(metadata.duration);
    EXPECT_NEAR(*metadata.duration, 1.5, 0.1);
    EXPECT_EQ(metadata.searchableText, words("Home The Band Live Jazz My Song 01 final"));

    const QString titled = MediaFixtures::tone(folder.file("live_at-home.remix.m4a"), 0.5, {"title=Home"}, 44100,
                                               {"-c:a", "aac"});
    EXPECT_EQ(AudioMetadataReader::read(titled).searchableText, words("Home live at home remix"));
}

TEST(AudioMetadata, FirstUsableValueWinsAndIsTrimmed) {
    TempFolder folder;
    const QString flac = MediaFixtures::tone(folder.file("multi.flac"), 0.5);
    ASSERT_FALSE(flac.isEmpty());
    writeTags(flac, {{"TITLE", {"   ", "Intro"}}, {"ARTIST", {"A", "B"}}, {"GENRE", {"  Jazz\n"}}});
    const AudioMetadata metadata = AudioMetadataReader::read(flac);
    EXPECT_EQ(metadata.title, "Intro");
    EXPECT_EQ(metadata.artist, "A");
    EXPECT_EQ(metadata.genre, "Jazz");
    EXPECT_EQ(metadata.album, std::nullopt);
    EXPECT_EQ(metadata.searchableText, words("Intro A Jazz multi"));
}

TEST(AudioMetadata, UntaggedMissingAndBrokenFiles) {
    TempFolder folder;
    const QString plain = MediaFixtures::tone(folder.file("plain.wav"), 0.5, {}, 8000);
    const AudioMetadata untagged = AudioMetadataReader::read(plain);
    EXPECT_EQ(untagged.title, std::nullopt);
    EXPECT_EQ(untagged.searchableText, words("plain"));
    EXPECT_TRUE(untagged.duration.has_value());

    const AudioMetadata missing = AudioMetadataReader::read(folder.file("gone_song.mp3"));
    EXPECT_EQ(missing, (AudioMetadata{std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                      words("gone song")}));
    EXPECT_EQ(AudioMetadataReader::read(folder.write("empty.mp3", "")).searchableText, words("empty"));
    EXPECT_EQ(AudioMetadataReader::read(folder.write("text.ogg", "not sound")).title, std::nullopt);

    const QString locked = MediaFixtures::tone(folder.file("locked.flac"), 0.3, {"title=Secret"});
    QFile::setPermissions(locked, QFileDevice::Permissions());
    if (::geteuid() != 0) EXPECT_EQ(AudioMetadataReader::read(locked).title, std::nullopt);

    // Truncated copies of a tagged file: never a crash, always the words.
    const QString tagged = MediaFixtures::tone(folder.file("cut.m4a"), 1.0, {"title=Cut"}, 44100, {"-c:a", "aac"});
    QFile file(tagged);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    for (double fraction : {0.02, 0.1, 0.5, 0.9}) {
        const QString copy = folder.write(QStringLiteral("cut%1.m4a").arg(fraction), bytes.left(qsizetype(bytes.size() * fraction)));
        EXPECT_TRUE(AudioMetadataReader::read(copy).searchableText.endsWith(AudioMetadataReader::audioWords()));
    }
}
