// Pictures found by what they show: `furrow index` gives each photo the
// classes the object detector finds as visual tags, and `furrow search` ranks
// the photo holding the named object first, above unrelated photos whose
// names say nothing.
#include "support/TestSupport.h"
#include "worker/ObjectDetector.h"

#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

QByteArray furrowOutput(const QStringList& arguments) {
    QProcess process;
    // The suite runs with the detector off; these runs are about it.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("FURROW_DETECTOR_MODEL"));
    process.setProcessEnvironment(environment);
    process.start(furrowPath(), arguments);
    process.waitForFinished(600000);
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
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
