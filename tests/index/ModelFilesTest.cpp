/*
 * Checks the list of model files against the manifest, and then what happens to a file on its way
 * into the models folder. A file is described by its name in that folder, its size, its hash and
 * its path in the repository. missing() asks whether the name exists, isHealthy() compares the
 * size, and installVerified() compares the hash before it moves the file. The cache tests point
 * HF_HUB_CACHE at a temporary folder, so a copy already fetched by other tools is looked up in a
 * layout the test builds itself.
 */
#include "index/ModelFiles.h"
#include "Platform/SystemError.h"
#include "support/ScopedVariable.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// The slash of the repository's name is written as two hyphens here, and the last part is the same
// revision that the url() checks expect after /resolve/. A new revision in the manifest has to be
// entered in both places.
const QString snapshotTail =
    QStringLiteral("/models--sentence-transformers--all-MiniLM-L6-v2/snapshots/1110a243fdf4706b3f48f1d95db1a4f5529b4d41");

} // namespace

// The files are the manifest's (models/hub-models.txt) of its first folder,
// the sentence encoder's (the other models come with the installation), each
// in the model's own folder of the models folder, fetched from its path in
// the repository.
TEST(ModelFiles, TheFilesAreTheManifestsAndLiveInTheModelsOwnFolder) {
    QFile manifest(QStringLiteral(TALLOWMERE_TEST_DATA "/../models/hub-models.txt"));
    ASSERT_TRUE(manifest.open(QIODevice::ReadOnly));
    std::vector<ModelFiles::File> expected;
    qint64 total = 0;
    QByteArray firstFolder;
    for (const QByteArray& line : manifest.readAll().split('\n')) {
        // The split leaves an empty piece after the last newline, which the trimmed test drops. A
        // # marks a comment in the first column, since that test looks at the untrimmed line.
        if (line.trimmed().isEmpty() || line.startsWith('#')) continue;
        const QList<QByteArray> fields = line.simplified().split(' ');
        // Stops the test before fields[5] is read from a short line. It stands ahead of the folder
        // test, so the lines of the other models must have six fields as well.
        ASSERT_EQ(fields.size(), 6) << line.toStdString();
        if (firstFolder.isEmpty()) firstFolder = fields[0];
        if (fields[0] != firstFolder) continue;
        // The name joins the folder and the repository path: all-MiniLM-L6-v2 and
        // 1_Pooling/config.json give all-MiniLM-L6-v2/1_Pooling/config.json, while the last member
        // keeps 1_Pooling/config.json alone for the download.
        expected.push_back({QString::fromUtf8(fields[0] + '/' + fields[3]), fields[4].toLongLong(), QString::fromUtf8(fields[5]),
                            QString::fromUtf8(fields[3])});
        total += fields[4].toLongLong();
    }
    // Compares two vectors, so the order of the manifest's lines counts too.
    EXPECT_EQ(ModelFiles::all(), expected);
    EXPECT_EQ(ModelFiles::totalBytes(), total);
    EXPECT_EQ(ModelFiles::text().name, QStringLiteral("all-MiniLM-L6-v2/model.safetensors"));
    EXPECT_EQ(ModelFiles::text().bytes, 90'868'376);
    EXPECT_TRUE(ModelFiles::text().url().startsWith(QStringLiteral("https://")));
    EXPECT_TRUE(ModelFiles::text().url().endsWith(
        QStringLiteral("/sentence-transformers/all-MiniLM-L6-v2/resolve/1110a243fdf4706b3f48f1d95db1a4f5529b4d41/"
                       "model.safetensors")));
    // begin() and end() come from separate calls and the iterator is used afterwards, so all()
    // must refer to one lasting list and not build a new one for each call.
    const auto pooling = std::find_if(ModelFiles::all().begin(), ModelFiles::all().end(),
                                      [](const ModelFiles::File& f) { return f.remote == QLatin1String("1_Pooling/config.json"); });
    ASSERT_NE(pooling, ModelFiles::all().end());
    EXPECT_TRUE(pooling->url().endsWith(QStringLiteral("/resolve/1110a243fdf4706b3f48f1d95db1a4f5529b4d41/1_Pooling/config.json")));
    EXPECT_EQ(pooling->name, QStringLiteral("all-MiniLM-L6-v2/1_Pooling/config.json"));
    EXPECT_TRUE(ModelFiles::installed().endsWith(QStringLiteral("/Tallowmere/Models")));
}

TEST(ModelFiles, MissingOnlyTestsExistenceAndHealthTestsSize) {
    TempFolder temp;
    EXPECT_EQ(ModelFiles::missing(temp.path()), ModelFiles::all());
    EXPECT_EQ(ModelFiles::missing(temp.file(QStringLiteral("nope"))), ModelFiles::all());
    // An empty file is enough to take the model off the missing list, yet it fails the health test
    // below, because 0 bytes are not 90,868,376.
    temp.write(ModelFiles::text().name, QByteArray());
    std::vector<ModelFiles::File> rest;
    for (const ModelFiles::File& file : ModelFiles::all())
        if (!(file == ModelFiles::text())) rest.push_back(file);
    EXPECT_EQ(ModelFiles::missing(temp.path()), rest);
    EXPECT_FALSE(ModelFiles::isHealthy(ModelFiles::text(), temp.path()));
    const ModelFiles::File small{QStringLiteral("small.bin"), 3, QString()};
    temp.write(QStringLiteral("small.bin"), "abc");
    EXPECT_TRUE(ModelFiles::isHealthy(small, temp.path()));
}

