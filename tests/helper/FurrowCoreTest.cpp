// furrow's two programs: the verbs the launcher sends to furrow-core run
// there (none of the field libraries is loaded) and answer exactly as the
// full program furrow-verbs does, and what furrow-core cannot answer without
// reading files goes to furrow-verbs, which loads the field libraries (through
// the fields module) only when a verb first reads a file's contents.
#include "CoreVerbs.h"

#include "Platform/FieldsModule.h"
#include "index/IndexStore.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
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

// What a verb loads, as the loader's own log of the run tells.
QByteArray loadedBy(const QString& program, const QStringList& arguments, QProcessEnvironment environment,
                    Outcome* outcome = nullptr)
{
    QTemporaryDir traces;
    environment.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("libs"));
    environment.insert(QStringLiteral("LD_DEBUG_OUTPUT"), traces.filePath(QStringLiteral("trace")));
    const Outcome result = run(program, arguments, environment);
    if (outcome)
        *outcome = result;
    QByteArray loaded;
    for (const QString& file : QDir(traces.path()).entryList({QStringLiteral("trace.*")}, QDir::Files)) {
        QFile log(traces.filePath(file));
        EXPECT_TRUE(log.open(QIODevice::ReadOnly));
        loaded += log.readAll();
    }
    return loaded;
}

// `furrow extract` of a picture of `size` written into `folder`: what the run
// loaded, its outcome in `outcome`. Fails the test when the picture is not read.
QByteArray extractPicture(const QString& folder, QSize size, const QProcessEnvironment& environment, Outcome& outcome)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    const QString path = folder + QStringLiteral("/picture.png");
    EXPECT_TRUE(picture.save(path));
    const QByteArray loaded = loadedBy(furrowPath(), {QStringLiteral("extract"), path}, environment, &outcome);
    EXPECT_EQ(outcome.status, 0) << outcome.err.toStdString();
    EXPECT_TRUE(outcome.out.contains(QStringLiteral("\"pixelWidth\": %1").arg(size.width()).toUtf8()))
        << outcome.out.toStdString();
    return loaded;
}

} // namespace

