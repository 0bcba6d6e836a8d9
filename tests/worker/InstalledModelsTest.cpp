// The models the installation brings, as the first-run window and the
// settings describe them: found where the worker finds them, their size read
// from their files, and a clear line when none is installed.
#include "worker/InstalledModels.h"

#include <QFile>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

void writeBytes(const QString& path, qint64 bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(bytes, 'x'));
}

// Points the worker's model lookup at a scratch folder for one test.
struct ModelsFolder {
    ModelsFolder() {
        qputenv("FURROW_MODELS", dir.path().toUtf8());
        qunsetenv("FURROW_TEXT_MODEL");
        qunsetenv("FURROW_DETECTOR_MODEL");
    }
    ~ModelsFolder() {
        qunsetenv("FURROW_MODELS");
        qunsetenv("FURROW_TEXT_MODEL");
        qunsetenv("FURROW_DETECTOR_MODEL");
    }
    QTemporaryDir dir;
};

} // namespace

TEST(InstalledModels, SizeOnDiskIsReadFromTheInstalledFiles) {
    ModelsFolder models;
    writeBytes(models.dir.filePath("all-MiniLM-L6-v2/config.json"), 1'200'000);
    writeBytes(models.dir.filePath("all-MiniLM-L6-v2/model.safetensors"), 2'000'000);
    writeBytes(models.dir.filePath("centernet/centernet.json"), 300'000);
    writeBytes(models.dir.filePath("centernet/centernet.bin"), 1'500'000);

    const auto found = InstalledModels::found();
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].bytes, 3'200'000);
    EXPECT_EQ(found[1].bytes, 1'800'000);
    EXPECT_EQ(InstalledModels::names(found), "Sentence encoder and object detector");
    EXPECT_EQ(InstalledModels::statusLine(found), "Installed with Tallow · 5 MB on disk · works offline");
}

TEST(InstalledModels, NoneInstalledSaysWhatSearchStillDoes) {
    ModelsFolder models;
    qputenv("FURROW_TEXT_MODEL", "none");
    qputenv("FURROW_DETECTOR_MODEL", "none");
    const auto found = InstalledModels::found();
    EXPECT_TRUE(found.empty());
    EXPECT_EQ(InstalledModels::statusLine(found), "Not installed · search matches words and picture features only");
}
