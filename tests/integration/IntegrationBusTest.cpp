// The service on a private session bus of its own (a dbus-daemon started for
// the test): the name and both interfaces, each method's answer, refused
// arguments, failures as bus errors, a second owner refused, and the
// command-line front's output and exit statuses against it.
#include "IntegrationFakes.h"
#include "shelf/ShelfTestSupport.h"

#include "PrivateBus.h"
#include "integration/IntegrationBus.h"
#include "integration/IntegrationCommandLine.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QProcess>
#include <QStandardPaths>
#include <QTextStream>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// A service and its caller on two connections to one private daemon, both driven from the test's
// thread. The constructor does not publish the service: a test does so itself, which lets one of
// them call before the name is owned. Members are destroyed in reverse order, so the service goes
// before the fake host it was built from, and the daemon goes last.
struct Served {
    PrivateBus daemon;
    RecordingHost fake;
    std::unique_ptr<IntegrationBus> service;
    // Optional because a QDBusConnection has no empty state to start from, and the connections can
    // be opened only once the daemon is known to be up.
    std::optional<QDBusConnection> server;
    std::optional<QDBusConnection> client;

    explicit Served(const QString& tag) {
        // Without a daemon the service and both connections stay empty; REQUIRE_BUS must come
        // before anything that dereferences them.
        if (!daemon.isUp()) return;
        server = daemon.connect(tag + QStringLiteral("-server"));
        client = daemon.connect(tag + QStringLiteral("-client"));
        service = std::make_unique<IntegrationBus>(fake.host());
    }
    // Sends a raw method call, so wrong argument types go out exactly as the test gives them.
    // Errors, including a timeout after 10 seconds, come back as a message too; callers look at
    // its type or error name.
    QDBusMessage call(const QString& interface, const QString& method, const QVariantList& arguments) {
        QDBusMessage message = QDBusMessage::createMethodCall(IntegrationBus::serviceName, IntegrationBus::objectPath,
                                                              interface, method);
        message.setArguments(arguments);
        // The service answers on this thread: keep its events running.
        return client->call(message, QDBus::BlockWithGui, 10'000);
    }
    QDBusMessage intents(const QString& method, const QVariantList& arguments) {
        return call(IntegrationBus::intentsInterface, method, arguments);
    }
    QDBusMessage services(const QString& method, const QVariantList& arguments) {
        return call(IntegrationBus::servicesInterface, method, arguments);
    }
};

// This is a macro because GTEST_SKIP and ASSERT_TRUE return from the function they stand in;
// inside a helper they would leave the helper alone and the test would run on. The skip comes
// first, since the connections are empty without a daemon. It expands to two statements, so it
// cannot be the body of an if without braces.
#define REQUIRE_BUS(served)                                                       \
    if (!(served).daemon.isUp()) GTEST_SKIP() << "no dbus-daemon to start";      \
    ASSERT_TRUE((served).server->isConnected() && (served).client->isConnected())

} // namespace

TEST(IntegrationBus, OwnsTheNameOnceAndExportsBothInterfaces) {
    Served served(QStringLiteral("own"));
    REQUIRE_BUS(served);
    QString error;
    ASSERT_TRUE(served.service->publish(*served.server, &error)) << error.toStdString();
    // Asked through the client's connection, so the answer is the daemon's view and not the
    // service's own.
    EXPECT_TRUE(served.client->interface()->isServiceRegistered(IntegrationBus::serviceName));

    // Goes to the standard introspection interface on the same object; the XML lists what was
    // really exported, so a method that lost its export shows up here.
    const QDBusMessage introspection = served.call(QStringLiteral("org.freedesktop.DBus.Introspectable"),
                                                   QStringLiteral("Introspect"), {});
    const QString xml = introspection.arguments().value(0).toString();
    for (const char* part : {"com.tallowmere.Intents", "com.tallowmere.Services", "FindFiles", "stageFilesService",
                             "searchSelectedTextService", "inspectFileService", "findRelatedService",
                             "searchSimilarService"})
        EXPECT_TRUE(xml.contains(QLatin1String(part))) << part;

    // A second copy on another connection is refused and leaves the first alone.
    const QDBusConnection other = served.daemon.connect(QStringLiteral("own-other"));
    IntegrationBus second(served.fake.host());
    EXPECT_FALSE(second.publish(other, &error));
    // The first service still answers after the refused attempt, so the rival has neither taken
    // over the name nor disturbed the object behind it.
    EXPECT_EQ(served.intents(QStringLiteral("Search"), {QStringLiteral("red")}).arguments().value(0).toString(),
              QStringLiteral("Searching Tallow for \"red\""));

    served.service->withdraw();
    EXPECT_FALSE(served.client->interface()->isServiceRegistered(IntegrationBus::serviceName));
}