// Neither program names a field library: furrow-verbs reaches them through
// the fields module, which names them all. Nor do they name Qt Gui or Qt
// DBus, which they load on first call.
TEST(FurrowCore, LoadsNoFieldLibrary)
{
    QTemporaryDir home;
    QProcessEnvironment environment = privateEnvironment(home.path());
    // The loader lists what the program needs, and stops before main().
    environment.insert(QStringLiteral("LD_TRACE_LOADED_OBJECTS"), QStringLiteral("1"));
    for (const QString& program : {QStringLiteral("furrow-core"), QStringLiteral("furrow-verbs")}) {
        SCOPED_TRACE(program.toStdString());
        const Outcome started = run(beside(program), {}, environment);
        ASSERT_EQ(started.status, 0) << started.err.toStdString();
        EXPECT_TRUE(started.out.contains("libQt6Core")) << started.out.toStdString();
        EXPECT_EQ(fieldLibrariesIn(started.out), QStringList()) << started.out.toStdString();
        EXPECT_FALSE(started.out.contains("libQt6DBus")) << started.out.toStdString();
    }
    // The module does name them: the list above would catch them.
    QProcess loader;
    loader.start(QStringLiteral("ldd"), {FieldsModule::location()});
    ASSERT_TRUE(loader.waitForFinished(60'000));
    const QByteArray moduleNeeds = loader.readAllStandardOutput();
    EXPECT_TRUE(fieldLibrariesIn(moduleNeeds).contains(QStringLiteral("libpoppler"))) << moduleNeeds.toStdString();
}

// The verbs that read files' contents, the index's worker among them, start
// as lean as the others; the first file read loads the module.
TEST(FurrowCore, FieldVerbsLoadTheModuleOnFirstUse)
{
    QTemporaryDir home;
    const QProcessEnvironment environment = privateEnvironment(home.path());
    // Usage errors, and a worker whose input ends at once.
    for (const QStringList& arguments : {QStringList{QStringLiteral("index")}, QStringList{QStringLiteral("extract")},
                                         QStringList{QStringLiteral("worker")}}) {
        SCOPED_TRACE(arguments.join(u' ').toStdString());
        Outcome outcome;
        const QByteArray loaded = loadedBy(furrowPath(), arguments, environment, &outcome);
        EXPECT_TRUE(loaded.contains("libQt6Core")) << loaded.left(2000).toStdString();
        QStringList found = fieldLibrariesIn(loaded);
        found.removeAll(QStringLiteral("libQt6Gui"));
        EXPECT_EQ(found, QStringList()) << outcome.err.toStdString();
        EXPECT_FALSE(loaded.contains("libtallowmere-fields"));
    }

    // A picture too small to read ends with its error before anything of
    // the module is needed: telling a PNG from a HEIF takes no libheif, and
    // Qt reads a PNG itself, asking none of the image plug-ins.
    QImage small(64, 48, QImage::Format_RGB32);
    small.fill(Qt::darkCyan);
    const QString smallPath = home.filePath(QStringLiteral("small.png"));
    ASSERT_TRUE(small.save(smallPath));
    Outcome refused;
    const QByteArray loadedForSmall = loadedBy(furrowPath(), {QStringLiteral("extract"), smallPath}, environment, &refused);
    EXPECT_EQ(refused.status, 1);
    EXPECT_TRUE(refused.err.contains("small image 64")) << refused.err.toStdString();
    EXPECT_FALSE(loadedForSmall.contains("libtallowmere-fields")) << refused.err.toStdString();
    for (const char* plugin : {"libqtiff", "libqwebp", "libqgif", "libqsvg", "libqmng", "libqjpeg"})
        EXPECT_FALSE(loadedForSmall.contains(plugin)) << plugin;

    Outcome outcome;
    const QByteArray loaded = extractPicture(home.path(), {400, 300}, environment, outcome);
    EXPECT_TRUE(loaded.contains("libtallowmere-fields")) << loaded.left(4000).toStdString();
    EXPECT_TRUE(loaded.contains("libexiv2"));
}

// Runs that draw nothing load neither Qt Gui nor Qt DBus, nor the libraries
// behind them (X11, fontconfig, the system bus's...); a run that draws loads
// them when it first calls them, and reads as before.
TEST(FurrowCore, LoadsQtGuiAndDBusOnlyWhenARunCallsThem)
{
    QTemporaryDir home, folder;
    const QProcessEnvironment environment = privateEnvironment(home.path());
    struct Case {
        QString program;
        QStringList arguments;
        int status;
    };
    const QList<Case> cases{
        {QStringLiteral("furrow-verbs"), {QStringLiteral("version")}, 0},
        {QStringLiteral("furrow-core"), {QStringLiteral("version")}, 0},
        {QStringLiteral("furrow"), {QStringLiteral("search")}, 2},
        // Verbs that read pictures: usage errors, and asked for their help.
        {QStringLiteral("furrow"), {QStringLiteral("index")}, 2},
        {QStringLiteral("furrow"), {QStringLiteral("extract")}, 2},
        {QStringLiteral("furrow"), {QStringLiteral("extract"), QStringLiteral("--help")}, 2},
        // The worker for text alone, whose input ends at once.
        {QStringLiteral("furrow"), {QStringLiteral("worker"), QStringLiteral("--text-only")}, 0},
        {QStringLiteral("furrow"), {QStringLiteral("duplicates"), folder.path()}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.program + u' ' + c.arguments.join(u' ')).toStdString());
        Outcome outcome;
        const QByteArray loaded = loadedBy(beside(c.program), c.arguments, environment, &outcome);
        EXPECT_EQ(outcome.status, c.status) << outcome.err.toStdString();
        EXPECT_FALSE(outcome.out.isEmpty() && outcome.err.isEmpty());
        EXPECT_TRUE(loaded.contains("libQt6Core")) << loaded.left(2000).toStdString();
        for (const char* library : {"libQt6Gui", "libQt6DBus", "libdbus-1", "libX11", "libfontconfig"})
            EXPECT_FALSE(loaded.contains(library)) << library;
    }

    // A raster picture is decoded under the plain application: Qt Gui is
    // loaded for it, no platform.
    Outcome outcome;
    QByteArray loaded = extractPicture(folder.path(), {640, 480}, environment, outcome);
    EXPECT_TRUE(loaded.contains("libQt6Gui")) << loaded.left(2000).toStdString();
    EXPECT_FALSE(loaded.contains("/platforms/")) << loaded.left(2000).toStdString();
    // A drawing may carry text, which only the GUI application's font
    // database draws: a platform is loaded for it.
    const QString drawing = folder.filePath(QStringLiteral("drawing.svg"));
    QFile file(drawing);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"32\"><text y=\"20\">a</text></svg>");
    file.close();
    loaded = loadedBy(furrowPath(), {QStringLiteral("extract"), drawing}, environment, &outcome);
    EXPECT_EQ(outcome.status, 0) << outcome.err.toStdString();
    EXPECT_TRUE(loaded.contains("/platforms/libqminimal")) << loaded.left(2000).toStdString();
}

