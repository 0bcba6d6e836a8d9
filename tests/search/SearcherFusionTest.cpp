#include "SearcherTestIndex.h"

#include "QueryTestSupport.h"
#include "search/QueryParser.h"
#include "search/RankFusion.h"

#include <QImage>
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <random>
#include <set>

namespace {

// Files whose vectors are orthogonal to the query direction (axis 0).
void addBackground(SearcherTestIndex& index, int count)
{
    for (int i = 0; i < count; ++i) {
        const auto file = index.addFile(QString("bg/zz%1.jpg").arg(i), FileKind::image, 5, 50);
        index.addVector(file, SegmentKind::image, Modality::image, SearcherTestIndex::direction(0.0, 0, 2 + i));
    }
}

QStringList names(const std::vector<SearchHit>& hits)
{
    QStringList list;
    for (const SearchHit& hit : hits)
        list.append(hit.path.section('/', -1));
    return list;
}

const std::vector<float> query = SearcherTestIndex::direction(1.0);

bool allGuesses(const std::vector<SearchHit>& hits)
{
    return std::all_of(hits.begin(), hits.end(), [](const SearchHit& hit) { return hit.isSemanticGuess; });
}

} // namespace

TEST(SearcherFusion, EqualScoresComeBackInFileIdOrder)
{
    SearcherTestIndex index;
    addBackground(index, 30);
    // Same vector, same evidence; the file added first has the smaller id.
    const auto second = index.addFile("twin-b.jpg", FileKind::image, 10);
    const auto first = index.addFile("twin-a.jpg", FileKind::image, 10);
    index.addVector(second, SegmentKind::image, Modality::image, SearcherTestIndex::direction(0.9));
    index.addVector(first, SegmentKind::image, Modality::image, SearcherTestIndex::direction(0.9));
    Searcher searcher(index.store, true);
    const auto hits = searcher.search("", query, std::nullopt, std::nullopt, 2, 2.0);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(names(hits), (QStringList{"twin-b.jpg", "twin-a.jpg"}));

    // A filter-only browse: equal modification times in id order too.
    QueryFilters filters;
    filters.minSize = 100;
    const auto browse = searcher.search("", std::nullopt, std::nullopt, filters, 5, 2.0);
    ASSERT_EQ(browse.size(), 2u);
    EXPECT_EQ(names(browse), (QStringList{"twin-b.jpg", "twin-a.jpg"}));
    EXPECT_EQ(browse[0].score, 10.0);
}

TEST(SearcherFusion, ABrowseListsFilteredFilesNewestFirstAndEmptyTextAloneFindsNothing)
{
    SearcherTestIndex index;
    index.addFile("old.txt", FileKind::doc, 100, 5000);
    index.addFile("new.txt", FileKind::doc, 300, 5000);
    index.addFile("small.txt", FileKind::doc, 400, 10);
    Searcher searcher(index.store, false);
    QueryFilters filters;
    filters.minSize = 1000;
    const auto hits = searcher.search("  ", std::nullopt, std::nullopt, filters, 10, 2.0);
    EXPECT_EQ(names(hits), (QStringList{"new.txt", "old.txt"}));
    EXPECT_EQ(hits[0].score, 300.0);
    EXPECT_TRUE(searcher.search("", std::nullopt, std::nullopt, std::nullopt, 10, 2.0).empty());
}

TEST(SearcherFusion, ExactSearchAndShortVectorsIgnoreTheVector)
{
    SearcherTestIndex index;
    addBackground(index, 30);
    const auto named = index.addFile("harbour.jpg", FileKind::image, 10);
    index.addVector(named, SegmentKind::image, Modality::image, SearcherTestIndex::direction(0.95));
    const auto close = index.addFile("boat.jpg", FileKind::image, 10);
    index.addVector(close, SegmentKind::image, Modality::image, SearcherTestIndex::direction(0.99));
    const auto body = index.addFile("notes.txt", FileKind::doc, 10);
    index.addText(body, SegmentKind::chunk, "the harbour at dawn");
    Searcher searcher(index.store, true);

    const auto exact = searcher.search("harbour", query, std::nullopt, std::nullopt, 10, 2.0, std::nullopt, false, true);
    ASSERT_EQ(names(exact), QStringList{"harbour.jpg"});
    EXPECT_FALSE(exact[0].z.has_value());

    const std::vector<float> shortVector(512, 0.1f);
    const auto words = searcher.search("harbour", shortVector, std::nullopt, std::nullopt, 10, 2.0);
    EXPECT_EQ(names(words).size(), 2);
    for (const auto& hit : words)
        EXPECT_FALSE(hit.z.has_value());

    const auto meaning = searcher.search("harbour", query, std::nullopt, std::nullopt, 10, 2.0);
    EXPECT_TRUE(names(meaning).contains("boat.jpg"));
}

TEST(SearcherFusion, APureMeaningSearchAdmitsTheBestCosinesAboveABarThatRisesWithTheIndex)
{
    for (const int background : {7, 10}) {
        SearcherTestIndex index;
        addBackground(index, background);
        for (const double c : {0.5, 0.45, 0.40}) {
            const auto file = index.addFile(QString("c%1.jpg").arg(int(c * 100)), FileKind::image, 10);
            index.addVector(file, SegmentKind::image, Modality::image, SearcherTestIndex::direction(c));
        }
        Searcher searcher(index.store, true);
        // A z gate no file reaches, so only the cosine rules admit.
        const auto hits = searcher.search("", query, std::nullopt, std::nullopt, 10, 9.0);
        if (background + 3 < 13)
            EXPECT_EQ(names(hits), (QStringList{"c50.jpg", "c45.jpg"})) << background;
        else
            EXPECT_TRUE(hits.empty()) << background;
    }
}

