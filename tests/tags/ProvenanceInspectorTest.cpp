#include "TagsTestEnvironment.h"

#include "index/Rules.h"
#include "tags/ProvenanceInspector.h"

#include <QDir>
#include <cstdlib>

namespace {

class ProvenanceFiles : public ::testing::Test {
protected:
    void SetUp() override {
        SKIP_WITHOUT_USER_ATTRIBUTES(folder);
        file = folder.write(QStringLiteral("download.zip"), "zip");
    }
    void setOrigin(const QByteArray& origin, const QByteArray& referrer = {}) {
        ASSERT_EQ(FileAttributes::write(file, "user.xdg.origin.url", origin), 0);
        if (!referrer.isEmpty()) ASSERT_EQ(FileAttributes::write(file, "user.xdg.referrer.url", referrer), 0);
        ProvenanceInspector::invalidateCache(file);
    }
    TempFolder folder;
    QString file;
};

TEST_F(ProvenanceFiles, NoAttributesGiveNothing) {
    EXPECT_EQ(ProvenanceInspector::inspect(file), ProvenanceData{});
    EXPECT_EQ(ProvenanceInspector::inspect(folder.file(QStringLiteral("gone"))), ProvenanceData{});
}

TEST_F(ProvenanceFiles, AddressesAndDomainsInOrder) {
    setOrigin("https://dl.Example.org/file.zip", "https://www.example.org/page");
    const ProvenanceData data = ProvenanceInspector::inspect(file);
    EXPECT_EQ(data.whereFroms, (QStringList{"https://dl.Example.org/file.zip", "https://www.example.org/page"}));
    EXPECT_EQ(data.domains, (QStringList{"dl.example.org", "example.org"}));
    EXPECT_FALSE(data.agentBundleID);
    EXPECT_FALSE(data.agentAppName);
    EXPECT_FALSE(data.isScreenCapture);
}

TEST_F(ProvenanceFiles, HostsDifferingOnlyByPrefixOrCaseGiveOneDomain) {
    setOrigin("https://WWW.Example.COM/a", "https://www.www.example.com/b");
    EXPECT_EQ(ProvenanceInspector::inspect(file).domains, (QStringList{"example.com", "www.example.com"}));
    setOrigin("https://www.example.com/a", "https://EXAMPLE.com/b");
    EXPECT_EQ(ProvenanceInspector::inspect(file).domains, QStringList{"example.com"});
}

TEST_F(ProvenanceFiles, SignedLinksAndPasswordsAreNeverKept) {
    setOrigin("https://user:secret@bucket.s3.amazonaws.com/f.zip?X-Amz-Signature=abc&X-Amz-Credential=k#part",
              "https://site.example/page?session=xyz");
    const ProvenanceData data = ProvenanceInspector::inspect(file);
    EXPECT_EQ(data.whereFroms,
              (QStringList{"https://bucket.s3.amazonaws.com/f.zip", "https://site.example/page"}));
    for (const QString& token : data.searchTokens()) {
        EXPECT_FALSE(token.contains(QLatin1String("secret")));
        EXPECT_FALSE(token.contains(QLatin1String("abc")));
    }
}

TEST_F(ProvenanceFiles, TextThatIsNoAddressStaysWithoutADomain) {
    setOrigin("not an address\n", {});
    const ProvenanceData data = ProvenanceInspector::inspect(file);
    EXPECT_EQ(data.whereFroms, QStringList{"not an address"});
    EXPECT_TRUE(data.domains.isEmpty());
}

TEST_F(ProvenanceFiles, InvalidOrOversizedValuesAreIgnored) {
    setOrigin(QByteArray("https://a.example/\xff", 19));
    EXPECT_EQ(ProvenanceInspector::inspect(file), ProvenanceData{});
    // Reads are bounded; most file systems refuse such a value in the first place.
    if (FileAttributes::write(file, "user.xdg.referrer.url", QByteArray(70000, 'x')) == 0) {
        ProvenanceInspector::invalidateCache(file);
        EXPECT_EQ(ProvenanceInspector::inspect(file), ProvenanceData{});
    }
    ASSERT_EQ(FileAttributes::write(file, "user.xdg.referrer.url", QByteArray(100, 'x')), 0);
    EXPECT_FALSE(FileAttributes::read(file, "user.xdg.referrer.url", 99));
    EXPECT_TRUE(FileAttributes::read(file, "user.xdg.referrer.url", 100));
}

TEST_F(ProvenanceFiles, CachedUntilInvalidated) {
    setOrigin("https://one.example/a");
    EXPECT_EQ(ProvenanceInspector::inspect(file).domains, QStringList{"one.example"});
    ASSERT_EQ(FileAttributes::write(file, "user.xdg.origin.url", "https://two.example/a"), 0);
    EXPECT_EQ(ProvenanceInspector::inspect(file).domains, QStringList{"one.example"});
    ProvenanceInspector::invalidateCache(file);
    EXPECT_EQ(ProvenanceInspector::inspect(file).domains, QStringList{"two.example"});
}

TEST(ProvenanceAddresses, RedactionTable) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"https://example.com/a/b.zip", "https://example.com/a/b.zip"},
        {"https://example.com/a?sig=1", "https://example.com/a"},
        {"https://example.com/a#token=1", "https://example.com/a"},
        {"https://u:p@example.com:8443/a?x", "https://example.com:8443/a"},
        {"https://a@b@example.com/", "https://example.com/"},
        {"https://example.com?x=1", "https://example.com"},
        {"ftp://user@host.example/file", "ftp://host.example/file"},
        {"https://example.com/a;jsessionid=SECRET", "https://example.com/a"},
        {"https://example.com/a;v=1/b;jsessionid=SECRET?q#f", "https://example.com/a/b"},
        {"//user:pw@example.com/x", "//example.com/x"},
        {"//example.com/x;sid=1", "//example.com/x"},
        {"example.com/path?token=abc", "example.com/path"},
        {"user:pw@example.com/x", "example.com/x"},
        {"user:pw@example.com", "example.com"},
        {"example.com/a;jsessionid=SECRET", "example.com/a"},
        {"HTTPS://U:P@Example.com/a", "HTTPS://Example.com/a"},
        {"not a url?x=1", "not a url"},
        {"not a url", "not a url"},
        {"mailto:someone@example.com", "mailto:someone@example.com"},
        {"mailto:someone@example.com?subject=key", "mailto:someone@example.com"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProvenanceInspector::redactedAddress(QString::fromLatin1(c.in)), QString::fromLatin1(c.out)) << c.in;
}