// Without XDG_RUNTIME_DIR no verb warns about it: usage errors and raster
// pictures make no GUI application, and the one a drawing gets keeps Qt's
// fallback notice to itself (nothing of furrow's uses that folder).
TEST(FurrowCore, NoRuntimeFolderNoticeWithoutXdgRuntimeDir)
{
    QTemporaryDir home, folder;
    QProcessEnvironment environment = privateEnvironment(home.path());
    environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    QImage picture(320, 240, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    const QString raster = folder.filePath(QStringLiteral("picture.png"));
    ASSERT_TRUE(picture.save(raster));
    const QString drawing = folder.filePath(QStringLiteral("drawing.svg"));
    QFile file(drawing);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"32\"><text y=\"20\">a</text></svg>");
    file.close();
    struct Case {
        QStringList arguments;
        int status;
    };
    const QList<Case> cases{
        {{QStringLiteral("index")}, 2},
        {{QStringLiteral("extract"), raster}, 0},
        {{QStringLiteral("extract"), drawing}, 0},
        {{QStringLiteral("index"), folder.path(), QStringLiteral("--index"), home.filePath(QStringLiteral("index"))}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        const Outcome outcome = run(furrowPath(), c.arguments, environment);
        EXPECT_EQ(outcome.status, c.status) << outcome.err.toStdString();
        EXPECT_FALSE(outcome.out.isEmpty() && outcome.err.isEmpty());
        EXPECT_FALSE(outcome.err.contains("XDG_RUNTIME_DIR")) << outcome.err.toStdString();
    }
}

// Without its module a verb that needs it says which file is missing.
TEST(FurrowCore, MissingModuleIsNamed)
{
    QTemporaryDir home;
    QProcessEnvironment environment = privateEnvironment(home.path());
    const QString missing = home.filePath(QStringLiteral("lib/libtallowmere-fields.so"));
    environment.insert(QStringLiteral("TALLOWMERE_FIELDS_MODULE"), missing);
    // Large enough to be read, which takes the module (its properties).
    QImage picture(400, 300, QImage::Format_RGB32);
    picture.fill(Qt::white);
    const QString path = home.filePath(QStringLiteral("white.png"));
    ASSERT_TRUE(picture.save(path));
    const Outcome outcome = run(furrowPath(), {QStringLiteral("extract"), path}, environment);
    EXPECT_EQ(outcome.status, 127);
    EXPECT_TRUE(outcome.err.contains(("cannot load the file readers' module " + missing).toUtf8()))
        << outcome.err.toStdString();
    EXPECT_TRUE(outcome.out.isEmpty()) << outcome.out.toStdString();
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