TEST(SearcherFusion, ALookupQueryKeepsVectorOnlyFilesOnlyWhenVeryClose)
{
    SearcherTestIndex index;
    addBackground(index, 30);
    const auto veryClose = index.addFile("near.jpg", FileKind::image, 10);
    index.addVector(veryClose, SegmentKind::image, Modality::image, SearcherTestIndex::direction(0.96));
    const auto close = index.addFile("fair.jpg", FileKind::image, 10);
    index.addVector(close, SegmentKind::image, Modality::image, SearcherTestIndex::direction(0.9));
    // The lookup term is held by a file, so the query stays a lookup.
    const auto ledger = index.addFile("ledger.txt", FileKind::doc, 10);
    index.addText(ledger, SegmentKind::chunk, "order zq9911 shipped");
    Searcher searcher(index.store, true);
    const QStringList lookup = names(searcher.search("zq9911", query, std::nullopt, std::nullopt, 10, 2.0));
    EXPECT_TRUE(lookup.contains("ledger.txt"));
    EXPECT_TRUE(lookup.contains("near.jpg"));
    EXPECT_FALSE(lookup.contains("fair.jpg"));
    EXPECT_EQ(names(searcher.search("harbour", query, std::nullopt, std::nullopt, 10, 2.0)),
              (QStringList{"near.jpg", "fair.jpg"}));
}

TEST(SearcherFusion, AKindWordAddsOneToFilesOfThatKind)
{
    SearcherTestIndex index;
    const auto doc = index.addFile("d1.txt", FileKind::doc, 10);
    index.addText(doc, SegmentKind::chunk, "quarterly budget");
    const auto pdf = index.addFile("p1.pdf", FileKind::pdf, 10);
    index.addText(pdf, SegmentKind::page, "quarterly budget", 1.0);
    Searcher searcher(index.store, false);
    const auto hits = searcher.search("pdf budget", std::nullopt, std::nullopt, std::nullopt, 10, 2.0);
    ASSERT_EQ(hits.size(), 2u);
    for (const auto& hit : hits) {
        const double word = RankFusion::wordPart(hit.keywordRank, 1.0, 2.0);
        EXPECT_NEAR(hit.score, word + (hit.kind == FileKind::pdf ? 1.0 : 0.0), 1e-9) << hit.path.toStdString();
    }
}

TEST(SearcherFusion, TheFuzzyPassRunsOnlyWhenFewFilesWereFound)
{
    SearcherTestIndex index;
    index.addFile("quarterlyReport.pdf", FileKind::pdf, 10);
    Searcher searcher(index.store, false);
    auto hits = searcher.search("reprot", std::nullopt, std::nullopt, std::nullopt, 10, 2.0);
    ASSERT_EQ(names(hits), QStringList{"quarterlyReport.pdf"});
    EXPECT_NEAR(hits[0].score, 1.9, 1e-9);
    EXPECT_TRUE(hits[0].isSemanticGuess);

    // A term of three letters never goes fuzzy.
    EXPECT_TRUE(searcher.search("rpt", std::nullopt, std::nullopt, std::nullopt, 10, 2.0).empty());
    // Exact searches never do.
    EXPECT_TRUE(searcher.search("reprot", std::nullopt, std::nullopt, std::nullopt, 10, 2.0, std::nullopt, false, true)
                    .empty());

    // Five files found by their words close the gate.
    for (int i = 0; i < 5; ++i) {
        const auto file = index.addFile(QString("n%1.txt").arg(i), FileKind::doc, 10);
        index.addText(file, SegmentKind::chunk, "reprot typed this way on purpose");
    }
    searcher.reloadFileMetadata();
    hits = searcher.search("reprot", std::nullopt, std::nullopt, std::nullopt, 10, 2.0);
    EXPECT_EQ(hits.size(), 5u);
    EXPECT_FALSE(names(hits).contains("quarterlyReport.pdf"));
    // Below a limit of 6 the gate is the limit itself.
    EXPECT_FALSE(names(searcher.search("reprot", std::nullopt, std::nullopt, std::nullopt, 3, 2.0))
                     .contains("quarterlyReport.pdf"));
}

TEST(SearcherFusion, NoNaNReachesTheRanking)
{
    SearcherTestIndex index;
    addBackground(index, 25);
    const auto broken = index.addFile("broken.jpg", FileKind::image, 10);
    QByteArray nanRow = Vectors::half(SearcherTestIndex::direction(0.9));
    nanRow[10] = char(0x00);
    nanRow[11] = char(0x7E);  // a NaN half
    index.addRawVector(broken, nanRow);
    const auto good = index.addFile("good.jpg", FileKind::image, 10);
    index.addVector(good, SegmentKind::image, Modality::image, SearcherTestIndex::direction(0.9));
    Searcher searcher(index.store, true);

    const auto hits = searcher.search("", query, std::nullopt, std::nullopt, 10, 2.0);
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(names(hits).front(), "good.jpg");
    for (const auto& hit : hits) {
        EXPECT_TRUE(std::isfinite(hit.score));
        EXPECT_TRUE(std::isfinite(hit.z.value_or(0)));
        EXPECT_TRUE(std::isfinite(hit.cosine.value_or(0)));
    }

    // A query holding NaN gives no vector evidence at all.
    std::vector<float> poisoned = query;
    poisoned[3] = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE(searcher.search("", poisoned, std::nullopt, std::nullopt, 10, 2.0).empty());
}

TEST(SearcherFusion, ALookupTermCountsWhereverItStandsInTheMatchedText)
{
    SearcherTestIndex index;
    const auto order = index.addFile("shed.txt", FileKind::doc, 10);
    index.addText(order, SegmentKind::chunk,
                  "Garden shed order\nThe timber frame arrives on a pallet with the roof felt, the door, two "
                  "windows, the floor boards and a bag of screws for the whole thing.\nOrder number: QZ4471");
    const auto other = index.addFile("plans.txt", FileKind::doc, 10);
    index.addText(other, SegmentKind::chunk, "Garden shed plans drawn up last spring");
    Searcher searcher(index.store, false);
    for (const QString& text : {QString("garden shed QZ4471"), QString("QZ4471"), QString("qz4471 shed")})
        EXPECT_EQ(names(searcher.search(text, std::nullopt, std::nullopt, std::nullopt, 10, 2.0)),
                  QStringList{"shed.txt"})
            << text.toStdString();
    // Without the lookup term the query is an ordinary one.
    EXPECT_EQ(names(searcher.search("garden shed", std::nullopt, std::nullopt, std::nullopt, 10, 2.0)).size(), 2);
}

