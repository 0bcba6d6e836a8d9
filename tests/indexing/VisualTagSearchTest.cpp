// Pictures found by what they show: `furrow index` gives each photo the
// classes the object detector finds as visual tags, and `furrow search` ranks
// the photo holding the named object first, above unrelated photos whose
// names say nothing. A damaged detector is refused with its reason, and the
// photos index as without one.
#include "support/TestSupport.h"
#include "worker/ObjectDetector.h"

#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

// Standard output of `furrow`, its standard error in `errors` when given;
// `models`, when given, is FURROW_MODELS.
QByteArray furrowOutput(const QStringList& arguments, QByteArray* errors = nullptr, const QString& models = {}) {
    QProcess process;
    // The suite runs with the detector off; these runs are about it.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("FURROW_DETECTOR_MODEL"));
    if (!models.isEmpty()) environment.insert(QStringLiteral("FURROW_MODELS"), models);
    process.setProcessEnvironment(environment);
    process.start(furrowPath(), arguments);
    process.waitForFinished(600000);
    const QByteArray standardError = process.readAllStandardError();
    EXPECT_EQ(process.exitCode(), 0) << standardError.toStdString();
    if (errors) *errors = standardError;
    return process.readAllStandardOutput();
}

// The path of the first hit of a search table, or nothing.
QString firstHit(const QByteArray& table) {
    for (const QByteArray& line : table.split('\n')) {
        const qsizetype at = line.indexOf("/photo-");
        if (at >= 0 && !line.trimmed().startsWith('|')) return QString::fromUtf8(line.mid(at + 1)).trimmed();
    }
    return {};
}

} // namespace

TEST(VisualTagSearch, FindsAPhotoByTheNameOfAnObjectInIt) {
    const QString samples = QStringLiteral("/usr/lib/python3/dist-packages/skimage/data/");
    if (!QFile::exists(ObjectDetector::buildTreeFolder() + QStringLiteral("/model.safetensors")))
        GTEST_SKIP() << "no object detector in the build tree: run scripts/fetch-models.sh";
    if (!QFile::exists(samples + QStringLiteral("coffee.png"))) GTEST_SKIP() << "no sample photos: install python3-skimage";
    TempFolder tree, index;
    const struct {
        const char* sample;
        const char* name;
    } photos[] = {{"coffee.png", "photo-a.png"}, {"motorcycle_left.png", "photo-b.png"}, {"brick.png", "photo-c.png"}};
    for (const auto& photo : photos)
        ASSERT_TRUE(QFile::copy(samples + QLatin1String(photo.sample), tree.path() + QLatin1Char('/') + QLatin1String(photo.name)));

    furrowOutput({QStringLiteral("index"), tree.path(), QStringLiteral("--index"), index.path()});
    EXPECT_EQ(firstHit(furrowOutput({QStringLiteral("search"), QStringLiteral("--index"), index.path(), QStringLiteral("cup")})),
              QStringLiteral("photo-a.png"));
    EXPECT_EQ(firstHit(furrowOutput({QStringLiteral("search"), QStringLiteral("--index"), index.path(), QStringLiteral("motorcycle")})),
              QStringLiteral("photo-b.png"));
}

TEST(VisualTagSearch, ADamagedDetectorLeavesPhotosIndexedWithoutObjects) {
    const QString samples = QStringLiteral("/usr/lib/python3/dist-packages/skimage/data/");
    const QString source = ObjectDetector::buildTreeFolder();
    if (!QFile::exists(source + QStringLiteral("/model.safetensors")))
        GTEST_SKIP() << "no object detector in the build tree: run scripts/fetch-models.sh";
    if (!QFile::exists(samples + QStringLiteral("coffee.png"))) GTEST_SKIP() << "no sample photos: install python3-skimage";
    // The detector's folder where FURROW_MODELS points, its weights cut off
    // after the first megabyte (a download that stopped).
    TempFolder models, tree, index;
    for (const char* name : {"config.json", "preprocessor_config.json", "model.safetensors"}) {
        QFile file(source + QLatin1Char('/') + QLatin1String(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        models.write(QStringLiteral("detr-resnet-50/") + QLatin1String(name), file.read(1 << 20));
    }
    ASSERT_TRUE(QFile::copy(samples + QStringLiteral("coffee.png"), tree.file(QStringLiteral("photo-kitchen.png"))));

    QByteArray errors;
    furrowOutput({QStringLiteral("index"), tree.path(), QStringLiteral("--index"), index.path()}, &errors, models.path());
    EXPECT_TRUE(errors.contains("object detector")) << errors.toStdString();
    EXPECT_TRUE(errors.contains("model.safetensors")) << errors.toStdString();
    EXPECT_EQ(firstHit(furrowOutput({QStringLiteral("search"), QStringLiteral("--index"), index.path(), QStringLiteral("kitchen")}, nullptr,
                                    models.path())),
              QStringLiteral("photo-kitchen.png"));
}