TEST(IntegrationBus, IntentsAnswerOverTheBus) {
    Served served(QStringLiteral("intents"));
    REQUIRE_BUS(served);
    ASSERT_TRUE(served.service->publish(*served.server));
    ScratchFiles files;
    const QString a = files.make("invoice-a.pdf"), b = files.make("invoice-b.pdf");
    // path() only names a file while make() creates one, so the middle hit does not exist. Three
    // hits go in, and the reply lists a and b and says "Found 2 files".
    served.fake.engine.hits = {a, files.path("gone.pdf"), b};

    // The limit is sent as a 64-bit integer because the argument types must match the method's
    // signature. The spaces around "invoice" are gone from the reply's text.
    QDBusMessage reply = served.intents(QStringLiteral("FindFiles"), {QStringLiteral(" invoice "), QVariant::fromValue(qlonglong(50))});
    // Stops the test on an error reply, as the indexed reads below need both arguments to be
    // there.
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    ASSERT_EQ(reply.arguments().size(), 2);
    EXPECT_EQ(reply.arguments()[0].toStringList(), (QStringList{a, b}));
    EXPECT_EQ(reply.arguments()[1].toString(), QStringLiteral("Found 2 files matching \"invoice\" with Tallow."));
    // The 50 asked for is cut to 20 before it reaches the engine.
    EXPECT_EQ(served.fake.engine.searches.back().limit, 20);

    // The file goes in as a file URI and is posted as the plain path. The name in the answer comes
    // from the second argument, "A.pdf", not from the file, which is called invoice-a.pdf.
    reply = served.intents(QStringLiteral("InspectFile"), {QUrl::fromLocalFile(a).toString(), QStringLiteral("A.pdf")});
    EXPECT_EQ(reply.arguments().value(0).toString(), QStringLiteral("Opened A.pdf in Tallow Inspector."));
    EXPECT_EQ(served.fake.posted.back().id, a);
    reply = served.intents(QStringLiteral("InspectFile"), {QString(), QStringLiteral("x")});
    EXPECT_EQ(reply.arguments().value(0).toString(), QStringLiteral("Could not read target file."));

    // Outside input that is refused before any handler runs.
    served.fake.log.clear();
    // One example for each refused form: a relative path, a URI with another scheme, and a file
    // URI that names another host.
    for (const QString& path : {QStringLiteral("relative/a.pdf"), QStringLiteral("https://example.com/a.pdf"),
                                QStringLiteral("file://otherhost/a.pdf")}) {
        reply = served.intents(QStringLiteral("InspectFile"), {path, QStringLiteral("a.pdf")});
        EXPECT_EQ(reply.errorName(), QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs")) << path.toStdString();
    }
    reply = served.intents(QStringLiteral("Search"), {QString(70'000, QLatin1Char('q'))});
    EXPECT_EQ(reply.errorName(), QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"));
    // A wrong type finds no method.
    reply = served.intents(QStringLiteral("FindFiles"), {QStringLiteral("x"), QStringLiteral("5")});
    // The text "5" in place of the integer gives a different signature, so the call matches no
    // exported method. Only the message type is checked, not the error's name.
    EXPECT_EQ(reply.type(), QDBusMessage::ErrorMessage);
    // Covers all the refused calls since the log was cleared: none of them may have reached the
    // host.
    EXPECT_TRUE(served.fake.log.isEmpty());

    // Without the application controller the find is refused as not ready.
    served.fake.controller = false;
    // The flag changes after the service was built, so the host must be asked for its controller
    // at the time of the call.
    reply = served.intents(QStringLiteral("FindFiles"), {QStringLiteral("x"), QVariant::fromValue(qlonglong(5))});
    EXPECT_EQ(reply.errorName(), IntegrationBus::notReadyError);
    EXPECT_EQ(reply.errorMessage(), QStringLiteral("Tallow search engine is not ready."));
}

TEST(IntegrationBus, ServicesFailWithTheirErrorTexts) {
    Served served(QStringLiteral("services"));
    REQUIRE_BUS(served);
    ASSERT_TRUE(served.service->publish(*served.server));
    ScratchFiles files;
    const QString a = files.make("a.txt");

    // Two spellings of one file: its URI, and a path such as /x/a.txt/../a.txt, which shortens to
    // /x/a.txt. The shortening has to work on the text, because a.txt is a file and cannot be
    // walked through as a folder.
    QDBusMessage reply = served.services(QStringLiteral("stageFilesService"),
                                         {QStringList{QUrl::fromLocalFile(a).toString(), a + QStringLiteral("/../a.txt")}});
    EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    // The same file given twice is staged twice and counted as 2, while the panel and the toast
    // appear once for the whole call.
    EXPECT_EQ(served.fake.log, (QStringList{"stage:" + a, "stage:" + a, "panel:4",
                                            "toast:Staged 2 files to Tallow Shelf|tray.and.arrow.down.fill"}));

    struct Case {
        const char* method;
        QVariant argument;
        QString errorName;
        QString message;
    };
    // Two kinds of refusal: this one for a well-formed argument with nothing in it to work on, and
    // InvalidArgs below for an item that is neither an absolute path nor a local file URI.
    const QString failed = IntegrationBus::serviceFailedError;
    const QString invalid = QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs");
    // Items are counted from 1 in the message, so the bad "a.txt" after a good path is item 2. The
    // good path is not staged either: one bad item refuses the whole call.
    const Case cases[] = {
        {"stageFilesService", QStringList{}, failed, "No valid files selected"},
        {"findRelatedService", QStringList{}, failed, "No valid file selected"},
        {"searchSimilarService", QStringList{}, failed, "No valid media file provided"},
        {"inspectFileService", QStringList{}, failed, "No valid file selected"},
        {"searchSelectedTextService", QStringLiteral(" \n "), failed, "No text selected"},
        {"stageFilesService", QStringList{a, QStringLiteral("a.txt")}, invalid, "Item 2 is not an absolute path or a local file URI"},
        {"inspectFileService", QStringList{QStringLiteral("http://example.com") + a}, invalid,
         "Item 1 is not an absolute path or a local file URI"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        served.fake.log.clear();
        reply = served.services(QString::fromLatin1(c.method), {c.argument});
        EXPECT_EQ(reply.errorName(), c.errorName);
        EXPECT_EQ(reply.errorMessage(), c.message);
        EXPECT_TRUE(served.fake.log.isEmpty());
    }
}

TEST(IntegrationCommandLine, ParsesVerbsAndOptions) {
    const QString here = QStringLiteral("/home/u/work");
    // Rows that expect a usage error leave the method and arguments empty, as the loop does not
    // look at them.
    struct Case {
        const char* name;
        QStringList arguments;
        QString method;
        QVariantList expected;
        bool nul = false;
        bool usage = false;
    };
    // In "find limit -0" the options stand between the words: "tax" and "form" are joined to "tax
    // form", the limit becomes 3 and NUL output is switched on. After "--" the same options count
    // as words. A limit of -3 is passed on unchanged. Relative paths are completed from the
    // working folder and shortened, so "docs/../a.pdf" becomes /home/u/work/a.pdf, while a file
    // URI goes through as written.
    const Case cases[] = {
        {"search words", {"search", "red", "car"}, "Search", {QStringLiteral("red car")}},
        {"find default", {"find", "invoice"}, "FindFiles", {QStringLiteral("invoice"), QVariant(qlonglong(5))}},
        {"find limit -0", {"find", "tax", "--limit", "3", "-0", "form"}, "FindFiles",
         {QStringLiteral("tax form"), QVariant(qlonglong(3))}, true},
        {"find limit=", {"find", "--limit=-3", "x"}, "FindFiles", {QStringLiteral("x"), QVariant(qlonglong(-3))}},
        {"find after --", {"find", "--", "-0", "--limit"}, "FindFiles", {QStringLiteral("-0 --limit"), QVariant(qlonglong(5))}},
        {"find bad limit", {"find", "x", "--limit", "many"}, {}, {}, false, true},
        {"find no limit value", {"find", "x", "--limit"}, {}, {}, false, true},
        {"inspect relative", {"inspect", "docs/../a.pdf"}, "InspectFile", {here + "/a.pdf", QStringLiteral("a.pdf")}},
        {"inspect two", {"inspect", "a", "b"}, {}, {}, false, true},
        {"stage", {"--stage", "/x/a.txt", "b.txt", "file:///y/c.txt"}, "stageFilesService",
         {QStringList{"/x/a.txt", here + "/b.txt", "file:///y/c.txt"}}},
        {"related", {"--find-related", "/x/a.png"}, "findRelatedService", {QStringList{"/x/a.png"}}},
        {"similar", {"--search-similar", "/x/a.png"}, "searchSimilarService", {QStringList{"/x/a.png"}}},
        {"inspect option", {"--inspect", "/x/a.png"}, "inspectFileService", {QStringList{"/x/a.png"}}},
        {"text", {"--search-text", " hello "}, "searchSelectedTextService", {QStringLiteral(" hello ")}},
        {"text missing", {"--search-text"}, {}, {}, false, true},
        {"selection", {"--search-selection"}, "searchSelectedTextService", {QString()}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto request = IntegrationCommandLine::parse(QStringList{"tallowmere"} + c.arguments, here);
        // An empty result means "not a request for the service", which is different from a request
        // that carries a usage error.
        ASSERT_TRUE(request);
        EXPECT_EQ(!request->usageError.isEmpty(), c.usage);
        if (c.usage) continue;
        EXPECT_EQ(request->method, c.method);
        EXPECT_EQ(request->arguments, c.expected);
        EXPECT_EQ(request->nulTerminated, c.nul);
    }
    // What the application itself handles is no request here.
    for (const QStringList& other : {QStringList{"tallowmere"}, QStringList{"tallowmere", "tallowmere://search?q=a"},
                                     QStringList{"tallowmere", "--drop", "/a"}, QStringList{"tallowmere", "--at-login"}})
        EXPECT_FALSE(IntegrationCommandLine::parse(other, here)) << other.join(' ').toStdString();
}

TEST(IntegrationCommandLine, PrintsAndExitsByTheAnswer) {
    Served served(QStringLiteral("cli"));
    REQUIRE_BUS(served);
    ScratchFiles files;
    const QString a = files.make("a.pdf"), b = files.make("b.pdf");
    served.fake.engine.hits = {a, b};
    // Parses and runs one command line with the scratch folder as working folder, and collects
    // both streams as text. Each list given to it must be one that parse() recognises, because the
    // request is dereferenced unchecked. Callers pass null for a stream they do not compare.
    const auto run = [&](const QStringList& arguments, QString* out, QString* err) {
        QString outText, errText;
        QTextStream outStream(&outText), errStream(&errText);
        const auto request = IntegrationCommandLine::parse(QStringList{"tallowmere"} + arguments, files.path(""));
        // The service lives on this same thread, so the call must keep events running while it
        // waits, or the answer could never be produced.
        const int status = IntegrationCommandLine::run(*request, *served.client, outStream, errStream, QDBus::BlockWithGui);
        if (out) *out = outText;
        if (err) *err = errText;
        return status;
    };
    QString out, err;
    // Nobody owns the name yet.
    EXPECT_EQ(run({"find", "invoice"}, &out, &err), IntegrationCommandLine::unavailable);
    EXPECT_EQ(err, QStringLiteral("Tallowmere is not running.\n"));
    // Published only now, so that the call above met a bus on which nobody owned the name.
    ASSERT_TRUE(served.service->publish(*served.server));

    EXPECT_EQ(run({"find", "invoice", "--limit", "3"}, &out, &err), IntegrationCommandLine::done);
    // Only the paths go to the output and the sentence goes to the error stream, so the output can
    // be piped into another program.
    EXPECT_EQ(out, a + "\n" + b + "\n");
    EXPECT_EQ(err, QStringLiteral("Found 2 files matching \"invoice\" with Tallow.\n"));
    EXPECT_EQ(run({"find", "-0", "invoice"}, &out, nullptr), IntegrationCommandLine::done);
    // With -0 each path is followed by a NUL, the last one included, and no line breaks are
    // written.
    EXPECT_EQ(out, a + QChar(0) + b + QChar(0));

    EXPECT_EQ(run({"search", "red"}, &out, &err), IntegrationCommandLine::done);
    EXPECT_TRUE(out.isEmpty());
    EXPECT_EQ(err, QStringLiteral("Searching Tallow for \"red\"\n"));
    // The relative name is completed from the scratch folder given to parse().
    EXPECT_EQ(run({"inspect", "a.pdf"}, nullptr, &err), IntegrationCommandLine::done);
    EXPECT_EQ(err, QStringLiteral("Opened a.pdf in Tallow Inspector.\n"));

    EXPECT_EQ(run({"--stage", "a.pdf", "b.pdf"}, &out, &err), IntegrationCommandLine::done);
    // Staging that succeeds prints nothing on either stream.
    EXPECT_TRUE(out.isEmpty() && err.isEmpty());
    // A blank text passes the parser and is refused by the service, so the status is failed and
    // not usage. The service's message is printed without its error name.
    EXPECT_EQ(run({"--search-text", " "}, nullptr, &err), IntegrationCommandLine::failed);
    EXPECT_EQ(err, QStringLiteral("No text selected\n"));
    // Without any file this is still a complete request: the empty list is sent and the service
    // refuses it.
    EXPECT_EQ(run({"--find-related"}, nullptr, &err), IntegrationCommandLine::failed);
    EXPECT_EQ(err, QStringLiteral("No valid file selected\n"));
    EXPECT_EQ(run({"find", "x", "--limit", "many"}, nullptr, &err), IntegrationCommandLine::usage);

    served.fake.controller = false;
    // The service is running here but not ready, and that ends with the same status as a service
    // that is absent; the text alone tells them apart.
    EXPECT_EQ(run({"find", "invoice"}, nullptr, &err), IntegrationCommandLine::unavailable);
    EXPECT_EQ(err, QStringLiteral("Tallow search engine is not ready.\n"));
}
