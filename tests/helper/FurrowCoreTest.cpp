// furrow's two programs: the verbs the launcher sends to furrow-core run
// there (none of the field libraries is loaded) and answer exactly as the
// full program furrow-verbs does, and what furrow-core cannot answer without
// reading files goes to furrow-verbs.
#include "CoreVerbs.h"

#include "index/IndexStore.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct Outcome {
    QByteArray out, err;
    int status = -1;
};

Outcome run(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    process.closeWriteChannel();
    EXPECT_TRUE(process.waitForFinished(120'000)) << program.toStdString();
    return {process.readAllStandardOutput(), process.readAllStandardError(),
            process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1};
}

QString beside(const QString& name)
{
    return QFileInfo(furrowPath()).dir().filePath(name);
}

// A private home, so that no verb reads or writes the user's own files.
QProcessEnvironment privateEnvironment(const QString& home)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    environment.insert(QStringLiteral("XDG_STATE_HOME"), home + QStringLiteral("/state"));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/cache"));
    return environment;
}

// Field libraries, as the dynamic loader names them.
const QStringList fieldLibraries{"libQt6Gui", "libpoppler", "libavcodec", "libavformat", "libopencv", "libtesseract",
                                 "libexiv2",  "libtag.",    "libheif",    "libqpdf",     "libarchive", "liblept"};

QStringList fieldLibrariesIn(const QByteArray& loaderText)
{
    QStringList found;
    for (const QString& library : fieldLibraries)
        if (loaderText.contains(library.toUtf8()))
            found << library;
    return found;
}

} // namespace

TEST(FurrowCore, LoadsNoFieldLibrary)
{
    QTemporaryDir home;
    QProcessEnvironment environment = privateEnvironment(home.path());
    // The loader lists what the program needs, and stops before main().
    environment.insert(QStringLiteral("LD_TRACE_LOADED_OBJECTS"), QStringLiteral("1"));
    const Outcome core = run(beside(QStringLiteral("furrow-core")), {}, environment);
    ASSERT_EQ(core.status, 0) << core.err.toStdString();
    EXPECT_TRUE(core.out.contains("libQt6Core")) << core.out.toStdString();
    EXPECT_EQ(fieldLibrariesIn(core.out), QStringList()) << core.out.toStdString();
    // The full program does load them: the list above would catch them.
    const Outcome full = run(beside(QStringLiteral("furrow-verbs")), {}, environment);
    EXPECT_TRUE(fieldLibrariesIn(full.out).contains(QStringLiteral("libpoppler"))) << full.out.toStdString();
}

TEST(FurrowCore, EveryCoreVerbRunsThereAndAnswersAsTheFullProgram)
{
    QTemporaryDir home;
    const QProcessEnvironment environment = privateEnvironment(home.path());
    QProcessEnvironment traced = environment;
    traced.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("libs"));
    for (const char* name : CoreVerbs::names) {
        const QString verb = QString::fromLatin1(name);
        SCOPED_TRACE(name);
        // Without its arguments: the usage error, or what the verb does with
        // an empty home and no input.
        const Outcome launched = run(furrowPath(), {verb}, environment);
        const Outcome full = run(beside(QStringLiteral("furrow-verbs")), {verb}, environment);
        EXPECT_EQ(launched.status, full.status);
        EXPECT_EQ(launched.out, full.out);
        EXPECT_EQ(launched.err, full.err);
        if (verb == QLatin1String("version"))
            continue; // the launcher's own
        // Ran in furrow-core itself (a verbs program with Qt, but none of the
        // field libraries that furrow-verbs, or a hand-over to it, loads).
        const Outcome loaded = run(furrowPath(), {verb}, traced);
        EXPECT_TRUE(loaded.err.contains("libQt6Core")) << loaded.err.left(2000).toStdString();
        EXPECT_EQ(fieldLibrariesIn(loaded.err), QStringList());
    }
}

TEST(FurrowCore, HandsHelpUnknownVerbsAndColourSearchesToTheFullProgram)
{
    QTemporaryDir home;
    const QProcessEnvironment environment = privateEnvironment(home.path());
    QTemporaryDir index;
    { IndexStore store(index.path(), IndexStore::mainFile); }
    const QStringList searchArguments{QStringLiteral("search"), QStringLiteral("--index"), index.path(),
                                      QStringLiteral("--exact"), QStringLiteral("color:purple sunset")};
    for (const QStringList& arguments : {QStringList{}, QStringList{QStringLiteral("help")},
                                         QStringList{QStringLiteral("no-such-verb")}, searchArguments}) {
        SCOPED_TRACE(arguments.join(u' ').toStdString());
        // furrow-core itself, started directly, answers as furrow-verbs.
        const Outcome core = run(beside(QStringLiteral("furrow-core")), arguments, environment);
        const Outcome full = run(beside(QStringLiteral("furrow-verbs")), arguments, environment);
        EXPECT_EQ(core.status, full.status);
        EXPECT_EQ(core.out, full.out);
        EXPECT_EQ(core.err, full.err);
    }
    const Outcome colour = run(furrowPath(), searchArguments, environment);
    EXPECT_EQ(colour.status, 0) << colour.err.toStdString();
    EXPECT_EQ(colour.out, "no results\n");
}
