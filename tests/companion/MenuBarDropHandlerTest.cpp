// What a drop on the tray item does, over real files in a temporary folder
// and links that record what the application was asked to do.
#include "companion/MenuBarDropHandler.h"

#include "Platform/AppPaths.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// A folder of real files and links, plus recorders for what the handler asks of the application.
// Calls and toasts go into separate lists, so the order within each is checked but not the order
// between a call and a toast. Its callbacks hold this pointer, so a rig has to outlive the handler
// built from its links.
struct DropRig {
    DropRig() {
        // The temporary path may itself run through a link. The handler reports resolved paths, so
        // the expected ones have to start from the resolved folder too.
        base = QFileInfo(folder.path()).canonicalFilePath();
        for (const char* name : {"Photo.HEIC", "Clip.MOV", "notes.txt", "main.c", "paper.pdf", "error report.txt"})
            folder.write(QString::fromUtf8(name), "0123456789");
        // "Indexed" and "indexed" must be two folders, which takes a file system that tells letter
        // case apart. Only the first is among the roots.
        for (const char* name : {"Indexed", "indexed", "Other", "Second"}) QDir(base).mkpath(QString::fromUtf8(name));
        // Links to an indexed folder and to the root let the table check that a drop is judged by
        // its target and not by the name of the link.
        QFile::link(base + "/Indexed", base + "/Link to Indexed");
        QFile::link("/", base + "/Link to root");
        QDir(base).mkpath(QString::fromUtf8("Caf\u00e9"));
        // Stored decomposed, found composed on disk: the same folder.
        roots = {base + "/Indexed", base + QString::fromUtf8("/Cafe\u0301")};
    }

    // Builds callbacks that only record. The list of indexed folders is read from roots when the
    // handler asks, not when the links are made.
    MenuBarDropHandler::Links links() {
        MenuBarDropHandler::Links links;
        links.indexedFolders = [this] { return roots; };
        links.openBrowsingWindow = [this] { calls << "open"; };
        links.searchByPicture = [this](const QString& path) { calls << "picture " + path; };
        links.showFileInfo = [this](const ResultRow& row) {
            calls << "info " + row.url;
            rows << row;
        };
        links.setBrowsingQuery = [this](const QString& query) { calls << "query " + query; };
        links.addFolder = [this](const QString& path) { calls << "add " + path; };
        links.stage = [this](const QString& path) { calls << "stage " + path; };
        links.showStagingShelf = [this](double seconds) { calls << QStringLiteral("shelf %1").arg(seconds); };
        links.toast = [this](const QString& message, const QString& icon) { toasts << message + " | " + icon; };
        // Writes the same text to toasts as the plain toast does, so the table does not depend on
        // which of the two was used. The rule text is kept apart for the test about style.
        links.quotingToast = [this](const QString& message, const QString& ruleText, const QString& icon) {
            toasts << message + " | " + icon;
            ruleTexts << ruleText;
        };
        return links;
    }

    // "web:x" is an https link whose path names x in the folder; "/" the root;
    // anything else a file URL of that name in the folder.
    QList<QUrl> urls(const QStringList& tokens) const {
        QList<QUrl> list;
        for (const QString& token : tokens) {
            if (token.startsWith("web:"))
                list << QUrl("https://example.com" + base + "/" + token.mid(4));
            else if (token == "/")
                list << QUrl::fromLocalFile("/");
            else
                list << QUrl::fromLocalFile(base + "/" + token);
        }
        return list;
    }

    TempFolder folder;
    QString base;
    QStringList roots;
    QStringList calls;
    QStringList toasts;
    QStringList ruleTexts;
    QList<ResultRow> rows;
};

