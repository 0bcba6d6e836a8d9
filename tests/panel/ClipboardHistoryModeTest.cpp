// The panel's clipboard-history mode and its clipboard hints, over a fake
// controller that runs the mode's branch of the query pipeline.
#include "panel/ClipboardHistoryMode.h"
#include "PanelServiceFakes.h"

#include <QBuffer>
#include <QDir>
#include <gtest/gtest.h>

namespace {

class FakeHost : public ClipboardHistoryHost {
public:
    ClipboardHistoryMode* mode = nullptr;
    QString text;
    QStringList calls;

    QString query() const override { return text; }
    void setQuery(const QString& query) override {
        if (query == text) return;
        text = query;
        calls << QStringLiteral("query:") + query;
        if (mode && mode->isClipboardHistoryMode()) mode->queryChangedInMode();
    }
    void clearSearchState() override { calls << QStringLiteral("clear"); }
    void setShowsZeroQueryDrawer(bool shows) override { calls << QStringLiteral("drawer:%1").arg(shows); }
    void resizeWindow(bool) override { calls << QStringLiteral("resize"); }
    void focusSearchField() override { calls << QStringLiteral("focus"); }
    void hidePanel() override { calls << QStringLiteral("hide"); }
    void searchByImage(const QImage& image, const QString& pillTitle) override {
        calls << QStringLiteral("image:%1x%2:%3").arg(image.width()).arg(image.height()).arg(pillTitle);
    }
    void searchByFile(const QString& path) override { calls << QStringLiteral("file:") + path; }
};

QByteArray redPng(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

class ClipboardHistoryModeTest : public ::testing::Test {
protected:
    ClipboardHistoryModeTest() { host.mode = &mode; }

    void capture(const std::function<void(QMimeData&)>& fill) {
        pasteboard.copy(fill);
        store.checkPasteboard();
    }
    QStringList listed() const {
        QStringList out;
        for (const ClipboardHistoryItem& item : mode.filteredClipboardItems()) out << item.previewTitle();
        return out;
    }

    FakePasteboard pasteboard;
    ShieldFixture privacy;
    bool enabled = true;
    ClipboardHistoryStore store{pasteboard, [this] { return enabled; }, &privacy.shield};
    FakeHost host;
    ClipboardHistoryMode mode{host, store, &privacy.shield};
};

TEST_F(ClipboardHistoryModeTest, EnteringFilteringAndLeaving) {
    for (const char* text : {"Quarterly report", "grocery list", "REPORT draft", "notes", "reply to Sam"})
        capture([&](QMimeData& d) { d.setText(QString::fromUtf8(text)); });
    capture([](QMimeData& d) { d.setData(QStringLiteral("image/png"), redPng(4, 3)); });

    host.text = QStringLiteral("/paste rep");
    mode.enterClipboardHistoryMode(QStringLiteral("rep"));
    EXPECT_TRUE(mode.isClipboardHistoryMode());
    EXPECT_EQ(host.text, QStringLiteral("rep"));
    EXPECT_EQ(host.calls.first(), QStringLiteral("drawer:0"));
    EXPECT_EQ(host.calls.last(), QStringLiteral("focus"));
    EXPECT_EQ(listed(), (QStringList{"reply to Sam", "REPORT draft", "Quarterly report"}));

    // Kind badges filter too.
    host.setQuery(QStringLiteral("img"));
    EXPECT_EQ(listed(), QStringList{"Copied Image"});

    // Narrowing the list moves the selection into it; an empty list keeps 0.
    host.setQuery(QString());
    mode.setSelectedClipboardIndex(2);
    host.setQuery(QStringLiteral("notes"));
    EXPECT_EQ(mode.selectedClipboardIndex(), 0);
    EXPECT_EQ(mode.selectedClipboardItem()->text, QStringLiteral("notes"));
    host.setQuery(QStringLiteral("zzz"));
    EXPECT_EQ(mode.selectedClipboardIndex(), 0);
    EXPECT_FALSE(mode.selectedClipboardItem());

    // Leaving clears the filter; a second leave with an empty query only resizes.
    mode.exitClipboardHistoryMode();
    EXPECT_FALSE(mode.isClipboardHistoryMode());
    EXPECT_TRUE(host.text.isEmpty());
    host.calls.clear();
    mode.exitClipboardHistoryMode();
    EXPECT_EQ(host.calls, QStringList{"resize"});
}

TEST_F(ClipboardHistoryModeTest, TheShieldAndThePreferenceEmptyTheList) {
    capture([](QMimeData& d) { d.setText(QStringLiteral("kept")); });
    mode.enterClipboardHistoryMode(QString());
    EXPECT_EQ(listed(), QStringList{"kept"});
    privacy.shield.setIsActive(true);
    EXPECT_TRUE(listed().isEmpty());
    privacy.shield.setIsActive(false);
    enabled = false;
    EXPECT_TRUE(listed().isEmpty());
}

TEST_F(ClipboardHistoryModeTest, SearchingFromAnEntry) {
    TempFolder files;
    const QString photo = files.write(QStringLiteral("beach.jpg"), "jpeg");
    const QString folder = files.path() + QStringLiteral("/Projects.old");
    QDir().mkpath(folder);

    ClipboardHistoryItem longText;
    longText.text = QStringLiteral("  ") + QString(500, QLatin1Char('w')) + QStringLiteral("\n");
    ClipboardHistoryItem picture;
    picture.imageData = redPng(5, 7);
    picture.imageType = QStringLiteral("image/png");
    ClipboardHistoryItem brokenPicture;
    brokenPicture.imageData = QByteArray("not a picture");
    ClipboardHistoryItem file;
    file.fileURLs = {photo};
    ClipboardHistoryItem folderEntry;
    folderEntry.fileURLs = {folder};
    ClipboardHistoryItem hidden;
    hidden.fileURLs = {files.path() + QStringLiteral("/.env.local")};

    struct Case {
        const char* name;
        ClipboardHistoryItem item;
        QString query;
        QStringList calls;
    } cases[] = {
        {"text: first 160 characters, trimmed", longText, QString(160, QLatin1Char('w')),
         {QStringLiteral("query:") + QString(160, QLatin1Char('w'))}},
        {"picture: a search by it", picture, QString(), {"query:", "image:5x7:Copied Image"}},
        {"picture that does not decode: query unchanged", brokenPicture, QStringLiteral("typed"), {}},
        {"supported file: a search by the file", file, QString(), {"query:", QStringLiteral("file:") + photo}},
        {"folder: its name", folderEntry, QStringLiteral("Projects"), {"query:Projects"}},
        {"hidden file: its name", hidden, QStringLiteral(".env"), {"query:.env"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.text = QStringLiteral("typed");
        mode.enterClipboardHistoryMode(QStringLiteral("typed"));
        host.calls.clear();
        mode.searchFromClipboardItem(c.item);
        EXPECT_FALSE(mode.isClipboardHistoryMode());
        EXPECT_EQ(host.text, c.query);
        EXPECT_EQ(host.calls, c.calls);
    }
}

TEST_F(ClipboardHistoryModeTest, RestoringStepsAside) {
    capture([](QMimeData& d) { d.setText(QStringLiteral("older")); });
    capture([](QMimeData& d) { d.setText(QStringLiteral("newer")); });
    mode.enterClipboardHistoryMode(QString());
    host.calls.clear();
    mode.restoreClipboardItem(store.items().last());
    EXPECT_EQ(host.calls, QStringList{"hide"});
    EXPECT_EQ(pasteboard.contents()->text(), QStringLiteral("older"));
    store.checkPasteboard();
    EXPECT_EQ(store.items().first().text, QStringLiteral("newer"));
}

TEST_F(ClipboardHistoryModeTest, ClipboardHints) {
    struct Case {
        const char* name;
        std::function<void(QMimeData&)> fill;
        bool image;
        std::optional<QString> hex;
    } cases[] = {
        {"hex with blanks", [](QMimeData& d) { d.setText(QStringLiteral("  #1a2b3c ")); }, false, QStringLiteral("#1A2B3C")},
        {"no hash", [](QMimeData& d) { d.setText(QStringLiteral("1a2b3c")); }, false, std::nullopt},
        {"seven digits", [](QMimeData& d) { d.setText(QStringLiteral("#1a2b3c4")); }, false, std::nullopt},
        {"longer than 16", [](QMimeData& d) { d.setText(QStringLiteral("#1a2b3c          ")); }, false, std::nullopt},
        {"picture and text: the picture only",
         [](QMimeData& d) {
             d.setData(QStringLiteral("image/png"), redPng(2, 2));
             d.setText(QStringLiteral("#1a2b3c"));
         },
         true, std::nullopt},
        {"marked concealed",
         [](QMimeData& d) {
             d.setData(QStringLiteral("image/png"), redPng(2, 2));
             d.setData(QStringLiteral("x-kde-passwordManagerHint"), "secret");
         },
         false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pasteboard.copy(c.fill);
        mode.checkClipboardImage();
        EXPECT_EQ(mode.clipboardImageAvailable().has_value(), c.image);
        EXPECT_EQ(mode.clipboardHexColor() ? std::optional<QString>(mode.clipboardHexColor()->hex) : std::nullopt,
                  c.hex);
    }
    // Under the shield no hint is offered.
    pasteboard.copy([](QMimeData& d) { d.setData(QStringLiteral("image/png"), redPng(2, 2)); });
    privacy.shield.setIsActive(true);
    mode.checkClipboardImage();
    EXPECT_FALSE(mode.clipboardImageAvailable());
    privacy.shield.setIsActive(false);
    mode.checkClipboardImage();
    ASSERT_TRUE(mode.clipboardImageAvailable());
    host.calls.clear();
    mode.searchClipboardImage();
    EXPECT_EQ(host.calls, QStringList{"image:2x2:Copied Image"});
    EXPECT_FALSE(mode.clipboardImageAvailable());
}

} // namespace