TEST(ProvenanceAgents, BrowserTestMatchesWholeIdentifierComponents) {
    const struct {
        std::optional<const char*> name;
        std::optional<const char*> identifier;
        bool browser;
    } cases[] = {
        {"Safari", std::nullopt, true},
        {"Google Chrome", std::nullopt, true},
        {"tor browser", std::nullopt, true},
        {"Chromeless", std::nullopt, false},
        {std::nullopt, "org.mozilla.firefox", true},
        {std::nullopt, "firefox-esr", true},
        {std::nullopt, "com.brave.Browser", true},
        {std::nullopt, "google-chrome", true},
        {std::nullopt, "microsoft-edge", true},
        {std::nullopt, "com.apple.Safari", true},
        {std::nullopt, "com.example.editor", false},
        {std::nullopt, "org.gnome.TextEditor", false},
        {std::nullopt, "app.store", false},
        {std::nullopt, "com.example.appstore", false},
        {std::nullopt, "org.gnome.SystemMonitor", false},
        {std::nullopt, "system-monitor", false},
        {std::nullopt, "com.knowledge.base", false},
        {"Slack", "com.tinyspeck.slackmacgap", false},
        {std::nullopt, std::nullopt, false},
    };
    for (const auto& c : cases) {
        const auto name = c.name ? std::optional(QString::fromLatin1(*c.name)) : std::nullopt;
        const auto identifier = c.identifier ? std::optional(QString::fromLatin1(*c.identifier)) : std::nullopt;
        EXPECT_EQ(ProvenanceInspector::isBrowser(name, identifier), c.browser)
            << (c.name ? *c.name : "-") << " / " << (c.identifier ? *c.identifier : "-");
    }
}