TEST(MenuBarDropHandlerTest, DropTable) {
    // The expected kind is set only for drops that should end in file info. The other cases need
    // no check of the rows, as an unexpected one would show up as an "info" entry in calls.
    struct Case {
        const char* name;
        QStringList dropped;
        QStringList calls;   // "%F" stands for the folder
        QStringList toasts;
        std::optional<FileKind> kind;
    };
    // Web links and missing files drop out before the items are counted: "missing.png" with
    // "notes.txt" is handled as one file, not staged as two. Two or more that remain are staged,
    // folders included, and the toast calls them files. A single one is opened, searched, queried
    // or added according to what it is.
    const Case cases[]{
        {"picture, extension in capitals", {"Photo.HEIC"}, {"open", "picture %F/Photo.HEIC"},
         {"Searching similar to Photo.HEIC | camera.metering.spot"}, std::nullopt},
        {"video MOV", {"Clip.MOV"}, {"open", "info %F/Clip.MOV"}, {"Loaded video Clip.MOV | play.rectangle"},
         FileKind::video},
        {"plain text", {"notes.txt"}, {"open", "info %F/notes.txt"}, {"Inspecting notes.txt | info.circle"},
         FileKind::doc},
        {"code", {"main.c"}, {"open", "info %F/main.c"}, {"Inspecting main.c | info.circle"}, FileKind::code},
        {"pdf", {"paper.pdf"}, {"open", "info %F/paper.pdf"}, {"Inspecting paper.pdf | info.circle"}, FileKind::pdf},
        {"one file and one missing", {"missing.png", "notes.txt"}, {"open", "info %F/notes.txt"},
         {"Inspecting notes.txt | info.circle"}, FileKind::doc},
        {"web link whose path exists here", {"web:Photo.HEIC"}, {}, {}, std::nullopt},
        {"web link beside two files", {"web:notes.txt", "main.c"}, {"open", "info %F/main.c"},
         {"Inspecting main.c | info.circle"}, FileKind::code},
        {"two folders", {"Other", "Second"}, {"stage %F/Other", "stage %F/Second", "shelf 4"},
         {"Staged 2 files to Tallow Shelf | tray.and.arrow.down.fill"}, std::nullopt},
        {"a folder and a file, links resolved", {"Link to Indexed", "notes.txt"},
         {"stage %F/Indexed", "stage %F/notes.txt", "shelf 4"},
         {"Staged 2 files to Tallow Shelf | tray.and.arrow.down.fill"}, std::nullopt},
        {"link to an indexed folder", {"Link to Indexed"}, {"open", "query path:\"%F/Indexed\""},
         {"Viewing index for Indexed | folder"}, std::nullopt},
        {"indexed folder stored decomposed", {QString::fromUtf8("Caf\u00e9")},
         {"open", QString::fromUtf8("query path:\"%F/Caf\u00e9\"")}, {QString::fromUtf8("Viewing index for Caf\u00e9 | folder")},
         std::nullopt},
        {"indexed folder in other letter case", {"indexed"}, {"add %F/indexed"}, {}, std::nullopt},
        {"folder not indexed", {"Other"}, {"add %F/Other"}, {}, std::nullopt},
        {"the root is never added", {"/"}, {},
         {"The whole disk is too broad to index — choose a folder inside it | info.circle"}, std::nullopt},
        {"nor through a link", {"Link to root"}, {},
         {"The whole disk is too broad to index — choose a folder inside it | info.circle"}, std::nullopt},
        {"nothing exists", {"missing.png", "gone"}, {}, {}, std::nullopt},
        {"nothing dropped", {}, {}, {}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new rig for each case, so neither the recorded calls nor the files carry over.
        DropRig rig;
        MenuBarDropHandler handler(rig.links());
        handler.handleDroppedUrls(rig.urls(c.dropped));
        QStringList calls = c.calls;
        // Fills in the real folder, which is known only at run time. For example "info %F/main.c"
        // becomes "info " followed by the rig's base and "/main.c".
        calls.replaceInStrings("%F", rig.base);
        EXPECT_EQ(rig.calls, calls);
        EXPECT_EQ(rig.toasts, c.toasts);
        if (c.kind) {
            ASSERT_EQ(rig.rows.size(), 1);
            EXPECT_EQ(rig.rows[0].kind, *c.kind);
        }
    }
}

TEST(MenuBarDropHandlerTest, TheRowOfADroppedFile) {
    DropRig rig;
    const QString path = rig.base + "/Clip.MOV";
    QFile file(path);
    // Setting a file time needs an open file. ReadWrite does not truncate, so the ten bytes
    // written by the rig are still there for the size check.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    const QDateTime stamp = QDateTime::fromSecsSinceEpoch(1'700'000'000);
    ASSERT_TRUE(file.setFileTime(stamp, QFileDevice::FileModificationTime));
    file.close();
    // The handler is a temporary that is gone at the end of this line, so the row has to be
    // delivered during the call itself.
    MenuBarDropHandler(rig.links()).handleDroppedUrls({QUrl::fromLocalFile(path)});
    ASSERT_EQ(rig.rows.size(), 1);
    const ResultRow& row = rig.rows[0];
    EXPECT_EQ(row.id, path);
    EXPECT_EQ(row.url, path);
    EXPECT_EQ(row.name, "Clip.MOV");
    EXPECT_EQ(row.folder, ResultRow::tildeFolder(path));
    EXPECT_EQ(row.segment, SegmentKind::name);
    EXPECT_EQ(row.segmentID, 0);
    // The file was dropped, not found by a search, so the row has no position inside the file, no
    // excerpt and no matched words.
    EXPECT_FALSE(row.loc || row.locEnd || row.focus || row.excerpt);
    EXPECT_TRUE(row.matchedMeaning);
    EXPECT_FALSE(row.matchedWords || row.isSemanticGuess || row.isFolder);
    // Seconds since the epoch as a floating-point number, equal to the time set on the file above.
    EXPECT_EQ(row.modified, 1'700'000'000.0);
    EXPECT_EQ(row.size, 10);
    EXPECT_TRUE(row.info.isEmpty() && row.terms.isEmpty());
}

// A name that holds a word the toast presenter reads as failure does not
// make the toast an error: its style is judged without the name.
TEST(MenuBarDropHandlerTest, ToastStyleIsJudgedWithoutTheName) {
    DropRig rig;
    MenuBarDropHandler(rig.links()).handleDroppedUrls(rig.urls({"error report.txt"}));
    EXPECT_EQ(rig.toasts, QStringList{"Inspecting error report.txt | info.circle"});
    // The rule text is the message up to the name, here "Inspecting " with its trailing space. The
    // word "error" from the file name is therefore missing from it, while the visible toast keeps
    // the full name.
    EXPECT_EQ(rig.ruleTexts, QStringList{"Inspecting "});

    // Without the quoting link the plain toast carries the whole message.
    DropRig plain;
    MenuBarDropHandler::Links links = plain.links();
    // Leaves the callback empty. Calling an empty std::function throws, so the handler has to test
    // for it and use the plain toast instead.
    links.quotingToast = nullptr;
    MenuBarDropHandler(links).handleDroppedUrls(plain.urls({"error report.txt"}));
    EXPECT_EQ(plain.toasts, QStringList{"Inspecting error report.txt | info.circle"});
}

TEST(MenuBarDropHandlerTest, TheHomeFolderIsNeverAdded) {
    DropRig rig;
    MenuBarDropHandler(rig.links()).handleDroppedUrls({QUrl::fromLocalFile(AppPaths::home())});
    // No call at all means that the folder was not added and that no window was opened either; the
    // refusal shows only as a toast.
    EXPECT_TRUE(rig.calls.isEmpty()) << rig.calls.join(", ").toStdString();
    EXPECT_EQ(rig.toasts,
              QStringList{"Your home folder is too broad to index — choose a folder inside it | info.circle"});
}

} // namespace