// A genuine file takes its final name in the model's folder, made for it;
// one that isn't stays where it is.
TEST(ModelFiles, AVerifiedFileMovesIntoTheModelsFolderMadeForIt) {
    TempFolder temp;
    const QByteArray bytes = "the weights";
    // Size and name are right, but the hash is not that of these bytes. The genuine entry below
    // differs in the hash alone, so the two results show that the hash decides.
    const ModelFiles::File file{QStringLiteral("model-folder/inner/weights.bin"), bytes.size(),
                                QStringLiteral("c0b7ee8fb7e1c1bb7bbd96a6bc0a6e6ba8b25f0d0d4fbeb3b4a6e90a33e0b7c2"), QStringLiteral("weights.bin")};
    const ModelFiles::File genuine{file.name, bytes.size(), ModelFiles::sha256(temp.write(QStringLiteral("probe"), bytes)), file.remote};
    const QString candidate = temp.write(QStringLiteral("staged"), bytes);
    // A returned value means failure and nullopt means success. The refused call comes first and
    // must leave both the candidate and the models folder alone, as the second call installs the
    // same candidate.
    EXPECT_TRUE(ModelFiles::installVerified(file, candidate, temp.file(QStringLiteral("models"))).has_value());
    EXPECT_FALSE(QFileInfo::exists(temp.file(QStringLiteral("models/model-folder"))));
    EXPECT_EQ(ModelFiles::installVerified(genuine, candidate, temp.file(QStringLiteral("models"))), std::nullopt);
    EXPECT_TRUE(QFileInfo::exists(temp.file(QStringLiteral("models/model-folder/inner/weights.bin"))));
    EXPECT_FALSE(QFileInfo::exists(candidate));
}

TEST(ModelFiles, SnapshotFolderFollowsTheToolsVariables) {
    {
        ScopedVariable cache("HF_HUB_CACHE", "/c/hub");
        ScopedVariable home("HF_HOME", "/h");
        EXPECT_EQ(ModelFiles::huggingFaceSnapshot(), QStringLiteral("/c/hub") + snapshotTail);
    }
    {
        // With no value in HF_HUB_CACHE the path is built from HF_HOME with /hub added, so /h
        // becomes /h/hub. In the block above HF_HUB_CACHE wins and is used as it stands.
        ScopedVariable cache("HF_HUB_CACHE", QByteArray());
        ScopedVariable home("HF_HOME", "/h");
        EXPECT_EQ(ModelFiles::huggingFaceSnapshot(), QStringLiteral("/h/hub") + snapshotTail);
    }
}

TEST(ModelFiles, CachedCopyResolvesLinksAndChecksTheSize) {
    TempFolder temp;
    ScopedVariable cache("HF_HUB_CACHE", QFile::encodeName(temp.path()));
    const QString blob = temp.write(QStringLiteral("blobs/abc"), "12345");
    const QString shortBlob = temp.write(QStringLiteral("blobs/short"), "1234");
    const QString snapshot = ModelFiles::huggingFaceSnapshot();
    // Writing a small file creates the snapshot folder, which symlink() needs to exist. The
    // snapshot path is absolute and starts with the temporary folder, so that part and its slash
    // are cut off to get the relative name.
    temp.write(snapshot.mid(temp.path().size() + 1) + QStringLiteral("/.keep"), "");
    ASSERT_EQ(symlink(QFile::encodeName(blob).constData(), QFile::encodeName(snapshot + QStringLiteral("/good.gguf")).constData()), 0);
    ASSERT_EQ(symlink(QFile::encodeName(shortBlob).constData(), QFile::encodeName(snapshot + QStringLiteral("/short.gguf")).constData()), 0);
    // The answer is the blob the link leads to, not the link's own path. The short blob has 4
    // bytes where 5 are declared, so it counts as no copy.
    EXPECT_EQ(ModelFiles::cachedCopy({QStringLiteral("good.gguf"), 5, QString()}), blob);
    EXPECT_EQ(ModelFiles::cachedCopy({QStringLiteral("short.gguf"), 5, QString()}), std::nullopt);
    EXPECT_EQ(ModelFiles::cachedCopy({QStringLiteral("absent.gguf"), 5, QString()}), std::nullopt);
    // Found by its path in the repository, not by its name in the models folder.
    temp.write(snapshot.mid(temp.path().size() + 1) + QStringLiteral("/1_Pooling/.keep"), "");
    ASSERT_EQ(symlink(QFile::encodeName(blob).constData(), QFile::encodeName(snapshot + QStringLiteral("/1_Pooling/config.json")).constData()), 0);
    EXPECT_EQ(ModelFiles::cachedCopy({QStringLiteral("model/1_Pooling/config.json"), 5, QString(), QStringLiteral("1_Pooling/config.json")}),
              blob);
}

TEST(ModelFiles, Sha256StreamsTheFileAndFailsOnMissingFiles) {
    TempFolder temp;
    EXPECT_EQ(ModelFiles::sha256(temp.write(QStringLiteral("abc"), "abc")),
              QStringLiteral("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
    EXPECT_EQ(ModelFiles::sha256(temp.write(QStringLiteral("empty"), "")),
              QStringLiteral("e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"));
    // A file that can't be read raises an error, so it can't be mistaken for an empty one, which
    // has a hash of its own.
    EXPECT_THROW(ModelFiles::sha256(temp.file(QStringLiteral("missing"))), SystemError);
}