// A lookup term that no file holds ("1800s" below) leaves an ordinary query;
// once a file holds it, the lookup wins again.
TEST(SearcherFusion, ALookupTermFoundNowhereLeavesAnOrdinaryQuery)
{
    SearcherTestIndex index;
    const auto essay = index.addFile("child labour.txt", FileKind::doc, 10);
    index.addText(essay, SegmentKind::chunk,
                  "Kids toiling in factories and mills: an essay on child labour in the industrial age");
    const auto other = index.addFile("garden.txt", FileKind::doc, 10);
    index.addText(other, SegmentKind::chunk, "planting tomatoes along the fence");
    Searcher searcher(index.store, false);
    const QString query = "kids toiling in factories in the 1800s";
    EXPECT_EQ(names(searcher.search(query, std::nullopt, std::nullopt, std::nullopt, 10, 2.0)),
              QStringList{"child labour.txt"});

    const auto ledger = index.addFile("ledger.txt", FileKind::doc, 10);
    index.addText(ledger, SegmentKind::chunk, "kids toiling in factories, a mill ledger of the 1800s");
    searcher.reloadFileMetadata();
    EXPECT_EQ(names(searcher.search(query, std::nullopt, std::nullopt, std::nullopt, 10, 2.0)),
              QStringList{"ledger.txt"});
}

TEST(SearcherFusion, AKindNamedByAPlainWordNeverEmptiesTheResults)
{
    SearcherTestIndex index;
    const auto notes = index.addFile("level notes.txt", FileKind::doc, 10);
    index.addText(notes, SegmentKind::chunk, "notes on the game level design and its boss fight");
    Searcher searcher(index.store, false);
    const auto search = [&](const QString& query) {
        const ParsedQuery parsed = QueryParser::parse(query, fixedNow(), sundayFirst());
        return names(searcher.search(parsed.cleanText, std::nullopt, std::nullopt, parsed.filters, 10, 2.0));
    };
    const ParsedQuery parsed = QueryParser::parse("video game notes", fixedNow(), sundayFirst());
    ASSERT_EQ(parsed.filters.kinds, QSet<FileKind>{FileKind::video});
    EXPECT_TRUE(parsed.filters.kindsFromWord);
    EXPECT_EQ(search("video game notes"), QStringList{"level notes.txt"});
    // A "kind:" field is meant as it is typed.
    EXPECT_TRUE(search("kind:video game notes").isEmpty());

    // With a file of the named kind among the hits, the kind narrows as before.
    const auto clip = index.addFile("boss fight.mp4", FileKind::video, 10);
    index.addText(clip, SegmentKind::frame, "game boss fight notes", 1.0);
    searcher.reloadFileMetadata();
    EXPECT_EQ(search("video game notes"), QStringList{"boss fight.mp4"});
}

TEST(SearcherFusion, AColourFilterKeepsPicturesWhosePaletteMatches)
{
    SearcherTestIndex index;
    const auto picture = [&](const QString& name, FileKind kind, QColor colour, double mtime) {
        const auto file = index.addFile(name, kind, mtime);
        QImage image(80, 60, QImage::Format_RGB32);
        image.fill(colour);
        EXPECT_TRUE(image.save(index.path(name)));
        index.addText(file, SegmentKind::ocr, "sunset over the bay");
        return file;
    };
    picture("violet.png", FileKind::image, QColor(128, 40, 200), 10);
    picture("Screenshot violet.png", FileKind::screenshot, QColor(120, 30, 190), 30);
    picture("lawn.png", FileKind::image, QColor(40, 170, 50), 20);
    const auto report = index.addFile("sunset.pdf", FileKind::pdf, 40);
    index.addText(report, SegmentKind::page, "sunset over the bay", 1.0);
    Searcher searcher(index.store, false);

    QueryFilters purple;
    purple.color = DominantColorName::purple;
    // Browsing by colour: the matching pictures, newest first.
    EXPECT_EQ(names(searcher.search("", std::nullopt, std::nullopt, purple, 10, 2.0)),
              (QStringList{"Screenshot violet.png", "violet.png"}));
    // With words: only pictures of that colour among the word hits.
    const QStringList found = names(searcher.search("sunset", std::nullopt, std::nullopt, purple, 10, 2.0));
    EXPECT_EQ(QSet<QString>(found.begin(), found.end()), (QSet<QString>{"Screenshot violet.png", "violet.png"}));
    // The limit counts kept pictures.
    EXPECT_EQ(searcher.search("", std::nullopt, std::nullopt, purple, 1, 2.0).size(), 1u);
    QueryFilters green;
    green.color = DominantColorName::green;
    EXPECT_EQ(names(searcher.search("", std::nullopt, std::nullopt, green, 10, 2.0)), QStringList{"lawn.png"});
}

TEST(SearcherFusion, MeaningOnlyEvidenceMustClearTheEmbeddersGate)
{
    SearcherTestIndex index;
    addBackground(index, 30);
    // Shares nothing with the query but a few hashed letters: z about 5.5.
    const auto noise = index.addFile("noise.txt", FileKind::doc, 10);
    index.addVector(noise, SegmentKind::chunk, Modality::text, SearcherTestIndex::direction(0.3), 1.0);
    const auto shed = index.addFile("order.txt", FileKind::doc, 10);
    index.addText(shed, SegmentKind::chunk, "the garden shed order arrives on monday");
    Searcher searcher(index.store, true);
    const auto search = [&] { return names(searcher.search("garden shed", query, std::nullopt, std::nullopt, 10, 2.0)); };

    // An embedder never measured: the caller's gate, and the noise wins.
    searcher.setMeaningGate(std::nullopt);
    EXPECT_EQ(search(), (QStringList{"noise.txt", "order.txt"}));
    // Measured noise up to z 6: the file without the words stays out.
    searcher.setMeaningGate(MeaningGate{6.0, "test"});
    EXPECT_EQ(search(), QStringList{"order.txt"});
    // Evidence just above the gate comes in, below the file holding the words.
    searcher.setMeaningGate(MeaningGate{5.0, "test"});
    EXPECT_EQ(search(), (QStringList{"order.txt", "noise.txt"}));
    // A search without words is not gated: there is nothing to bury.
    searcher.setMeaningGate(MeaningGate{6.0, "test"});
    EXPECT_TRUE(names(searcher.search("", query, std::nullopt, std::nullopt, 10, 2.0)).contains("noise.txt"));

    // The unrelated pairs the gate is measured on: files without the words.
    const auto samples = searcher.meaningOnlyEvidence("garden shed", query);
    EXPECT_EQ(samples.size(), 31u);
    const auto noisy = std::find_if(samples.begin(), samples.end(), [&](const auto& s) { return s.file == noise; });
    ASSERT_NE(noisy, samples.end());
    EXPECT_NEAR(noisy->z, 5.48, 0.05);
    EXPECT_NEAR(noisy->cosine, 0.3, 0.01);
}