TEST(ProvenanceAgents, ApplicationNamesFromIdentifiers) {
    // No desktop entries where these are looked for (the data home of these
    // tests is a private folder without any).
    TempFolder empty;
    const QByteArray oldDirs = qgetenv("XDG_DATA_DIRS");
    ::setenv("XDG_DATA_DIRS", empty.file(QStringLiteral("none")).toUtf8().constData(), 1);
    const struct {
        const char* identifier;
        const char* name;
    } cases[] = {
        {"com.apple.sharingd", "AirDrop"},
        {"com.apple.AirDrop", "AirDrop"},
        {"com.apple.MobileSMS", "Messages"},
        {"com.apple.mail", "Mail"},
        {"com.apple.Mail", "MAIL"},                // only the exact special cases are special
        {"com.tinyspeck.slackmacgap", "slack"},
        {"com.figma.Desktop", ""},                 // the ending is cut even when nothing is left
        {"net.whatsapp.WhatsApp", "Whats App"},
        {"org.videolan.vlc", "VLC"},
        {"com.example.12345", "12345"},
        {"com.example.1234", "1234"},
        {"com.example.ab1", "AB1"},
        {"...", "..."},
        {"", ""},
        {"My App", "My  App"},
        {"com.googlecode.iterm2", "iterm2"},
        {"com.example.iTerm2", "i Term2"},
        {"com.example.SlackDesktop", "Slack"},
        {"com.example.ABCTool", "ABCTool"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProvenanceInspector::resolveApplicationName(QString::fromLatin1(c.identifier)),
                  QString::fromLatin1(c.name))
            << c.identifier;
    if (oldDirs.isEmpty()) ::unsetenv("XDG_DATA_DIRS");
    else ::setenv("XDG_DATA_DIRS", oldDirs.constData(), 1);
}

TEST(ProvenanceAgents, ApplicationNameFromItsDesktopEntry) {
    TempFolder data;
    data.write(QStringLiteral("applications/org.example.Viewer.desktop"),
               "[Desktop Entry]\nType=Application\nName[de]=Betrachter\nName=Example Viewer\n"
               "[Desktop Action New]\nName=Other\n");
    data.write(QStringLiteral("applications/org.example.Nameless.desktop"), "[Desktop Entry]\nType=Application\n");
    const QByteArray oldDirs = qgetenv("XDG_DATA_DIRS");
    ::setenv("XDG_DATA_DIRS", data.path().toUtf8().constData(), 1);
    EXPECT_EQ(ProvenanceInspector::resolveApplicationName(QStringLiteral("org.example.Viewer")),
              QStringLiteral("Example Viewer"));
    EXPECT_EQ(ProvenanceInspector::resolveApplicationName(QStringLiteral("org.example.Nameless")),
              QStringLiteral("org.example.Nameless"));
    // An identifier can never point outside the applications folders.
    data.write(QStringLiteral("secret.desktop"), "[Desktop Entry]\nName=Leaked\n");
    EXPECT_NE(ProvenanceInspector::resolveApplicationName(QStringLiteral("../secret")), QStringLiteral("Leaked"));
    if (oldDirs.isEmpty()) ::unsetenv("XDG_DATA_DIRS");
    else ::setenv("XDG_DATA_DIRS", oldDirs.constData(), 1);
}

} // namespace

TEST_F(ProvenanceFiles, ScreenCaptureMarkerIsReadAsTheFolderRulesReadIt) {
    // A picture whose name says nothing: only the marker makes it a capture.
    const QString picture = folder.write(QStringLiteral("IMG_0001.png"), "png");
    const struct {
        const char* name;
        std::optional<QByteArray> marker;
        bool capture;
    } cases[] = {
        {"no marker", std::nullopt, false},
        {"marker set", QByteArray("1"), true},
        {"any value counts", QByteArray("\x00", 1), true},
    };
    for (const auto& c : cases) {
        FileAttributes::remove(picture, FileAttributes::screenCaptureAttribute);
        if (c.marker) {
            ASSERT_EQ(FileAttributes::write(picture, FileAttributes::screenCaptureAttribute, *c.marker), 0);
        }
        ProvenanceInspector::invalidateCache(picture);
        EXPECT_EQ(ProvenanceInspector::inspect(picture).isScreenCapture, c.capture) << c.name;
        EXPECT_EQ(Rules::isScreenshot(picture), c.capture) << c.name;
    }
}
