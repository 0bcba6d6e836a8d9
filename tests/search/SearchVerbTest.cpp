/*
 * Runs the `furrow` program as a child process and checks its exit status, its JSON and its
 * printed table. An index comes about in one of two ways: SearcherTestIndex fills it row by row,
 * which gives control over times, texts and vectors, or `furrow index` builds it from files
 * written to a scratch folder. The search process sees only what is on disk, so an index must be
 * filled or built before the search starts. Tests whose answer rests on meaning skip themselves
 * when the worker cannot start or the program reports meaning search as off.
 */
#include "SearcherTestIndex.h"

#include "index/Worker.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

// The status stays -1 when the program did not finish in time, could not be started or crashed, so
// it cannot be mistaken for the 0, 1 and 2 the tests expect.
struct SearchRun {
    int status = -1;
    QByteArray out, err;
};

// Puts "search" before the arguments, waits for the program to end and then collects both streams
// whole. Arguments go over as a list without a shell, so a query of several words stays one
// argument.
SearchRun furrowSearch(const QStringList& arguments)
{
    QProcess process;
    process.start(furrowPath(), QStringList{"search"} + arguments);
    SearchRun run;
    // The limit of two minutes keeps a hung search from blocking the whole test run. After the
    // kill a second wait lets the child end before the QProcess is destroyed. The run returned
    // then has empty output.
    if (!process.waitForFinished(120'000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    // An exit code means something only after a normal exit; a crash is reported as -1 instead.
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

// Output that is not a JSON object gives an empty object, whose "hits" read as an empty array and
// whose "meaning" reads as an empty string. Check the run's status first, or a failed run looks
// like a page without results.
QJsonObject json(const SearchRun& run)
{
    return QJsonDocument::fromJson(run.out).object();
}

} // namespace

TEST(SearchVerb, BadUsageAndAMissingIndex)
{
    // Status 2 stands for a command line that cannot be used: here no index is named, then a kind
    // is unknown, then the query is missing. Status 1 is for a sound command whose index does not
    // exist.
    EXPECT_EQ(furrowSearch({"harbour"}).status, 2);
    EXPECT_EQ(furrowSearch({"--index", "/tmp", "--kinds", "spreadsheets", "harbour"}).status, 2);
    EXPECT_EQ(furrowSearch({"--index", "/tmp"}).status, 2);
    TempFolder empty;
    const SearchRun run = furrowSearch({"--index", empty.path(), "harbour"});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.contains("no index at")) << run.err.toStdString();
    // A search must leave the folder as it found it. SQLite creates a missing database by default
    // when it opens one, and the empty file would then pass for an index on the next run.
    EXPECT_FALSE(QFileInfo::exists(empty.file("index.sqlite")));
}

TEST(SearchVerb, ExactSearchPrintsNameHitsAsJson)
{
    SearcherTestIndex index;
    index.addFile("harbour.jpg", FileKind::image, 10);
    const auto notes = index.addFile("notes.txt", FileKind::doc, 10);
    // The note holds the query word in its text only. The single hit expected below is the
    // picture, so this row shows that a name hit keeps out a file that merely contains the word.
    index.addText(notes, SegmentKind::chunk, "the harbour at dawn");
    const SearchRun run = furrowSearch({"--index", index.folder.path(), "--exact", "--json", "harbour"});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    const QJsonObject document = json(run);
    EXPECT_EQ(document["meaning"].toString(), "off: exact search");
    const QJsonArray hits = document["hits"].toArray();
    ASSERT_EQ(hits.size(), 1);
    EXPECT_EQ(hits[0].toObject()["path"].toString(), index.path("harbour.jpg"));
    // With meaning off there is no score to report, and the field is null rather than 0, which
    // would read as a real score.
    EXPECT_TRUE(hits[0].toObject()["z"].isNull());

    const SearchRun table = furrowSearch({"--index", index.folder.path(), "--exact", "harbour"});
    ASSERT_EQ(table.status, 0);
    EXPECT_TRUE(table.out.contains("harbour.jpg"));
}

// An index whose files have no vectors yet: words alone, said plainly, and
// never a gate message naming no model.
TEST(SearchVerb, AnIndexWithoutVectorsSearchesWordsAndSaysWhy)
{
    // The note has a text row but no vector is added, so the word "harbour" is the only way to it.
    SearcherTestIndex index;
    const auto notes = index.addFile("notes.txt", FileKind::doc, 10);
    index.addText(notes, SegmentKind::chunk, "the harbour at dawn");
    const SearchRun run = furrowSearch({"--index", index.folder.path(), "--json", "harbour"});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    // The two spaces are deliberate: they are what the message would show around an empty model
    // name.
    EXPECT_FALSE(run.err.contains("measured for  (")) << run.err.toStdString();
    EXPECT_FALSE(run.err.contains("meaning gate")) << run.err.toStdString();
    const QJsonObject document = json(run);
    // Only the start is compared, because the reason after "off: " is free text.
    EXPECT_TRUE(document["meaning"].toString().startsWith("off: ")) << document["meaning"].toString().toStdString();
    const QJsonArray hits = document["hits"].toArray();
    ASSERT_EQ(hits.size(), 1);
    EXPECT_EQ(hits[0].toObject()["path"].toString(), index.path("notes.txt"));
}

TEST(SearchVerb, MeaningSearchThroughTheWorker)
{
    SearcherTestIndex index;
    std::unique_ptr<EmbeddingWorker> worker;
    // Starting the worker throws when it cannot run, for example without its model. That is a
    // matter of the machine and not of the search, so the test is skipped.
    try {
        worker = std::make_unique<EmbeddingWorker>(WorkerConfig::helper(furrowPath()), true);
    } catch (const std::exception& error) {
        GTEST_SKIP() << "no worker: " << error.what();
    }
    const QString text = "tide tables for the old harbour and its fishing boats";
    const auto vectors = worker->embedTexts({Prompts::document(std::nullopt, text)});
    // The index records which source its vectors came from, taken from the very worker that made
    // them. This has to be read before the worker is closed.
    index.store->setMeta("vector_source", worker->info().vectorSource());
    worker->close();
    // Guards the access to vectors[0] below.
    ASSERT_EQ(vectors.size(), 1u);
    const auto file = index.addFile("tides.txt", FileKind::doc, 10);
    index.addVector(file, SegmentKind::chunk, Modality::text, vectors[0], 1.0, text);

    const SearchRun run = furrowSearch({"--index", index.folder.path(), "--json", "harbour fishing boats"});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    const QJsonObject document = json(run);
    EXPECT_EQ(document["meaning"].toString(), "on") << run.err.toStdString();
    const QJsonArray hits = document["hits"].toArray();
    ASSERT_EQ(hits.size(), 1);
    const QJsonObject hit = hits[0].toObject();
    EXPECT_EQ(hit["path"].toString(), index.path("tides.txt"));
    // The cosine is held to a loose floor, since its exact value belongs to the model. All the
    // query's words stand in the text, so the same hit is also first by words, and ranks count
    // from 1.
    EXPECT_GT(hit["cosine"].toDouble(), 0.2);
    EXPECT_EQ(hit["keywordRank"].toInt(), 1);
    EXPECT_TRUE(hit["excerpt"].toString().contains(QString::fromUtf8("\u00abharbour\u00bb")));
}

// A folder indexed by `furrow index` and searched by `furrow search`, as a new
// user would: a paraphrase finds the contract that shares no word with it.
// The folder holds the documents of the worker's development set (all but the
// one written to trap this very query with the bare word "lease").
TEST(SearchVerb, MeaningFindsTheLeaseForApartmentLease)
{
    TempFolder home;
    QFile set(QStringLiteral(TALLOWMERE_TEST_DATA "/worker/data/text-dev-set.json"));
    ASSERT_TRUE(set.open(QIODevice::ReadOnly));
    const QJsonArray documents = QJsonDocument::fromJson(set.readAll()).object()["documents"].toArray();
    // A file that fails to parse gives an empty array. Without this check the loop would write
    // nothing and the failure would show up much later, as a missing hit.
    ASSERT_GT(documents.size(), 20);
    for (const auto& value : documents) {
        const QJsonObject document = value.toObject();
        if (document["id"].toString() == "lease-renewal-word")
            continue;
        home.write("files/" + document["id"].toString() + ".txt", document["text"].toString().toUtf8());
    }
    QProcess indexing;
    // Files and index lie side by side in the scratch folder, so the index is not itself among the
    // files being indexed.
    indexing.start(furrowPath(), {"index", home.file("files"), "--index", home.file("index")});
    ASSERT_TRUE(indexing.waitForFinished(300'000));
    ASSERT_EQ(indexing.exitCode(), 0) << indexing.readAllStandardError().toStdString();

    const SearchRun run = furrowSearch({"--index", home.file("index"), "--json", "apartment lease"});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    const QJsonObject document = json(run);
    // Words alone cannot find this contract, so without the encoder the expectations below would
    // fail for a reason that has nothing to do with ranking.
    if (!document["meaning"].toString().startsWith("on"))
        GTEST_SKIP() << "meaning search is off: " << document["meaning"].toString().toStdString();
    const QJsonArray hits = document["hits"].toArray();
    ASSERT_FALSE(hits.isEmpty()) << run.out.toStdString();
    // Only the first place is fixed; what follows it may change with the model.
    EXPECT_EQ(QFileInfo(hits[0].toObject()["path"].toString()).fileName(), "lease.txt") << run.out.toStdString();
}

// The same in a folder of five files, where no z-score among the index's
// rows can be large: the encoder's own gate lets the lease in by meaning
// alone, and queries that mean none of the files meet guesses only.
TEST(SearchVerb, AFolderOfFiveFilesFindsTheLeaseByMeaningAlone)
{
    TempFolder home;
    QFile set(QStringLiteral(TALLOWMERE_TEST_DATA "/worker/data/text-dev-set.json"));
    ASSERT_TRUE(set.open(QIODevice::ReadOnly));
    const QJsonArray documents = QJsonDocument::fromJson(set.readAll()).object()["documents"].toArray();
    const QStringList kept{"lease", "payslip", "recipe", "flight", "doctor"};
    for (const auto& value : documents) {
        const QJsonObject document = value.toObject();
        // Named by their titles ("scan_0412" for the lease): no name shares
        // a word with the query.
        if (kept.contains(document["id"].toString()))
            home.write("files/" + document["title"].toString().section('.', 0, 0) + ".txt",
                       document["text"].toString().toUtf8());
    }
    // Catches an id that is gone from the set, and also two titles that end in the same name.
    // Titles are cut at the first dot, so "a.b.pdf" and "a.c.pdf" would both be written to "a.txt"
    // and leave four files for five ids.
    ASSERT_EQ(QDir(home.file("files")).entryList(QDir::Files).size(), kept.size());
    QProcess indexing;
    indexing.start(furrowPath(), {"index", home.file("files"), "--index", home.file("index")});
    ASSERT_TRUE(indexing.waitForFinished(300'000));
    ASSERT_EQ(indexing.exitCode(), 0) << indexing.readAllStandardError().toStdString();

    const SearchRun run = furrowSearch({"--index", home.file("index"), "--json", "apartment lease"});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    const QJsonObject document = json(run);
    if (!document["meaning"].toString().startsWith("on"))
        GTEST_SKIP() << "meaning search is off: " << document["meaning"].toString().toStdString();
    const QJsonArray hits = document["hits"].toArray();
    ASSERT_FALSE(hits.isEmpty()) << run.out.toStdString() << run.err.toStdString();
    EXPECT_EQ(QFileInfo(hits[0].toObject()["path"].toString()).fileName(), "scan_0412.txt") << run.out.toStdString();
    for (const QString& unrelated : {QString("volcano eruption"), QString("chess opening theory"),
                                     QString("guitar chords"), QString("kubernetes deployment yaml")}) {
        const SearchRun other = furrowSearch({"--index", home.file("index"), "--json", unrelated});
        ASSERT_EQ(other.status, 0) << other.err.toStdString();
        const QJsonArray guesses = json(other)["hits"].toArray();
        // The page must hold something, or the loop below would pass without having looked at a
        // single hit.
        EXPECT_FALSE(guesses.isEmpty()) << unrelated.toStdString();
        for (const auto& hit : guesses)
            EXPECT_TRUE(hit.toObject()["isSemanticGuess"].toBool()) << unrelated.toStdString() << other.out.toStdString();
    }
}

// "photos", "videos from last week", "screenshots this week": the words name
// a kind and a time, nothing to rank by; the answer is that kind, newest first.
TEST(SearchVerb, KindWordQueriesBrowseThatKindNewestFirst)
{
    SearcherTestIndex index;
    // All times are counted back from the present, because the queries speak of this week and last
    // week and fixed dates would soon fall outside them.
    const double now = double(QDateTime::currentSecsSinceEpoch());
    const double day = 86'400;
    const double lastWeek = now - 7 * day; // in last week whether weeks start on Sunday or Monday
    index.addFile("beach.jpg", FileKind::image, now - 3 * 3600);
    // Added before the newer party.jpg on purpose: an answer in the order of insertion would
    // differ from the newest-first order expected below.
    index.addFile("old-photo.jpg", FileKind::image, now - 400 * day);
    index.addFile("party.jpg", FileKind::image, now - 20 * day);
    index.addFile("trip.mp4", FileKind::video, lastWeek);
    index.addFile("older.mp4", FileKind::video, now - 60 * day);
    index.addFile("shot-today.png", FileKind::screenshot, now - 60);
    index.addFile("shot-old.png", FileKind::screenshot, now - 90 * day);
    // Both the name and the text hold the word "photos", and the file is as new as can be. Its
    // absence from the answers shows that such a query goes by the kind of file and not by the
    // word.
    const auto notes = index.addFile("photos-notes.txt", FileKind::doc, now);
    index.addText(notes, SegmentKind::chunk, "notes about photos and videos");

    // Gives the file names of the hits in the order of the page, so comparing lists checks both
    // the choice and the order. A failed run is noted with EXPECT, since ASSERT cannot be used in
    // a function that returns a value.
    const auto paths = [&](const char* query) {
        const SearchRun run = furrowSearch({"--index", index.folder.path(), "--json", query});
        EXPECT_EQ(run.status, 0) << query << ": " << run.err.toStdString();
        QStringList found;
        for (const auto& hit : json(run)["hits"].toArray()) found << QFileInfo(hit.toObject()["path"].toString()).fileName();
        return found;
    };
    EXPECT_EQ(paths("photos"), QStringList({"beach.jpg", "party.jpg", "old-photo.jpg"}));
    // The video from 60 days ago is of the right kind, so its absence shows that the time words
    // narrow the answer as well.
    EXPECT_EQ(paths("videos from last week"), QStringList({"trip.mp4"}));
    EXPECT_EQ(paths("screenshots this week"), QStringList({"shot-today.png"}));
    // A kind word with other words is searched as before: no browsing.
    EXPECT_EQ(paths("beach photos"), QStringList({"beach.jpg"}));
}

TEST(SearchVerb, TheTablePrintsWholePathsAndMarksExcerptLines)
{
    SearcherTestIndex index;
    // The folders alone take 30 * 9 = 270 characters, far beyond a usual terminal line, so a table
    // that shortened or wrapped its paths would fail here.
    const QString deep = QString("projects/").repeated(30) + "garden shed order.txt";
    const auto order = index.addFile(deep, FileKind::doc, 10);
    // The text itself starts with a path. Printed bare, the excerpt could be taken for another
    // result, which is why excerpt lines carry a bar in front.
    index.addText(order, SegmentKind::chunk, "/home/ann/receipts/timber.pdf lists the garden shed order");
    const SearchRun run = furrowSearch({"--index", index.folder.path(), "timber receipts"});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    const QStringList lines = QString::fromUtf8(run.out).split('\n', Qt::SkipEmptyParts);
    // One line above the results, one for the only hit and one for its excerpt.
    ASSERT_EQ(lines.size(), 3) << run.out.toStdString();
    EXPECT_TRUE(lines[1].endsWith("  " + index.path(deep))) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].startsWith("      | ")) << lines[2].toStdString();
    EXPECT_FALSE(lines[2].trimmed().startsWith('/'));
}

// Six notes of a new user's folder, each looked for by a description that
// shares none of its words: no description meets an empty page, and each
// finds its note first or among the weaker rows. The encoder puts "note to
// a friend after a dinner party" at cosine 0.24 to the thank-you note, below
// what unrelated queries reach, while the wedding toast (which holds
// "friend") answers first at 0.33: the note comes back as a weaker match
// near it. Unrelated queries meet guesses only.
TEST(SearchVerb, DescriptionsOfSixNotesNeverMeetAnEmptyPage)
{
    TempFolder home;
    QFile set(QStringLiteral(TALLOWMERE_TEST_DATA "/search/data/described-documents.json"));
    ASSERT_TRUE(set.open(QIODevice::ReadOnly));
    const QJsonObject described = QJsonDocument::fromJson(set.readAll()).object();
    const QStringList notes{"apple-crumble.txt", "harbour-committee-minutes.txt", "bike-tyres.txt",
                            "thank-you-sam.txt", "quarterly-tax.txt",            "wedding-toast.txt"};
    for (const auto& value : described["documents"].toArray()) {
        const QJsonObject document = value.toObject();
        if (notes.contains(document["name"].toString()))
            home.write("kept/" + document["name"].toString(), document["text"].toString().toUtf8());
    }
    // A folder named "notes" would hold a word of the descriptions in every path.
    ASSERT_EQ(QDir(home.file("kept")).entryList(QDir::Files).size(), notes.size());
    QProcess indexing;
    indexing.start(furrowPath(), {"index", home.file("kept"), "--index", home.file("index")});
    ASSERT_TRUE(indexing.waitForFinished(300'000));
    ASSERT_EQ(indexing.exitCode(), 0) << indexing.readAllStandardError().toStdString();

    // Looks up one query in the index built above. A failed run is recorded but still returns an
    // object, possibly empty, so callers check "meaning" or "hits" themselves.
    const auto page = [&](const QString& query) {
        const SearchRun run = furrowSearch({"--index", home.file("index"), "--json", query});
        EXPECT_EQ(run.status, 0) << run.err.toStdString();
        return json(run);
    };
    // Counts the descriptions really tried. The loop skips everything else in the set, and a
    // changed kind or file name would otherwise let the test pass with no query run at all.
    int descriptions = 0;
    for (const auto& value : described["queries"].toArray()) {
        const QJsonObject query = value.toObject();
        const QString note = query["document"].toString();
        if (query["kind"].toString() != "description" || !notes.contains(note))
            continue;
        ++descriptions;
        const QJsonObject found = page(query["text"].toString());
        if (!found["meaning"].toString().startsWith("on"))
            GTEST_SKIP() << "meaning search is off: " << found["meaning"].toString().toStdString();
        const QJsonArray hits = found["hits"].toArray();
        ASSERT_FALSE(hits.isEmpty()) << query["text"].toString().toStdString();
        QStringList shown, weaker;
        for (const auto& hit : hits) {
            const QString name = QFileInfo(hit.toObject()["path"].toString()).fileName();
            shown << name;
            if (hit.toObject()["isSemanticGuess"].toBool())
                weaker << name;
        }
        // A note behind the first place counts only when it is marked as a guess. With the toast
        // first and the thank-you note second, the page passes if the note is marked and fails if
        // it stands there as a full hit.
        EXPECT_TRUE(shown.first() == note || weaker.contains(note))
            << query["text"].toString().toStdString() << ": " << shown.join(", ").toStdString();
    }
    EXPECT_EQ(descriptions, notes.size());
    for (const QString& unrelated : {QString("volcano eruption"), QString("chess opening theory"), QString("guitar chords")}) {
        const QJsonArray guesses = page(unrelated)["hits"].toArray();
        EXPECT_FALSE(guesses.isEmpty()) << unrelated.toStdString();
        for (const auto& hit : guesses)
            EXPECT_TRUE(hit.toObject()["isSemanticGuess"].toBool()) << unrelated.toStdString();
    }
}

// A word no file holds brings only guesses by meaning: the table says so
// above them instead of printing them as hits, as the JSON marks them.
TEST(SearchVerb, TheTableSaysGuessesByMeaningAreGuesses)
{
    TempFolder home;
    // Each file is named by its own text with underscores for spaces, such as
    // "wedding_toast_for_sam.txt". Neither a name nor a text holds "pastry", so only meaning can
    // bring up the crumble or anything else.
    for (const char* text : {"apple crumble recipe with oats", "wedding toast for sam", "bike tyre pressure notes",
                             "quarterly tax payment reminder", "tide tables for the harbour"})
        home.write(QStringLiteral("files/%1.txt").arg(QString::fromLatin1(text).replace(u' ', u'_')), text);
    QProcess indexing;
    indexing.start(furrowPath(), {"index", home.file("files"), "--index", home.file("index")});
    ASSERT_TRUE(indexing.waitForFinished(300'000));
    ASSERT_EQ(indexing.exitCode(), 0) << indexing.readAllStandardError().toStdString();

    // The JSON run comes first because it settles what the table has to say: the notice is due
    // only when every hit is a guess, and the assertions below make sure of that before the table
    // is read.
    const QJsonObject document = json(furrowSearch({"--index", home.file("index"), "--json", "pastry"}));
    if (!document["meaning"].toString().startsWith("on"))
        GTEST_SKIP() << "meaning search is off: " << document["meaning"].toString().toStdString();
    const QJsonArray hits = document["hits"].toArray();
    ASSERT_FALSE(hits.isEmpty());
    for (const auto& hit : hits)
        ASSERT_TRUE(hit.toObject()["isSemanticGuess"].toBool()) << hit.toObject()["path"].toString().toStdString();

    const SearchRun table = furrowSearch({"--index", home.file("index"), "pastry"});
    ASSERT_EQ(table.status, 0) << table.err.toStdString();
    const QStringList lines = QString::fromUtf8(table.out).split('\n', Qt::SkipEmptyParts);
    // At least the top line, the notice and one result, so that lines[1] and lines[2] exist.
    ASSERT_GE(lines.size(), 3) << table.out.toStdString();
    EXPECT_EQ(lines[1], "no file holds these words; guesses by meaning:") << table.out.toStdString();
    // The row right under the notice must be the JSON's first hit, so both forms of output agree
    // on the order.
    EXPECT_TRUE(lines[2].endsWith(hits[0].toObject()["path"].toString())) << lines[2].toStdString();
}