// The embedder's own least cosine gates meaning-only evidence the same way
// in a folder of five files and in one of a thousand; a z-score among the
// index's rows cannot: a small index never reaches the z gate, a large one
// lets a merely less unrelated file through.
TEST(SearcherFusion, TheEmbeddersLeastCosineGatesMeaningOnlyEvidenceAtEveryIndexSize)
{
    for (const int background : {3, 1000}) {
        SearcherTestIndex index;
        for (int i = 0; i < background; ++i) {
            const auto file = index.addFile(QString("bg/doc%1.txt").arg(i), FileKind::doc, 5);
            const double c = -0.1 + 0.2 * double(i) / double(std::max(1, background - 1));
            index.addVector(file, SegmentKind::chunk, Modality::text, SearcherTestIndex::direction(c, 0, 2 + i % 700), 1.0);
        }
        const auto lease = index.addFile("tenancy.txt", FileKind::doc, 10);
        index.addVector(lease, SegmentKind::chunk, Modality::text, SearcherTestIndex::direction(0.45), 1.0);
        const auto near = index.addFile("neighbour.txt", FileKind::doc, 10);
        index.addVector(near, SegmentKind::chunk, Modality::text, SearcherTestIndex::direction(0.3, 0, 720), 1.0);
        Searcher searcher(index.store, true);
        const auto search = [&] {
            return names(searcher.search("apartment lease", query, std::nullopt, std::nullopt, 10, 2.0));
        };
        MeaningGate calibrated{4.25, "test"};
        calibrated.cosine[std::size_t(Modality::text)] = 0.35;
        searcher.setMeaningGate(calibrated);
        EXPECT_EQ(search(), QStringList{"tenancy.txt"}) << background;
        // Picture rows have no least cosine in this gate: their z decides.
        EXPECT_FALSE(calibrated.cosineFor(Modality::image));

        searcher.setMeaningGate(MeaningGate{4.25, "test"});
        if (background < 10) {
            // A z gate no small index reaches: the nearest file is a guess.
            const auto hits = searcher.search("apartment lease", query, std::nullopt, std::nullopt, 10, 2.0);
            EXPECT_EQ(names(hits).mid(0, 2), (QStringList{"tenancy.txt", "neighbour.txt"}));
            EXPECT_TRUE(allGuesses(hits));
        } else
            EXPECT_EQ(search(), (QStringList{"tenancy.txt", "neighbour.txt"})) << "a z gate the index's spread sets";
    }
}

