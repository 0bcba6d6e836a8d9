// The libraries the application program maps before its main(): libcrypto and
// libpam (with libaudit and libcap-ng behind it) are loaded on the first call
// into them, and Qt Multimedia (with Qt Network) with the media module at the
// first playback, not at every start.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// What the dynamic loader's "libs" trace says of one `tallowmere --version`,
// which returns before any window, file or login check.
QByteArray librariesAtStart()
{
    QTemporaryDir traces;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("libs"));
    environment.insert(QStringLiteral("LD_DEBUG_OUTPUT"), traces.filePath(QStringLiteral("start")));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(TALLOWMERE_APP_PATH), {QStringLiteral("--version")});
    EXPECT_TRUE(process.waitForFinished(60'000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    EXPECT_TRUE(process.readAllStandardOutput().startsWith("tallowmere "));
    QByteArray text;
    for (const QString& name : QDir(traces.path()).entryList({QStringLiteral("start.*")}, QDir::Files)) {
        QFile trace(traces.filePath(name));
        EXPECT_TRUE(trace.open(QIODevice::ReadOnly));
        text += trace.readAll();
    }
    return text;
}

TEST(StartLibraries, TheProgramMapsNeitherLibcryptoNorLibpamAtStart)
{
    const QByteArray trace = librariesAtStart();
    ASSERT_TRUE(trace.contains("libQt6Widgets")) << trace.left(2000).toStdString();
    for (const char* library : {"libcrypto.so", "libpam.so", "libaudit.so", "libcap-ng.so"})
        EXPECT_FALSE(trace.contains(library)) << library;
}

TEST(StartLibraries, TheProgramMapsNoQtMultimediaAtStart)
{
    const QByteArray trace = librariesAtStart();
    ASSERT_TRUE(trace.contains("libQt6Widgets")) << trace.left(2000).toStdString();
    for (const char* library : {"libQt6Multimedia", "libQt6Network", "libtallowmere-media"})
        EXPECT_FALSE(trace.contains(library)) << library;
}

} // namespace
