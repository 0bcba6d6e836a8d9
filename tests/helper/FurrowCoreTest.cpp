// furrow's two programs: the verbs the launcher sends to furrow-core run
// there (none of the field libraries is loaded) and answer exactly as the
// full program furrow-verbs does, and what furrow-core cannot answer without
// reading files goes to furrow-verbs.
#include "CoreVerbs.h"

#include "index/IndexStore.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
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

TEST(FurrowCore, EveryCoreVerbRunsThereWithoutFieldLibraries)
{
    QTemporaryDir home, traces;
    QProcessEnvironment environment = privateEnvironment(home.path());
    // The loader writes what it loads into a file of its own (appending for
    // the launcher and the program it execs, which keep one process id).
    environment.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("libs"));
    for (const char* name : CoreVerbs::names) {
        const QString verb = QString::fromLatin1(name);
        if (verb == QLatin1String("version"))
            continue; // the launcher's own
        SCOPED_TRACE(name);
        const QString trace = traces.filePath(verb);
        environment.insert(QStringLiteral("LD_DEBUG_OUTPUT"), trace);
        // Without its arguments: the usage error, or what the verb does with
        // an empty home and no input.
        run(furrowPath(), {verb}, environment);
        QByteArray loaded;
        for (const QString& file : QDir(traces.path()).entryList({verb + QStringLiteral(".*")}, QDir::Files)) {
            QFile log(traces.filePath(file));
            ASSERT_TRUE(log.open(QIODevice::ReadOnly));
            loaded += log.readAll();
        }
        // A verbs program with Qt ran, but none of the field libraries that
        // furrow-verbs, or a hand-over to it, loads.
        EXPECT_TRUE(loaded.contains("libQt6Core")) << loaded.left(2000).toStdString();
        EXPECT_EQ(fieldLibrariesIn(loaded), QStringList());
    }
}

TEST(FurrowCore, CoreVerbsAnswerAsTheFullProgram)
{
    QTemporaryDir home;
    const QProcessEnvironment environment = privateEnvironment(home.path());
    // Usage errors, data printed, standard input read, a query parsed.
    const QList<QStringList> cases{
        {QStringLiteral("search")},
        {QStringLiteral("pref-read")},
        {QStringLiteral("mask"), QStringLiteral("write to ann@example.com")},
        {QStringLiteral("parse-query"), QStringLiteral("--now"), QStringLiteral("2026-03-04T10:00:00Z"),
         QStringLiteral("red invoices from last week -draft")},
        {QStringLiteral("version")},
    };
    for (const QStringList& arguments : cases) {
        SCOPED_TRACE(arguments.join(u' ').toStdString());
        ASSERT_TRUE(CoreVerbs::contains(arguments.first().toLatin1().constData()));
        const Outcome launched = run(furrowPath(), arguments, environment);
        const Outcome full = run(beside(QStringLiteral("furrow-verbs")), arguments, environment);
        EXPECT_EQ(launched.status, full.status);
        EXPECT_EQ(launched.out, full.out);
        EXPECT_EQ(launched.err, full.err);
        EXPECT_FALSE(launched.out.isEmpty() && launched.err.isEmpty());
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

// furrow-core names neither libcrypto nor libpam: each is loaded when a verb
// first calls into it, and the call then goes to the library's own function.
TEST(FurrowCore, LoadsCryptoAndPamOnlyWhenAVerbCallsThem)
{
    QTemporaryDir home, traces;
    QProcessEnvironment environment = privateEnvironment(home.path());
    environment.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("libs"));
    const auto loaded = [&](const QString& name) {
        QByteArray text;
        for (const QString& file : QDir(traces.path()).entryList({name + QStringLiteral(".*")}, QDir::Files)) {
            QFile log(traces.filePath(file));
            EXPECT_TRUE(log.open(QIODevice::ReadOnly));
            text += log.readAll();
        }
        return text;
    };
    environment.insert(QStringLiteral("LD_DEBUG_OUTPUT"), traces.filePath(QStringLiteral("usage")));
    const Outcome usage = run(furrowPath(), {QStringLiteral("search")}, environment);
    EXPECT_EQ(usage.status, 2);
    const QByteArray atStart = loaded(QStringLiteral("usage"));
    EXPECT_TRUE(atStart.contains("libQt6Core")) << atStart.left(2000).toStdString();
    EXPECT_FALSE(atStart.contains("libcrypto")) << atStart.toStdString();
    EXPECT_FALSE(atStart.contains("libpam")) << atStart.toStdString();

    // A search with a fresh cache checks the model's files (SHA-256 through
    // libcrypto) when a model is there, and answers as furrow-verbs does.
    QTemporaryDir index;
    { IndexStore store(index.path(), IndexStore::mainFile); }
    const QStringList search{QStringLiteral("search"), QStringLiteral("--index"), index.path(),
                             QStringLiteral("software license")};
    environment.insert(QStringLiteral("LD_DEBUG_OUTPUT"), traces.filePath(QStringLiteral("search")));
    const Outcome core = run(furrowPath(), search, environment);
    const bool checked = QFileInfo::exists(home.filePath(QStringLiteral("cache/Tallowmere/model-checksums.json")));
    EXPECT_EQ(loaded(QStringLiteral("search")).contains("libcrypto"), checked);
    QDir(home.filePath(QStringLiteral("cache"))).removeRecursively();
    environment.remove(QStringLiteral("LD_DEBUG"));
    const Outcome full = run(beside(QStringLiteral("furrow-verbs")), search, environment);
    EXPECT_EQ(core.status, 0) << core.err.toStdString();
    EXPECT_EQ(core.status, full.status);
    EXPECT_EQ(core.out, full.out);
    EXPECT_EQ(core.err, full.err);
    EXPECT_EQ(QFileInfo::exists(home.filePath(QStringLiteral("cache/Tallowmere/model-checksums.json"))), checked);
}