// A meaning search against the same ranking worked out row by row in the
// plainest way: every row scored, z-scores for every row, the best row of
// each file by z (its first row among equals), the candidate rules, ranks by
// strength and the fused score. Random vectors drawn from a few shared
// directions give equal cosines within and across files; a file's rows are
// spread among other files' rows; text and image rows have their own means
// and some deep rows stay out of the statistics.
TEST(SearcherFusion, AMeaningSearchRanksAsTheRowByRowComputation)
{
    SearcherTestIndex index;
    std::mt19937 random(41);
    std::normal_distribution<float> normal;
    const auto unit = [&] {
        std::vector<float> v(Vectors::dimension);
        double norm = 0;
        for (float& x : v) {
            x = normal(random);
            norm += double(x) * x;
        }
        for (float& x : v)
            x = float(x / std::sqrt(norm));
        return v;
    };
    std::vector<std::vector<float>> shared;
    for (int i = 0; i < 12; ++i)
        shared.push_back(unit());
    const std::vector<float> target = shared[0];
    // A row close to the target: most of it along the target, the rest random.
    const auto near = [&](double c) {
        std::vector<float> v = unit();
        for (std::size_t i = 0; i < v.size(); ++i)
            v[i] = float(c * target[i] + std::sqrt(1 - c * c) * v[i]);
        return v;
    };

    struct File {
        std::int64_t id;
        QString path;
        FileKind kind;
    };
    std::vector<File> files;
    const IndexOptions defaults;
    for (int i = 0; i < 120; ++i) {
        const FileKind kind = i % 3 == 0 ? FileKind::doc : FileKind::image;
        const QString name = QString("f%1.%2").arg(i).arg(kind == FileKind::doc ? "txt" : "jpg");
        files.push_back({index.addFile(name, kind, 10), index.path(name), kind});
        if (i % 10 == 0)
            index.addText(files.back().id, SegmentKind::chunk, "harbour walls at low tide");
    }
    struct Row {
        std::int64_t file;
        std::int64_t segment;
        Modality modality;
        std::uint8_t setsScale;
    };
    std::vector<Row> rows;
    std::uniform_int_distribution<int> anyFile(0, int(files.size()) - 1), pick(0, 9);
    for (int r = 0; r < 360; ++r) {
        // Three files hold the target twice, rows apart: the first of the
        // two represents the file.
        const bool twice = r % 120 == 7 || r % 120 == 90;
        const File& file = files[twice ? std::size_t(r / 120 * 7) : std::size_t(anyFile(random))];
        const int choice = pick(random);
        const std::vector<float> vector = twice        ? target
                                          : choice < 5 ? shared[std::size_t(random() % shared.size())]
                                          : choice < 8 ? near(0.5 + 0.05 * (random() % 10))
                                                       : unit();
        if (file.kind == FileKind::doc) {
            const bool deep = r % 4 == 0;
            const double loc = deep ? defaults.docStep * 3 : 1;
            const auto segment = index.addVector(file.id, SegmentKind::chunk, Modality::text, vector, loc);
            rows.push_back({file.id, segment, Modality::text, std::uint8_t(deep ? 0 : 1)});
        } else {
            const auto segment = index.addVector(file.id, SegmentKind::image, Modality::image, vector);
            rows.push_back({file.id, segment, Modality::image, 1});
        }
    }
    Searcher searcher(index.store, true);
    searcher.setMeaningGate(std::nullopt);
    ASSERT_EQ(searcher.vectorCount(), std::int64_t(rows.size()));

    const std::vector<float> scores = searcher.score(target);
    std::vector<Modality> modalities;
    std::vector<std::uint8_t> flags;
    for (const Row& row : rows) {
        modalities.push_back(row.modality);
        flags.push_back(row.setsScale);
    }
    const std::vector<double> z = RankFusion::meaning(scores, modalities, flags);
    const auto kindOf = [&](std::int64_t id) {
        return std::find_if(files.begin(), files.end(), [&](const File& f) { return f.id == id; })->kind;
    };
    // The best row of every file that `keep` admits, by file id.
    const auto bestRows = [&](const auto& keep) {
        std::map<std::int64_t, std::size_t> best;
        for (std::size_t r = 0; r < rows.size(); ++r) {
            if (!keep(rows[r].file))
                continue;
            const auto [at, added] = best.emplace(rows[r].file, r);
            if (!added && z[r] > z[at->second])
                at->second = r;
        }
        return best;
    };

    struct Case {
        QString text;
        std::optional<QSet<FileKind>> kinds;
        int limit;
        double zGate;
    };
    const std::vector<Case> cases{{"", std::nullopt, 10, 2.0},
                                  {"", std::nullopt, 60, 9.0},
                                  {"", QSet<FileKind>{FileKind::image}, 20, 2.0},
                                  {"quokka", std::nullopt, 15, 1.5},
                                  {"quokka", QSet<FileKind>{FileKind::doc}, 40, 1.0},
                                  {"zq9911", std::nullopt, 10, 2.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString() + " limit " + std::to_string(c.limit));
        const auto best = bestRows([&](std::int64_t file) { return !c.kinds || c.kinds->contains(kindOf(file)); });
        const bool blank = c.text.isEmpty();
        // No file here holds "zq9911", and a lookup term found nowhere
        // leaves an ordinary query.
        const bool lookup = Searcher::isLookupQuery(c.text, Searcher::terms(c.text)) && c.text != "zq9911";
        std::set<std::int64_t> candidates;
        std::vector<std::pair<double, std::int64_t>> byCosine;
        for (const auto& [file, row] : best) {
            const double cosine = scores[row];
            if (lookup ? (cosine >= 0.85 && z[row] >= std::max(4.5, c.zGate)) || cosine >= 0.95
                : blank ? (z[row] >= c.zGate && cosine >= 0.3) || cosine >= 0.7
                        : z[row] >= c.zGate || cosine >= 0.7)
                candidates.insert(file);
            byCosine.emplace_back(cosine, file);
        }
        if (blank) {
            std::sort(byCosine.begin(), byCosine.end(),
                      [](const auto& a, const auto& b) { return a.first != b.first ? a.first > b.first : a.second < b.second; });
            for (std::size_t k = 0; k < byCosine.size() && k < std::size_t(c.limit); ++k)
                if (byCosine[k].first >= (best.size() < 13 ? 0.42 : 0.55))
                    candidates.insert(byCosine[k].second);
        }
        std::vector<std::pair<double, std::int64_t>> byStrength;
        for (const std::int64_t file : candidates) {
            const std::size_t row = best.at(file);
            if (RankFusion::hasRankableEvidence(z[row], scores[row]))
                byStrength.emplace_back(RankFusion::strength(z[row], scores[row]), file);
        }
        std::sort(byStrength.begin(), byStrength.end(),
                  [](const auto& a, const auto& b) { return a.first != b.first ? a.first > b.first : a.second < b.second; });
        std::vector<std::pair<double, std::int64_t>> expected;
        for (const std::int64_t file : candidates) {
            const std::size_t row = best.at(file);
            double total = 0;
            const auto ranked = std::find_if(byStrength.begin(), byStrength.end(),
                                             [&](const auto& entry) { return entry.second == file; });
            if (ranked != byStrength.end())
                total += RankFusion::vectorPart(z[row], scores[row], int(ranked - byStrength.begin()) + 1, c.zGate,
                                                lookup ? 0.5 : 1.0, 2.0);
            expected.emplace_back(total, file);
        }
        std::sort(expected.begin(), expected.end(),
                  [](const auto& a, const auto& b) { return a.first != b.first ? a.first > b.first : a.second < b.second; });
        if (expected.size() > std::size_t(c.limit))
            expected.resize(std::size_t(c.limit));
        ASSERT_GE(expected.size(), 5u);

        const auto hits = searcher.search(c.text, target, c.kinds, std::nullopt, c.limit, c.zGate);
        ASSERT_EQ(hits.size(), expected.size());
        for (std::size_t k = 0; k < hits.size(); ++k) {
            const std::int64_t file = expected[k].second;
            const std::size_t row = best.at(file);
            EXPECT_EQ(hits[k].path, std::find_if(files.begin(), files.end(), [&](const File& f) { return f.id == file; })->path) << k;
            EXPECT_DOUBLE_EQ(hits[k].score, expected[k].first) << k;
            EXPECT_DOUBLE_EQ(hits[k].z.value_or(-1), z[row]) << k;
            EXPECT_DOUBLE_EQ(hits[k].cosine.value_or(-1), scores[row]) << k;
            EXPECT_EQ(hits[k].segmentID, rows[row].segment) << k;
        }
    }

    // The unrelated pairs for the gate: the same best rows, files holding the
    // words left out, in file order.
    const auto samples = searcher.meaningOnlyEvidence("harbour", target);
    const auto best = bestRows([&](std::int64_t file) {
        const auto at = std::find_if(files.begin(), files.end(), [&](const File& f) { return f.id == file; });
        return (at - files.begin()) % 10 != 0;
    });
    ASSERT_EQ(samples.size(), best.size());
    std::size_t k = 0;
    for (const auto& [file, row] : best) {
        EXPECT_EQ(samples[k].file, file);
        EXPECT_DOUBLE_EQ(samples[k].z, z[row]);
        EXPECT_DOUBLE_EQ(samples[k].cosine, scores[row]);
        EXPECT_EQ(samples[k].modality, rows[row].modality);
        ++k;
    }
}

