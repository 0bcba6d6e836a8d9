#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

struct FurrowRun {
    int status;
    QByteArray out, err;
};

// Runs furrow with its own settings and data folders inside `home`.
FurrowRun furrow(const TempFolder& home, const QStringList& args, const QByteArray& input = {}) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_CONFIG_HOME", home.file("config"));
    environment.insert("XDG_DATA_HOME", home.file("data"));
    process.setProcessEnvironment(environment);
    process.start(furrowPath(), args);
    process.write(input);
    process.closeWriteChannel();
    process.waitForFinished(60000);
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

TEST(PrefsVerbs, readAndWritePreferencesByKey) {
    TempFolder home;
    EXPECT_EQ(furrow(home, {"pref-read", "studioGridCardSize"}).out, "240\n");
    EXPECT_EQ(furrow(home, {"pref-read", "appearanceMode"}).out, "system\n");
    EXPECT_EQ(furrow(home, {"pref-read", "privacyShieldActive"}).out, "false\n");
    EXPECT_EQ(furrow(home, {"pref-write", "appearanceMode", "dark"}).status, 0);
    EXPECT_EQ(furrow(home, {"pref-read", "appearanceMode"}).out, "dark\n");
    // The setter's effect on the older key is visible in the settings file.
    QFile settings(home.file("config/Tallowmere/Tallowmere.json"));
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    const auto stored = nlohmann::json::parse(settings.readAll().toStdString());
    EXPECT_EQ(stored["forceAppearance"], "dark");

    const FurrowRun bad = furrow(home, {"pref-write", "appearanceMode", "Dark"});
    EXPECT_EQ(bad.status, 1);
    EXPECT_TRUE(bad.err.contains("system, light, dark")) << bad.err.toStdString();
    EXPECT_EQ(furrow(home, {"pref-write", "menuBarRecentDownloadsCount", "9"}).status, 0);
    EXPECT_EQ(furrow(home, {"pref-read", "menuBarRecentDownloadsCount"}).out, "4\n");
    EXPECT_EQ(furrow(home, {"pref-write", "privacyShieldMaskTitles", "false"}).status, 0);
    EXPECT_EQ(furrow(home, {"pref-read", "privacyShieldMaskTitles"}).out, "false\n");
    EXPECT_EQ(furrow(home, {"pref-read", "noSuchKey"}).status, 2);
    const FurrowRun all = furrow(home, {"pref-read"});
    EXPECT_TRUE(all.out.contains("dismissOnBlur\tbool\ttrue\n")) << all.out.toStdString();
}

TEST(PrefsVerbs, masksArgumentsAndStandardInput) {
    TempFolder home;
    EXPECT_EQ(furrow(home, {"mask", "card", "1234", "5678", "9012", "3456"}).out,
              QString::fromUtf8("card •••• •••• •••• 3456\n").toUtf8());
    EXPECT_EQ(furrow(home, {"mask"}, "ann@example.org\n123-45-6789\n").out,
              QString::fromUtf8("a•••@example.org\n•••-••-••••\n").toUtf8());
}

TEST(PrefsVerbs, vaultAddNeedsNoPasswordButListingDoes) {
    TempFolder home;
    const QString file = home.write("Docs/secret.txt", "s");
    const FurrowRun added = furrow(home, {"vault-add", file});
    ASSERT_EQ(added.status, 0) << added.err.toStdString();
    EXPECT_TRUE(added.out.endsWith("\t" + file.toUtf8() + "\n"));
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_TRUE(QFileInfo::exists(home.file("data/Tallowmere/SecretVault/vault_registry.json")));
    EXPECT_EQ(furrow(home, {"vault-add", home.file("Docs")}).status, 1);

    // A wrong login password (or none at all) keeps the collection shut.
    const FurrowRun wrong = furrow(home, {"vault-list"}, "not-the-password\n");
    EXPECT_EQ(wrong.status, 1);
    EXPECT_FALSE(wrong.err.contains("not-the-password")) << "the password is never echoed";
    EXPECT_TRUE(wrong.out.isEmpty());
    const FurrowRun cancelled = furrow(home, {"vault-restore", "--all"});
    EXPECT_EQ(cancelled.status, 1);
    EXPECT_TRUE(cancelled.err.contains("cancelled")) << cancelled.err.toStdString();
    EXPECT_EQ(furrow(home, {"vault-restore"}).status, 2);
    EXPECT_EQ(furrow(home, {"vault-restore", "nonsense"}).status, 2);
}

// A settings file or tag registry nested 100,000 deep, or one that is a
// link to another file, once crashed the verbs (and the application at every
// launch). Each is damaged now: the verb works on a fresh store, the
// settings file is kept aside under ".corrupt", a deep registry is left as
// it is, a link is moved aside itself and its target neither read nor changed.
TEST(PrefsVerbs, DeepAndLinkedStoresAreDamagedNotFatal) {
    QByteArray deep;
    for (int i = 0; i < 100000; ++i) deep += "{\"a\":";
    deep += "1" + QByteArray(100000, '}');
    const QByteArray secret = R"({"secret":"someone else's"})";
    struct Case {
        const char* name;
        const char* store;  // below the scratch home
        QStringList verb;
        bool link;
        const char* keptAs;  // where the damaged store is afterwards
    } cases[] = {
        {"deep settings", "config/Tallowmere/Tallowmere.json", {"pref-write", "appearanceMode", "dark"}, false,
         "config/Tallowmere/Tallowmere.json.corrupt"},
        {"linked settings", "config/Tallowmere/Tallowmere.json", {"pref-write", "appearanceMode", "dark"}, true,
         "config/Tallowmere/Tallowmere.json.corrupt"},
        {"deep tag registry", "data/Tallowmere/tag-registry.json", {"tag-add", "FILE", "Work", "--color", "2"}, false,
         "data/Tallowmere/tag-registry.json"},
        {"linked tag registry", "data/Tallowmere/tag-registry.json", {"tag-add", "FILE", "Work", "--color", "2"}, true,
         "data/Tallowmere/tag-registry.json.damaged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder home;
        TempFolder elsewhere;
        const QString target = elsewhere.write("target.json", secret);
        const QString store = home.file(QString::fromUtf8(c.store));
        if (c.link) {
            ASSERT_TRUE(QDir().mkpath(QFileInfo(store).path()));
            ASSERT_TRUE(QFile::link(target, store));
        } else {
            home.write(QString::fromUtf8(c.store), deep);
        }
        QStringList verb = c.verb;
        verb.replaceInStrings("FILE", home.write("Docs/file.txt", "words"));
        const FurrowRun run = furrow(home, verb);
        EXPECT_EQ(run.status, 0) << run.err.toStdString();
        const QString kept = home.file(QString::fromUtf8(c.keptAs));
        if (c.link) {
            EXPECT_EQ(QFileInfo(kept).symLinkTarget(), target);
        } else {
            QFile file(kept);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), deep);
        }
        QFile untouched(target);
        ASSERT_TRUE(untouched.open(QIODevice::ReadOnly));
        EXPECT_EQ(untouched.readAll(), secret);
        if (c.verb.front() == QLatin1String("pref-write")) {
            EXPECT_EQ(furrow(home, {"pref-read", "appearanceMode"}).out, "dark\n");
            QFile settings(store);
            ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
            EXPECT_FALSE(settings.readAll().contains("secret")) << "the link's target was read into the settings";
        }
    }
}

} // namespace
