// The models the worker runs, as the first-run window and the settings
// describe them: the download's copy in the profile's models folder before
// the installation's, their size read from their files, where they came
// from, and a clear line when none is there.
#include "worker/InstalledModels.h"

#include "index/ModelFiles.h"
#include "support/ScopedVariable.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

void writeBytes(const QString& path, qint64 bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(bytes, 'x'));
}

} // namespace

// One scratch folder stands for the installation's models (FURROW_MODELS),
// another for the profile's models folder the download fills.
TEST(InstalledModels, TheDownloadedCopyComesFirstAndEachLineSaysWhereFrom) {
    using Source = InstalledModels::Model::Source;
    struct Case {
        const char* name;
        bool installedEncoder, detector, downloaded, partialOnly, encoderOff;
        std::vector<Source> sources;
        const char* names;
        const char* line;
    };
    const Case cases[] = {
        {"came with the installation", true, true, false, false, false, {Source::installation, Source::installation},
         "Sentence encoder and object detector", "Installed with Tallow · 5\u00A0MB on disk · works offline"},
        {"downloaded, the installation's copy left aside", true, false, true, false, false, {Source::download},
         "Sentence encoder", "Downloaded from Hugging Face · 4\u00A0MB on disk · works offline"},
        {"downloaded beside the installation's detector", false, true, true, false, false,
         {Source::download, Source::installation}, "Sentence encoder and object detector",
         "Installed with Tallow and downloaded from Hugging Face · 6\u00A0MB on disk · works offline"},
        {"a download under way is not the model", true, false, false, true, false, {Source::installation},
         "Sentence encoder", "Installed with Tallow · 3\u00A0MB on disk · works offline"},
        {"the encoder turned off", false, false, true, false, true, {}, "",
         "Not installed · search matches words and picture features only"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir installation, profile;
        const ScopedVariable models("FURROW_MODELS", QFile::encodeName(installation.path()));
        const ScopedVariable encoderOff("FURROW_TEXT_MODEL", c.encoderOff ? QByteArray("none") : QByteArray());
        // Without an installed detector, not the build tree's copy either.
        const ScopedVariable detectorOff("FURROW_DETECTOR_MODEL", c.detector ? QByteArray() : QByteArray("none"));
        if (c.installedEncoder) {
            writeBytes(installation.filePath("all-MiniLM-L6-v2/config.json"), 1'200'000);
            writeBytes(installation.filePath("all-MiniLM-L6-v2/model.safetensors"), 2'000'000);
        }
        if (c.detector) {
            writeBytes(installation.filePath("detr-resnet-50/config.json"), 300'000);
            writeBytes(installation.filePath("detr-resnet-50/model.safetensors"), 1'500'000);
        }
        if (c.downloaded) writeBytes(profile.filePath(ModelFiles::text().name), 4'200'000);
        if (c.partialOnly) writeBytes(profile.filePath(ModelFiles::text().name + QStringLiteral(".partial")), 4'200'000);

        const auto found = InstalledModels::found(profile.path());
        std::vector<Source> sources;
        for (const auto& model : found) sources.push_back(model.source);
        EXPECT_EQ(sources, c.sources);
        if (c.downloaded && !c.encoderOff) EXPECT_EQ(found.front().folder, profile.filePath("all-MiniLM-L6-v2"));
        EXPECT_EQ(InstalledModels::names(found), QString::fromUtf8(c.names));
        EXPECT_EQ(InstalledModels::statusLine(found), QString::fromUtf8(c.line));
    }
}

// A sentence encoder still to download is described by the files the
// download fetches: the real model's 91 MB.
TEST(InstalledModels, TheDownloadLineNamesTheDownloadsSizeAndSource) {
    EXPECT_EQ(InstalledModels::downloadLine(), "91\u00A0MB download from Hugging Face · then runs on this computer");
}