// Meaning below the gate comes back, marked a guess, only while nothing
// answers the query: no file holds all its words, none clears the gate.
// Then the nearest files come back whatever their cosine, by meaning.
TEST(SearcherFusion, MeaningBelowTheGateIsAGuessWhileNothingAnswersTheQuery)
{
    for (const int background : {3, 1000}) {
        SearcherTestIndex index;
        for (int i = 0; i < background; ++i) {
            const auto file = index.addFile(QString("bg/doc%1.txt").arg(i), FileKind::doc, 5);
            const double c = -0.1 + 0.2 * double(i) / double(std::max(1, background - 1));
            index.addVector(file, SegmentKind::chunk, Modality::text, SearcherTestIndex::direction(c, 0, 2 + i % 700), 1.0);
        }
        const auto tax = index.addFile("quarterly.txt", FileKind::doc, 10);
        index.addVector(tax, SegmentKind::chunk, Modality::text, SearcherTestIndex::direction(0.40), 1.0);
        const auto faint = index.addFile("faint.txt", FileKind::doc, 10);
        index.addVector(faint, SegmentKind::chunk, Modality::text, SearcherTestIndex::direction(0.30, 0, 720), 1.0);
        const auto toast = index.addFile("toast.txt", FileKind::doc, 10);
        index.addText(toast, SegmentKind::chunk, "a toast to my oldest friend");
        Searcher searcher(index.store, true);
        MeaningGate calibrated{4.25, "test"};
        calibrated.cosine[std::size_t(Modality::text)] = 0.45;
        calibrated.guessCosine[std::size_t(Modality::text)] = 0.35;
        searcher.setMeaningGate(calibrated);
        const auto search = [&](const QString& text) {
            return searcher.search(text, query, std::nullopt, std::nullopt, 10, 2.0);
        };

        // Nothing else: the nearest files, as guesses, at most ten.
        auto hits = search("money for the government");
        const QStringList calibratedPage = names(hits);
        ASSERT_EQ(names(hits).mid(0, 2), (QStringList{"quarterly.txt", "faint.txt"})) << background;
        EXPECT_TRUE(allGuesses(hits));
        EXPECT_LE(hits.size(), 10u); // the most guesses a search adds
        // A file holding one of the words answers no better: it shows, and
        // the nearest files by meaning show as guesses beside it.
        hits = search("note to a friend after a dinner");
        const QStringList page = names(hits);
        ASSERT_TRUE(page.contains("toast.txt") && page.contains("quarterly.txt")) << background;
        EXPECT_LT(page.indexOf("quarterly.txt"), page.indexOf("faint.txt")) << background;
        EXPECT_FALSE(hits[std::size_t(page.indexOf("toast.txt"))].isSemanticGuess) << background;
        EXPECT_TRUE(hits[std::size_t(page.indexOf("quarterly.txt"))].isSemanticGuess) << background;
        // A file holding every word answers the query: no guesses.
        EXPECT_EQ(names(search("oldest friend")), QStringList{"toast.txt"}) << background;
        // An embedder without a measured least cosine of a weaker match
        // shows the same nearest files rather than an empty page.
        searcher.setMeaningGate(MeaningGate{4.25, "test", calibrated.cosine});
        const auto uncalibrated = search("money for the government");
        EXPECT_EQ(names(uncalibrated), calibratedPage) << background;
        EXPECT_EQ(names(uncalibrated).mid(0, 1), QStringList{"quarterly.txt"}) << background;
        EXPECT_TRUE(allGuesses(uncalibrated));

        // Meaning that clears the gate answers the query itself.
        searcher.setMeaningGate(calibrated);
        const auto lease = index.addFile("tenancy.txt", FileKind::doc, 10);
        index.addVector(lease, SegmentKind::chunk, Modality::text, SearcherTestIndex::direction(0.50, 0, 721), 1.0);
        searcher.reload();
        EXPECT_EQ(names(search("money for the government")), QStringList{"tenancy.txt"}) << background;
    }
}

// A page nothing answers goes by meaning: a description's document a little
// below a file that merely shares a word still comes back, as a guess, and
// with nothing else to show the nearest files are the page.
TEST(SearcherFusion, APageNothingAnswersGoesByMeaning)
{
    SearcherTestIndex index;
    for (int i = 0; i < 20; ++i) {
        const auto file = index.addFile(QString("bg/doc%1.txt").arg(i), FileKind::doc, 5);
        index.addVector(file, SegmentKind::chunk, Modality::text, SearcherTestIndex::direction(0.1 - 0.01 * i, 0, 2 + i), 1.0);
    }
    const auto toast = index.addFile("toast.txt", FileKind::doc, 10);
    index.addText(toast, SegmentKind::chunk, "a toast to my oldest friend");
    index.addVector(toast, SegmentKind::chunk, Modality::text, SearcherTestIndex::direction(0.33, 0, 730), 1.0);
    const auto thanks = index.addFile("thanks.txt", FileKind::doc, 10);
    index.addVector(thanks, SegmentKind::chunk, Modality::text, SearcherTestIndex::direction(0.24, 0, 731), 1.0);
    const auto faint = index.addFile("faint.txt", FileKind::doc, 10);
    index.addVector(faint, SegmentKind::chunk, Modality::text, SearcherTestIndex::direction(0.18, 0, 732), 1.0);
    Searcher searcher(index.store, true);
    MeaningGate calibrated{4.25, "test"};
    calibrated.cosine[std::size_t(Modality::text)] = 0.45;
    calibrated.guessCosine[std::size_t(Modality::text)] = 0.35;
    searcher.setMeaningGate(calibrated);
    const auto search = [&](const QString& text) { return searcher.search(text, query, std::nullopt, std::nullopt, 10, 2.0); };

    auto hits = search("note to a friend after a dinner");
    ASSERT_EQ(names(hits).mid(0, 3), (QStringList{"toast.txt", "thanks.txt", "faint.txt"}));
    EXPECT_FALSE(hits[0].isSemanticGuess);
    EXPECT_TRUE(hits[1].isSemanticGuess && hits[2].isSemanticGuess);
    hits = search("money for the government");
    ASSERT_EQ(names(hits).mid(0, 3), (QStringList{"toast.txt", "thanks.txt", "faint.txt"}));
    EXPECT_TRUE(allGuesses(hits));
    EXPECT_GT(hits[0].score, hits[1].score);
    EXPECT_GT(hits[1].score, hits[2].score);
    EXPECT_EQ(hits.size(), 10u); // the most guesses a search adds
}

