// The clipboard history's capture rules, bounds and restore, over a clipboard
// in memory.
#include "files/ClipboardHistoryStore.h"
#include "PanelServiceFakes.h"

#include <QClipboard>
#include <QGuiApplication>
#include <gtest/gtest.h>

namespace {

class ClipboardHistoryStoreTest : public ::testing::Test {
protected:
    FakePasteboard pasteboard;
    ShieldFixture privacy;
    bool enabled = true;
    double clock = 1000;
    ClipboardHistoryStore store{pasteboard, [this] { return enabled; }, &privacy.shield, [this] { return clock++; }};

    QStringList texts() const {
        QStringList out;
        for (const ClipboardHistoryItem& item : store.items()) out << item.text.value_or(QStringLiteral("<none>"));
        return out;
    }
    void copyPicture(qsizetype bytes, char fill, const QString& type = QStringLiteral("image/png")) {
        pasteboard.copy([&](QMimeData& data) { data.setData(type, QByteArray(bytes, fill)); });
    }
};

TEST_F(ClipboardHistoryStoreTest, DuplicatesMoveToTheFrontWithANewIdentity) {
    pasteboard.copyText(QStringLiteral("A"));
    store.checkPasteboard();
    const QUuid first = store.items().first().id;
    pasteboard.copyText(QStringLiteral("A"));
    store.checkPasteboard();
    ASSERT_EQ(store.items().size(), 1);
    EXPECT_NE(store.items().first().id, first);
    pasteboard.copyText(QStringLiteral("B"));
    store.checkPasteboard();
    pasteboard.copyText(QStringLiteral("A"));
    store.checkPasteboard();
    EXPECT_EQ(texts(), (QStringList{"A", "B"}));
    // An unchanged clipboard is not read again.
    store.checkPasteboard();
    EXPECT_EQ(texts(), (QStringList{"A", "B"}));
}

TEST_F(ClipboardHistoryStoreTest, WhatIsCapturedAndHow) {
    pasteboard.copyText(QStringLiteral("   \n\t"));
    store.checkPasteboard();
    EXPECT_TRUE(store.items().isEmpty());

    pasteboard.copyText(QStringLiteral("  padded text\n"));
    store.checkPasteboard();
    ASSERT_EQ(store.items().size(), 1);
    EXPECT_EQ(store.items().first().text, QStringLiteral("  padded text\n"));
    EXPECT_EQ(store.items().first().previewTitle(), QStringLiteral("padded text"));
    EXPECT_EQ(store.items().first().kindBadge(), QStringLiteral("TEXT"));

    // Files win over their names and icons copied alongside.
    pasteboard.copy([](QMimeData& data) {
        data.setUrls({QUrl::fromLocalFile(QStringLiteral("/home/u/Report.pdf")),
                      QUrl::fromLocalFile(QStringLiteral("/home/u/b.txt")), QUrl(QStringLiteral("https://x.org/"))});
        data.setText(QStringLiteral("Report.pdf b.txt"));
        data.setData(QStringLiteral("image/png"), QByteArray(10, 'i'));
    });
    store.checkPasteboard();
    const ClipboardHistoryItem files = store.items().first();
    EXPECT_EQ(files.fileURLs, (QStringList{"/home/u/Report.pdf", "/home/u/b.txt"}));
    EXPECT_EQ(files.previewTitle(), QStringLiteral("2 files · Report.pdf"));
    EXPECT_EQ(files.kindBadge(), QStringLiteral("FILE"));
    EXPECT_EQ(files.iconName(), QStringLiteral("doc"));
    EXPECT_EQ(files.size(), 0);

    // GNOME's file manager form.
    pasteboard.copy([](QMimeData& data) {
        data.setData(QStringLiteral("x-special/gnome-copied-files"), "copy\nfile:///home/u/one%20two.png");
    });
    store.checkPasteboard();
    EXPECT_EQ(store.items().first().fileURLs, QStringList{"/home/u/one two.png"});
    EXPECT_EQ(store.items().first().previewTitle(), QStringLiteral("one two.png"));

    // A picture: PNG before TIFF.
    pasteboard.copy([](QMimeData& data) {
        data.setData(QStringLiteral("image/tiff"), "tiff");
        data.setData(QStringLiteral("image/png"), "png!");
    });
    store.checkPasteboard();
    EXPECT_EQ(store.items().first().imageType, QStringLiteral("image/png"));
    EXPECT_EQ(store.items().first().imageData, QByteArray("png!"));
    EXPECT_EQ(store.items().first().previewTitle(), QStringLiteral("Copied Image"));
    EXPECT_EQ(store.items().first().iconName(), QStringLiteral("photo"));
}

TEST_F(ClipboardHistoryStoreTest, SizeBounds) {
    // One byte over 8 MiB: skipped whole, even with text alongside.
    pasteboard.copy([](QMimeData& data) {
        data.setData(QStringLiteral("image/png"), QByteArray(ClipboardHistoryStore::maxItemBytes + 1, 'x'));
        data.setText(QStringLiteral("caption"));
    });
    store.checkPasteboard();
    EXPECT_TRUE(store.items().isEmpty());
    const int seen = store.lastChangeCount();
    store.checkPasteboard();
    EXPECT_EQ(store.lastChangeCount(), seen);  // consumed, not retried

    // Ten pictures of 4 MiB: the ninth would pass 32 MiB.
    for (char c = 'a'; c < 'a' + 10; ++c) {
        copyPicture(4 * 1024 * 1024, c);
        store.checkPasteboard();
    }
    ASSERT_EQ(store.items().size(), 8);
    EXPECT_EQ(store.items().first().imageData->at(0), 'j');
    EXPECT_EQ(store.items().last().imageData->at(0), 'c');

    // The 21st capture drops the oldest.
    for (int i = 0; i < 21; ++i) {
        pasteboard.copyText(QStringLiteral("t%1").arg(i));
        store.checkPasteboard();
    }
    ASSERT_EQ(store.items().size(), ClipboardHistoryStore::maxItems);
    EXPECT_EQ(store.items().first().text, QStringLiteral("t20"));
    EXPECT_EQ(store.items().last().text, QStringLiteral("t1"));
}

TEST_F(ClipboardHistoryStoreTest, PrivateCopiesAreNeverRecorded) {
    struct Case {
        const char* name;
        std::function<void(QMimeData&)> fill;
    } cases[] = {
        {"transient", [](QMimeData& d) { d.setData(QStringLiteral("org.nspasteboard.TransientType"), {}); }},
        {"concealed", [](QMimeData& d) { d.setData(QStringLiteral("org.nspasteboard.ConcealedType"), {}); }},
        {"generated", [](QMimeData& d) { d.setData(QStringLiteral("org.nspasteboard.AutoGeneratedType"), {}); }},
        {"password manager", [](QMimeData& d) { d.setData(QStringLiteral("x-kde-passwordManagerHint"), "secret"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pasteboard.copy([&](QMimeData& data) {
            data.setText(QStringLiteral("hunter2"));
            c.fill(data);
        });
        store.checkPasteboard();
        EXPECT_TRUE(store.items().isEmpty());
    }
    // A hint with another value is an ordinary copy.
    pasteboard.copy([](QMimeData& data) {
        data.setText(QStringLiteral("plain"));
        data.setData(QStringLiteral("x-kde-passwordManagerHint"), "public");
    });
    store.checkPasteboard();
    EXPECT_EQ(texts(), QStringList{"plain"});
}

TEST_F(ClipboardHistoryStoreTest, ACopyRacingTheReadIsLeftForTheNextPoll) {
    pasteboard.copyText(QStringLiteral("first"));
    pasteboard.onRead = [this] {
        pasteboard.onRead = nullptr;
        pasteboard.copyText(QStringLiteral("second"));
    };
    store.checkPasteboard();
    EXPECT_TRUE(store.items().isEmpty());
    store.checkPasteboard();
    EXPECT_EQ(texts(), QStringList{"second"});
}

TEST_F(ClipboardHistoryStoreTest, NothingIsRecordedWhileTheShieldIsOn) {
    privacy.shield.setIsActive(true);
    pasteboard.copyText(QStringLiteral("during"));
    store.checkPasteboard();
    privacy.shield.setIsActive(false);
    // The copy made under the shield stays out after it is lifted.
    store.checkPasteboard();
    EXPECT_TRUE(store.items().isEmpty());
    pasteboard.copyText(QStringLiteral("after"));
    store.checkPasteboard();
    EXPECT_EQ(texts(), QStringList{"after"});
}

TEST_F(ClipboardHistoryStoreTest, RestoreIsNotRecapturedAndCarriesMarkersUnderTheShield) {
    for (const char* text : {"A", "B", "C"}) {
        pasteboard.copyText(QString::fromUtf8(text));
        store.checkPasteboard();
    }
    const ClipboardHistoryItem oldest = store.items().last();
    EXPECT_TRUE(store.restore(oldest));
    EXPECT_EQ(pasteboard.contents()->text(), QStringLiteral("A"));
    store.checkPasteboard();
    EXPECT_EQ(texts(), (QStringList{"C", "B", "A"}));
    EXPECT_FALSE(ClipboardHistoryStore::containsSensitiveMarkers(pasteboard.contents()));

    privacy.shield.setIsActive(true);
    ASSERT_TRUE(privacy.shield.transientClipboard());
    EXPECT_TRUE(store.restore(oldest));
    EXPECT_TRUE(ClipboardHistoryStore::containsSensitiveMarkers(pasteboard.contents()));
    EXPECT_EQ(pasteboard.contents()->data(QStringLiteral("x-kde-passwordManagerHint")), QByteArray("secret"));

    // Files go back as file URLs; an entry without payload and a refused write fail.
    ClipboardHistoryItem files;
    files.fileURLs = {QStringLiteral("/tmp/x y.txt")};
    privacy.shield.setIsActive(false);
    EXPECT_TRUE(store.restore(files));
    EXPECT_EQ(pasteboard.contents()->urls(), QList<QUrl>{QUrl::fromLocalFile(QStringLiteral("/tmp/x y.txt"))});
    EXPECT_FALSE(store.restore(ClipboardHistoryItem()));
    pasteboard.refuseWrites = true;
    EXPECT_FALSE(store.restore(oldest));
}

TEST_F(ClipboardHistoryStoreTest, MonitoringFollowsThePreference) {
    pasteboard.copyText(QStringLiteral("before launch"));
    store.updateMonitoring();  // the first poll records what is there
    EXPECT_TRUE(store.isMonitoring());
    EXPECT_EQ(texts(), QStringList{"before launch"});

    enabled = false;
    int changes = 0;
    QObject::connect(&store, &ClipboardHistoryStore::itemsChanged, [&] { ++changes; });
    store.updateMonitoring();
    EXPECT_FALSE(store.isMonitoring());
    EXPECT_TRUE(store.items().isEmpty());
    EXPECT_EQ(changes, 1);

    // Switched on again with an unchanged clipboard: nothing until the next copy.
    enabled = true;
    store.updateMonitoring();
    EXPECT_TRUE(store.items().isEmpty());
    pasteboard.copyText(QStringLiteral("next"));
    store.checkPasteboard();
    EXPECT_EQ(texts(), QStringList{"next"});

    // A poll that finds the history off stops by itself.
    enabled = false;
    store.checkPasteboard();
    EXPECT_FALSE(store.isMonitoring());
    EXPECT_TRUE(store.items().isEmpty());
}

} // namespace

namespace {

TEST(SystemHistoryPasteboard, CountsEveryChangeOfTheSessionClipboard) {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) GTEST_SKIP() << "needs a graphical application";
    SystemHistoryPasteboard pasteboard;
    ShieldFixture privacy;
    ClipboardHistoryStore store(pasteboard, [] { return true; }, &privacy.shield);

    const int before = pasteboard.changeCount();
    QGuiApplication::clipboard()->setText(QStringLiteral("from elsewhere"));
    EXPECT_GT(pasteboard.changeCount(), before);
    store.checkPasteboard();
    ASSERT_EQ(store.items().size(), 1);
    EXPECT_EQ(store.items().first().text, QStringLiteral("from elsewhere"));

    // The store's own write is seen, not recorded again.
    ClipboardHistoryItem older;
    older.text = QStringLiteral("older");
    EXPECT_TRUE(store.restore(older));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("older"));
    store.checkPasteboard();
    EXPECT_EQ(store.items().size(), 1);
}

} // namespace