// A file whose name shares one word of a description does not answer it:
// the files near it by meaning still come back as guesses. A name that
// carries every word does answer it.
TEST(SearcherFusion, ANameSharingOneWordLeavesTheMeaningRows)
{
    SearcherTestIndex index;
    for (int i = 0; i < 20; ++i) {
        const auto file = index.addFile(QString("bg/doc%1.txt").arg(i), FileKind::doc, 5);
        index.addVector(file, SegmentKind::chunk, Modality::text, SearcherTestIndex::direction(0.05, 0, 2 + i), 1.0);
    }
    const auto school = index.addFile("school-trip.txt", FileKind::doc, 10);
    index.addVector(school, SegmentKind::chunk, Modality::text, SearcherTestIndex::direction(0.20, 0, 740), 1.0);
    const auto beach = index.addFile("packing.txt", FileKind::doc, 10);
    index.addVector(beach, SegmentKind::chunk, Modality::text, SearcherTestIndex::direction(0.40, 0, 741), 1.0);
    Searcher searcher(index.store, true);
    MeaningGate calibrated{4.25, "test"};
    calibrated.cosine[std::size_t(Modality::text)] = 0.45;
    calibrated.guessCosine[std::size_t(Modality::text)] = 0.35;
    searcher.setMeaningGate(calibrated);
    const auto search = [&](const QString& text) { return searcher.search(text, query, std::nullopt, std::nullopt, 10, 2.0); };

    const auto hits = search("our summer trip to the sea");
    ASSERT_EQ(names(hits).mid(0, 2), (QStringList{"packing.txt", "school-trip.txt"}));
    EXPECT_TRUE(hits[0].isSemanticGuess);
    EXPECT_EQ(names(search("school trip")), QStringList{"school-trip.txt"});
}

// A query nothing answers goes by meaning, but a kind it names still leads:
// a picture's cosine to a text query is low by design, so the photo tagged
// with one of its words ranks above the note that mentions it in passing.
TEST(SearcherFusion, AKindTheQueryNamesLeadsAPageThatGoesByMeaning)
{
    SearcherTestIndex index;
    addBackground(index, 30);
    const auto photo = index.addFile("IMG_0042.jpg", FileKind::image, 10, 50);
    index.addVector(photo, SegmentKind::image, Modality::image, SearcherTestIndex::direction(0.05, 0, 750), 1.0);
    index.store->addSegment(photo, SegmentKind::visualTag, Modality::none, std::nullopt, std::nullopt, std::nullopt,
                            QStringLiteral("cat"), std::nullopt);
    const auto note = index.addFile("shopping.txt", FileKind::doc, 10);
    index.addText(note, SegmentKind::chunk, "milk, bread and food for the cat");
    index.addVector(note, SegmentKind::chunk, Modality::text, SearcherTestIndex::direction(0.44, 0, 751), 1.0);
    Searcher searcher(index.store, true);
    MeaningGate calibrated{4.25, "test"};
    calibrated.cosine[std::size_t(Modality::text)] = 0.45;
    calibrated.guessCosine[std::size_t(Modality::text)] = 0.35;
    searcher.setMeaningGate(calibrated);
    EXPECT_EQ(names(searcher.search("photo of a cat asleep", query, std::nullopt, std::nullopt, 10, 2.0)).mid(0, 2),
              (QStringList{"IMG_0042.jpg", "shopping.txt"}));
}

// The detector took the cat for a dog: the word "cat" alone still meets the
// photo by its picture vector (above the least cosine of picture rows of the
// encoder's revision with detected objects), and the photo leads the notes
// that mention a cat in passing, as it would with the label.
TEST(SearcherFusion, AOneWordQueryFindsThePictureItsVectorShowsWhateverItsLabel)
{
    SearcherTestIndex index;
    addBackground(index, 30);
    // Text rows near and far, as a library has them: beside their spread the
    // photo's z stays low, as a picture's does.
    for (int i = 0; i < 44; ++i) {
        const auto file = index.addFile(QString("bg/doc%1.txt").arg(i), FileKind::doc, 5);
        index.addVector(file, SegmentKind::chunk, Modality::text,
                        SearcherTestIndex::direction(0.04 * (i % 11) - 0.1 * (i % 4), 0, 100 + i), 1.0);
    }
    const auto photo = index.addFile("IMG_0042.jpg", FileKind::image, 10, 50);
    index.addVector(photo, SegmentKind::image, Modality::image, SearcherTestIndex::direction(0.26, 0, 750), 1.0);
    index.store->addSegment(photo, SegmentKind::visualTag, Modality::none, std::nullopt, std::nullopt, std::nullopt,
                            QStringLiteral("dog"), std::nullopt);
    for (int i = 0; i < 3; ++i) {
        const auto note = index.addFile(QString("pets%1.txt").arg(i), FileKind::doc, 10);
        index.addText(note, SegmentKind::chunk, "feed the cat and the fish before the weekend");
        index.addVector(note, SegmentKind::chunk, Modality::text, SearcherTestIndex::direction(0.35, 0, 760 + i), 1.0);
    }
    Searcher searcher(index.store, true);
    const auto gate = MeaningGate::forModel(QStringLiteral("tallowmere-use-lite-768"), QStringLiteral("21aaa73"));
    ASSERT_TRUE(gate);
    searcher.setMeaningGate(*gate);
    const auto hits = searcher.search("cat", query, std::nullopt, std::nullopt, 10, 2.0);
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(names(hits)[0], "IMG_0042.jpg");
    EXPECT_FALSE(hits[0].isSemanticGuess);
}

// A picture's label (a detected object, a colour that fills it) is what
// the picture shows: for that word alone it ranks above the notes that use
// the word in passing, though they are nearer the word by meaning.
TEST(SearcherFusion, APictureLabelledWithTheWordLeadsTheTextThatMentionsIt)
{
    SearcherTestIndex index;
    addBackground(index, 30);
    const auto photo = index.addFile("IMG_0042.jpg", FileKind::image, 10, 50);
    index.addVector(photo, SegmentKind::image, Modality::image, SearcherTestIndex::direction(0.05, 0, 750), 1.0);
    index.store->addSegment(photo, SegmentKind::visualTag, Modality::none, std::nullopt, std::nullopt, std::nullopt,
                            QStringLiteral("cat red"), std::nullopt);
    for (int i = 0; i < 3; ++i) {
        const auto note = index.addFile(QString("note%1.txt").arg(i), FileKind::doc, 10);
        index.addText(note, SegmentKind::chunk, "feed the cat, paint the red shed and call about the boiler");
        index.addVector(note, SegmentKind::chunk, Modality::text, SearcherTestIndex::direction(0.40, 0, 760 + i), 1.0);
    }
    Searcher searcher(index.store, true);
    MeaningGate calibrated{4.25, "test"};
    calibrated.cosine[std::size_t(Modality::text)] = 0.45;
    calibrated.guessCosine[std::size_t(Modality::text)] = 0.35;
    searcher.setMeaningGate(calibrated);
    for (const QString& word : {QStringLiteral("cat"), QStringLiteral("red")}) {
        const auto hits = searcher.search(word, query, std::nullopt, std::nullopt, 10, 2.0);
        ASSERT_FALSE(hits.empty()) << word.toStdString();
        EXPECT_EQ(names(hits).front(), "IMG_0042.jpg") << word.toStdString();
        EXPECT_EQ(hits.size(), 4u) << word.toStdString();
    }
}

// A hyphen makes a query a lookup (words first, meaning only when nearly
// identical) only while some file holds all its words: a description with
// a hyphenated word keeps its meaning.
TEST(SearcherFusion, AHyphenatedWordMakesALookupOnlyWhileAFileHoldsTheWords)
{
    SearcherTestIndex index;
    addBackground(index, 30);
    const auto tax = index.addFile("quarterly.txt", FileKind::doc, 10);
    index.addVector(tax, SegmentKind::chunk, Modality::text, SearcherTestIndex::direction(0.6), 1.0);
    Searcher searcher(index.store, true);
    MeaningGate calibrated{4.25, "test"};
    calibrated.cosine[std::size_t(Modality::text)] = 0.45;
    searcher.setMeaningGate(calibrated);
    EXPECT_EQ(names(searcher.search("income from self-employment", query, std::nullopt, std::nullopt, 10, 2.0)),
              QStringList{"quarterly.txt"});

    const auto named = index.addFile("notes.txt", FileKind::doc, 10);
    index.addText(named, SegmentKind::chunk, "income from self-employment, the forms");
    searcher.reload();
    EXPECT_EQ(names(searcher.search("income from self-employment", query, std::nullopt, std::nullopt, 10, 2.0)),
              QStringList{"notes.txt"});
}

// A kind word that narrows to guesses alone ("starry sky pictures" among
// pictures of other things) leaves the page to the whole index, as the query
// without the word: the note nearest by meaning leads. A picture that answers
// the words still narrows the page to its kind.
TEST(SearcherFusion, AKindWordWhoseKindOnlyGuessesLeavesThePageToTheWholeIndex)
{
    SearcherTestIndex index;
    addBackground(index, 30);
    const auto photo = index.addFile("IMG_0042.jpg", FileKind::image, 10, 50);
    index.addVector(photo, SegmentKind::image, Modality::image, SearcherTestIndex::direction(0.05, 0, 750), 1.0);
    const auto note = index.addFile("night photography.txt", FileKind::doc, 10);
    index.addVector(note, SegmentKind::chunk, Modality::text, SearcherTestIndex::direction(0.40, 0, 751), 1.0);
    Searcher searcher(index.store, true);
    MeaningGate calibrated{4.25, "test"};
    calibrated.cosine[std::size_t(Modality::text)] = 0.45;
    calibrated.guessCosine[std::size_t(Modality::text)] = 0.35;
    searcher.setMeaningGate(calibrated);
    const auto search = [&](const QString& text) {
        const ParsedQuery parsed = QueryParser::parse(text, fixedNow(), sundayFirst());
        return searcher.search(parsed.cleanText, query, std::nullopt, parsed.filters, 10, 2.0);
    };
    const ParsedQuery parsed = QueryParser::parse("starry sky pictures", fixedNow(), sundayFirst());
    ASSERT_EQ(parsed.filters.kinds, QSet<FileKind>{FileKind::image});
    ASSERT_TRUE(parsed.filters.kindsFromWord);

    auto hits = search("starry sky pictures");
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(names(hits).front(), "night photography.txt");
    EXPECT_EQ(names(hits), names(search("starry sky")));

    index.store->addSegment(photo, SegmentKind::visualTag, Modality::none, std::nullopt, std::nullopt, std::nullopt,
                            QStringLiteral("sky"), std::nullopt);
    searcher.reloadFileMetadata();
    hits = search("sky pictures");
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(names(hits).front(), "IMG_0042.jpg");
    EXPECT_TRUE(std::all_of(hits.begin(), hits.end(), [](const SearchHit& hit) { return hit.kind == FileKind::image; }));
}

// On a page nothing answers, a word that most files hold ("home") says little
// about which of them the description means: the file nearest by meaning
// leads the files that merely hold it. A word few files hold still counts
// fully, as the one word of a misspelt query spelt right does: its file
// follows, above the nearer files that hold the common word.
TEST(SearcherFusion, AWordMostFilesHoldTellsLittleOnAPageNothingAnswers)
{
    SearcherTestIndex index;
    for (int i = 0; i < 20; ++i) {
        const auto file = index.addFile(QString("notes/home %1.txt").arg(i), FileKind::doc, 5);
        index.addText(file, SegmentKind::chunk, QString("things to do around the home, list %1").arg(i));
        index.addVector(file, SegmentKind::chunk, Modality::text, SearcherTestIndex::direction(0.30 - 0.002 * i, 0, 2 + i), 1.0);
    }
    const auto locks = index.addFile("window-locks.txt", FileKind::doc, 10);
    index.addVector(locks, SegmentKind::chunk, Modality::text, SearcherTestIndex::direction(0.33, 0, 700), 1.0);
    const auto alarm = index.addFile("alarm.txt", FileKind::doc, 10);
    index.addText(alarm, SegmentKind::chunk, "the security code of the alarm panel");
    index.addVector(alarm, SegmentKind::chunk, Modality::text, SearcherTestIndex::direction(0.20, 0, 701), 1.0);
    Searcher searcher(index.store, true);
    MeaningGate calibrated{4.25, "test"};
    calibrated.cosine[std::size_t(Modality::text)] = 0.45;
    calibrated.guessCosine[std::size_t(Modality::text)] = 0.35;
    searcher.setMeaningGate(calibrated);

    const QStringList page = names(searcher.search("security at home", query, std::nullopt, std::nullopt, 10, 2.0));
    ASSERT_EQ(page.mid(0, 2), (QStringList{"window-locks.txt", "alarm.txt"}));
    EXPECT_TRUE(page.contains("home 0.txt"));
}
