#include "SearcherTestIndex.h"

#include "index/IndexSchema.h"
#include "index/Statement.h"
#include "search/FileTable.h"

#include <QFile>
#include <QtEndian>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <future>
#include <string>
#include <thread>

// The name sweep tests folded names case-sensitively where it once tested
// the names case-insensitively: both must answer alike, letters outside
// ASCII and outside the basic plane included.
TEST(FileTable, FoldedTestsAnswerAsCaseInsensitiveOnes)
{
    const char* const names[] = {"Budget-2024.PDF", "ΣΟΦΟΣ σοφος.txt", "Straße.doc", "STRASSE.doc", "İstanbul.jpg",
                                 "istanbul.JPG", "\xF0\x90\x90\x80\xF0\x90\x90\x81-notes.txt", "ǅemal.txt", "ﬁle.txt",
                                 "Ⅻ-clock.png", ""};
    const char* const needles[] = {"budget", "2024.pdf", "σοφοσ", "σοφος", "straße", "strasse", "istanbul", "i̇stanbul",
                                   "\xF0\x90\x90\xA8", "\xF0\x90\x90\xA8\xF0\x90\x90\xA9-", "ǆemal", "dž", "file",
                                   "ⅻ", "", "notes"};
    for (const char* name : names)
        for (const char* needle : needles) {
            const QString n = QString::fromUtf8(name), q = QString::fromUtf8(needle);
            const QString folded = FileTable::fold(n), foldedNeedle = FileTable::fold(q);
            EXPECT_EQ(folded.startsWith(foldedNeedle), n.startsWith(q, Qt::CaseInsensitive)) << name << " / " << needle;
            EXPECT_EQ(folded.contains(foldedNeedle), n.contains(q, Qt::CaseInsensitive)) << name << " / " << needle;
        }
}

TEST(FileTable, ReadsEveryFileAndKeepsSlotsThroughMovesAndRemovals)
{
    SearcherTestIndex index;
    const auto a = index.addFile("docs/Report.PDF", FileKind::pdf, 12.5, 300);
    const auto b = index.addFile("pics/cat.jpg", FileKind::image, 20, 40);
    index.store->db().run("UPDATE files SET kind = 'strange' WHERE id = ?", {SQLValue(b)});
    const auto table = FileTable::read(index.store->db());
    ASSERT_NE(table->slotOf(a), FileTable::noSlot);
    const std::uint32_t slot = table->slotOf(a);
    EXPECT_EQ(table->path(slot), index.path("docs/Report.PDF"));
    EXPECT_EQ(table->kind(slot), FileKind::pdf);
    EXPECT_EQ(table->mtime(slot), 12.5);
    EXPECT_EQ(table->size(slot), 300);
    EXPECT_EQ(table->foldedName(slot), "report.pdf");
    EXPECT_EQ(table->kind(table->slotOf(b)), std::nullopt);  // an unknown kind text reads as none

    table->setPath(slot, index.path("docs/Summary.txt"));
    EXPECT_EQ(table->foldedName(slot), "summary.txt");
    EXPECT_EQ(*table->pathOf(a), index.path("docs/Summary.txt"));
    table->remove(b);
    EXPECT_FALSE(table->pathOf(b));
    EXPECT_EQ(table->slotOf(123456), FileTable::noSlot);
    int live = 0;
    table->forEach([&](std::uint32_t) { ++live; });
    EXPECT_EQ(live, 1);
}

// All names searched at once answer as each name tested on its own, before
// and after edits, for prefixes and for sets of parts.
TEST(FileTable, NamesMatchingAnswersAsEachNameTestedAlone)
{
    SearcherTestIndex index;
    const char* const names[] = {"Budget-2024.pdf", "budget notes.txt", "Notes on the BUDGET.doc", "harbour.jpg",
                                 "budget", "a-budget-b.txt", "ΣΟΦΟΣ.txt", "xbudgetx"};
    std::vector<std::int64_t> ids;
    for (const char* name : names)
        ids.push_back(index.addFile(QStringLiteral("d/") + QString::fromUtf8(name), FileKind::doc, 1));
    const auto table = FileTable::read(index.store->db());
    const auto alone = [&](const QString& prefix, const std::vector<QString>& parts) {
        std::vector<std::uint32_t> slots;
        table->forEach([&](std::uint32_t slot) {
            const QString& name = table->foldedName(slot);
            bool holds = name.startsWith(prefix);
            if (!holds && !parts.empty())
                holds = std::all_of(parts.begin(), parts.end(), [&](const QString& p) { return name.contains(p); });
            if (holds)
                slots.push_back(slot);
        });
        return slots;
    };
    const struct { const char* prefix; std::vector<QString> parts; } cases[] = {
        {"budget", {"budget"}}, {"budget notes", {"budget", "notes"}}, {"notes", {"notes", "budget"}},
        {"xy", {}}, {"bu", {}}, {"σοφοσ", {"σοφοσ"}}, {"harbour.jpg", {"harbour", "jpg"}}, {"zz", {"zz"}},
        {"budget", {"budget", ""}},
    };
    const auto check = [&](const char* when) {
        for (const auto& c : cases) {
            const QString prefix = FileTable::fold(QString::fromUtf8(c.prefix));
            EXPECT_EQ(table->namesMatching(prefix, c.parts), alone(prefix, c.parts)) << when << ": " << c.prefix;
        }
    };
    check("as read");
    EXPECT_EQ(table->namesMatching("budget", {"notes", "budget"}).size(), 4u);
    table->setPath(table->slotOf(ids[3]), index.path("d/Budget notes 2.txt"));
    table->remove(ids[0]);
    check("after edits");
}

// The sweep tests sixteen places of the joined names at a time for a text's
// first and last unit: texts found at every place of those steps, at the
// very end of the names and across a name's end, and near misses holding
// the first and last units but not the middle ones, answer as each name
// tested on its own does.
TEST(FileTable, NamesMatchingFindsTextsWhereverTheyLieInTheJoinedNames)
{
    SearcherTestIndex index;
    std::vector<QString> names;
    for (int before = 0; before < 20; ++before)
        for (const char* middle : {"budget", "bxdget", "budgex", "b", "bt", "budge", "budgetbudget"})
            names.push_back(QString(before, u'x') + QString::fromUtf8(middle) + QString(before % 3, u'y'));
    names.push_back(QStringLiteral("tail-budget"));  // the last name read: the text ends the joined names
    for (qsizetype k = 0; k < qsizetype(names.size()); ++k)
        index.addFile(QStringLiteral("d%1/").arg(k) + names[std::size_t(k)], FileKind::doc, 1);
    const auto table = FileTable::read(index.store->db());
    const auto alone = [&](const QString& prefix, const std::vector<QString>& parts) {
        std::vector<std::uint32_t> slots;
        table->forEach([&](std::uint32_t slot) {
            const QString name = table->foldedName(slot);
            if (name.startsWith(prefix)
                || (!parts.empty()
                    && std::all_of(parts.begin(), parts.end(), [&](const QString& p) { return name.contains(p); })))
                slots.push_back(slot);
        });
        return slots;
    };
    const struct { const char* prefix; std::vector<QString> parts; } cases[] = {
        {"budget", {"budget"}}, {"xbudget", {"budget", "x"}}, {"b", {"b"}}, {"bt", {"bt"}},
        {"xxxxxxxxxxxxxxxxxb", {"xxxxxxxxxxxxxxxxxxxbudget"}}, {"tail", {"tail-budget"}}, {"get", {"getbud"}},
        {"y", {"ty"}}, {"budgety", {"budgety"}}, {"q", {"budget"}}, {"q", {"tail-budget"}}, {"q", {"get", "bud"}},
    };
    for (const auto& c : cases) {
        const auto expected = alone(QString::fromUtf8(c.prefix), c.parts);
        EXPECT_EQ(table->namesMatching(QString::fromUtf8(c.prefix), c.parts), expected) << c.prefix;
        EXPECT_EQ(table->namesMatching(QString::fromUtf8(c.prefix), {}), alone(QString::fromUtf8(c.prefix), {}))
            << c.prefix;
    }
    EXPECT_FALSE(alone(QStringLiteral("budget"), {QStringLiteral("budget")}).empty());
}

// A table large enough to be read in parts, with gaps between its ids, reads
// as one scan of it would: every row in id order, each field as stored.
TEST(FileTable, ReadInPartsEqualsOneScan)
{
    SearcherTestIndex index;
    const char* const kinds[] = {"doc", "image", "pdf", "strange", "code"};
    const char* const names[] = {"Report-%1.PDF", "Straße %1.txt", "ΣΟΦΟΣ-%1.jpg", "notes-%1"};
    const int rows = int(FileTable::rowsPerPart * (FileTable::maximumParts - 1) + 123);
    index.store->db().transaction([&] {
        for (int i = 0; i < rows; ++i) {
            // Ids from 5 up, rising: most two apart, every 97th fifty more, one gap of 100,000.
            const std::int64_t id = 5 + std::int64_t(i) * 2 + (i / 97) * 50 + (i > rows / 2 ? 100000 : 0);
            index.store->db().run(QStringLiteral("INSERT INTO files(id, path, kind, size, mtime, inode, device) "
                                                 "VALUES(?, ?, ?, ?, ?, ?, 1)"),
                                  {SQLValue(id), SQLValue(index.path(QString::fromUtf8(names[i % 4]).arg(i))),
                                   SQLValue(QString::fromLatin1(kinds[i % 5])), SQLValue(std::int64_t(i) * 10),
                                   SQLValue(1000.5 + i), SQLValue(std::int64_t(i))});
        }
    });
    const auto table = FileTable::read(index.store->db());
    std::uint32_t slot = 0;
    index.store->db().query(QStringLiteral("SELECT id, path, kind, size, mtime FROM files ORDER BY id"), {},
                            [&](Statement& row) {
                                ASSERT_LT(slot, table->slotCount());
                                EXPECT_EQ(table->id(slot), row.int64(0));
                                EXPECT_EQ(table->slotOf(row.int64(0)), slot);
                                const QString path = *row.text(1);
                                EXPECT_EQ(table->path(slot), path);
                                EXPECT_EQ(table->foldedName(slot), FileTable::fold(path.section(u'/', -1)));
                                EXPECT_EQ(table->kind(slot), fromText<FileKind>(*row.text(2)));
                                EXPECT_EQ(table->size(slot), row.int64(3));
                                EXPECT_EQ(table->mtime(slot), row.real(4));
                                ++slot;
                            });
    EXPECT_EQ(slot, std::uint32_t(rows));
    EXPECT_EQ(table->slotCount(), std::uint32_t(rows));
    // The joined names of all parts answer the sweep.
    std::size_t prefixed = 0;
    for (int i = 1; i < rows; i += 4)
        prefixed += QString::number(i).startsWith(u'1') ? 1 : 0;
    EXPECT_EQ(table->namesMatching(QStringLiteral("straße 1"), {}).size(), prefixed);
}

namespace {

// Both tables hold the same live rows in the same order, field by field, and
// answer the name sweep alike.
void expectSameTable(const FileTable& a, const FileTable& b, const char* when)
{
    std::vector<std::uint32_t> liveA, liveB;
    a.forEach([&](std::uint32_t slot) { liveA.push_back(slot); });
    b.forEach([&](std::uint32_t slot) { liveB.push_back(slot); });
    ASSERT_EQ(liveA.size(), liveB.size()) << when;
    for (std::size_t i = 0; i < liveA.size(); ++i) {
        const std::uint32_t x = liveA[i], y = liveB[i];
        EXPECT_EQ(a.id(x), b.id(y)) << when;
        EXPECT_EQ(b.slotOf(b.id(y)), y) << when;
        EXPECT_EQ(a.path(x), b.path(y)) << when;
        EXPECT_EQ(a.foldedName(x), b.foldedName(y)) << when;
        EXPECT_EQ(a.kind(x), b.kind(y)) << when;
        EXPECT_EQ(a.mtime(x), b.mtime(y)) << when;
        EXPECT_EQ(a.size(x), b.size(y)) << when;
    }
    const auto ids = [](const FileTable& table, const std::vector<std::uint32_t>& slots) {
        std::vector<std::int64_t> found;
        for (const std::uint32_t slot : slots)
            found.push_back(table.id(slot));
        return found;
    };
    for (const char* probe : {"report", "straße", "σοφοσ", "notes-1", "x", "\xF0\x90\x90\xA8"}) {
        const QString folded = FileTable::fold(QString::fromUtf8(probe));
        EXPECT_EQ(ids(a, a.namesMatching(folded, {folded})), ids(b, b.namesMatching(folded, {folded})))
            << when << ": " << probe;
    }
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

} // namespace

// The copy beside the index reads back as the table it was written from, for
// its own stamp only; a copy cut, lengthened or changed anywhere is not read.
TEST(FileTable, CopyBesideTheIndexReadsBackOnlyWholeAndForItsStamp)
{
    SearcherTestIndex index;
    const char* const names[] = {"Report.PDF", "Straße.txt", "ΣΟΦΟΣ σοφος.jpg", "\xF0\x90\x90\x80-notes-1.txt",
                                 "plain", "x"};
    std::vector<std::int64_t> ids;
    for (int i = 0; i < 40; ++i)
        ids.push_back(index.addFile(QStringLiteral("d%1/%2/").arg(i % 3).arg(i) + QString::fromUtf8(names[i % 6]),
                                    allFileKinds[std::size_t(i) % allFileKinds.size()], 1000.25 + i, i * 7));
    index.store->db().run("UPDATE files SET kind = 'strange' WHERE id = ?", {SQLValue(ids[4])});
    index.store->db().run("DELETE FROM files WHERE id = ?", {SQLValue(ids[5])});
    const auto table = FileTable::read(index.store->db());
    table->remove(ids[7]);  // a dead slot is left out of the copy
    const QString copy = FileTable::pathBeside(index.store->file());
    EXPECT_EQ(copy, index.store->file() + QStringLiteral(".files"));
    table->writeBeside(copy, QStringLiteral("1234"));

    const auto back = FileTable::readBeside(copy, QStringLiteral("1234"));
    ASSERT_TRUE(back);
    expectSameTable(*table, *back, "read back");
    EXPECT_EQ(back->slotOf(ids[7]), FileTable::noSlot);
    EXPECT_EQ(back->kind(back->slotOf(ids[4])), std::nullopt);
    EXPECT_FALSE(FileTable::readBeside(copy, QStringLiteral("1235")));
    EXPECT_FALSE(FileTable::readBeside(copy, QStringLiteral("123")));
    EXPECT_FALSE(FileTable::readBeside(index.path("nothing.files"), QStringLiteral("1234")));
    const FileTable::Stamped anyStamp = FileTable::readBesideAnyStamp(copy);
    ASSERT_TRUE(anyStamp.table);
    EXPECT_EQ(anyStamp.stamp, QStringLiteral("1234"));
    expectSameTable(*table, *anyStamp.table, "read back for any stamp");

    // Paths and names read from the copy are strings of their own: edits and
    // copies kept after the table is gone stay as they were.
    {
        auto edited = FileTable::readBeside(copy, QStringLiteral("1234"));
        const std::uint32_t slot = edited->slotOf(ids[0]);
        const QString kept = edited->path(slot), keptName = edited->foldedName(edited->slotOf(ids[1]));
        QString changed = edited->path(edited->slotOf(ids[2]));
        changed.append(QStringLiteral("-more"));
        EXPECT_EQ(edited->path(edited->slotOf(ids[2])), table->path(table->slotOf(ids[2])));
        EXPECT_EQ(std::char_traits<char16_t>::length(reinterpret_cast<const char16_t*>(kept.utf16())), kept.size());
        edited->setPath(slot, index.path("d0/Summary.txt"));
        edited->remove(ids[3]);
        table->setPath(table->slotOf(ids[0]), index.path("d0/Summary.txt"));
        table->remove(ids[3]);
        expectSameTable(*table, *edited, "after edits");
        edited.reset();
        EXPECT_EQ(kept, index.path("d0/0/Report.PDF"));
        EXPECT_EQ(keptName, QStringLiteral("straße.txt"));
    }

    // Every part of the file is covered: a bit changed in any byte, a cut,
    // one byte more, nothing at all.
    QFile file(copy);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray whole = file.readAll();
    file.close();
    const auto expectUnread = [&](const QByteArray& bytes, const std::string& what) {
        writeBytes(copy, bytes);
        EXPECT_FALSE(FileTable::readBeside(copy, QStringLiteral("1234"))) << what;
        EXPECT_FALSE(FileTable::readBesideAnyStamp(copy).table) << what;
    };
    for (const QByteArray& bytes : {whole.left(whole.size() - 8), whole.left(whole.size() - 1),
                                    whole + QByteArray(8, '\0'), QByteArray(), QByteArray(4096, '\0')})
        expectUnread(bytes, "at size " + std::to_string(bytes.size()));
    for (qsizetype at = 0; at < whole.size(); ++at) {
        QByteArray flipped = whole;
        flipped[at] = char(flipped[at] ^ (1 << (at % 8)));
        expectUnread(flipped, "flipped at " + std::to_string(at));
    }
    writeBytes(copy, whole);
    EXPECT_TRUE(FileTable::readBeside(copy, QStringLiteral("1234")));

    // An empty table has a copy too.
    FileTable().writeBeside(copy, QStringLiteral("7"));
    const auto empty = FileTable::readBeside(copy, QStringLiteral("7"));
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->slotCount(), 0u);
    EXPECT_TRUE(empty->namesMatching(QStringLiteral("a"), {}).empty());
}

// The copy's checksum misses no bit flipped and no word moved, over whole
// 1 KiB blocks, whole stripes and a last part stripe alike, and sums with
// vector instructions exactly as without them.
TEST(FileTable, CopyChecksumCatchesEveryFlipAndMove)
{
    const auto sum = [](const QByteArray& bytes) {
        return FileTable::besideChecksum(bytes.constData(), std::size_t(bytes.size()));
    };
    const auto portable = [](const QByteArray& bytes) {
        return FileTable::besideChecksumPortable(bytes.constData(), std::size_t(bytes.size()));
    };
    // Two blocks, five stripes and three words; distinct words but for a run
    // of zeros, as between a file's arrays.
    QByteArray bytes(2 * 1024 + 5 * 64 + 3 * 8, '\0');
    std::uint64_t state = 12345;
    for (qsizetype at = 0; at < bytes.size(); at += 8) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        if (at < 1500 || at >= 1600)
            qToLittleEndian<quint64>(state, bytes.data() + at);
    }
    const std::uint64_t whole = sum(bytes);
    // The sum is part of the copy's format: changing it needs a new format byte.
    EXPECT_EQ(whole, 0x5C516FB46D133FECull);
    EXPECT_EQ(portable(bytes), whole);

    for (qsizetype at = 0; at < bytes.size(); ++at)
        for (int bit = 0; bit < 8; ++bit) {
            QByteArray flipped = bytes;
            flipped[at] = char(flipped[at] ^ (1 << bit));
            const std::uint64_t changed = sum(flipped);
            EXPECT_NE(changed, whole) << "byte " << at << " bit " << bit;
            EXPECT_EQ(portable(flipped), changed) << "byte " << at << " bit " << bit;
        }

    struct Move {
        const char* what;
        qsizetype word, other;
    };
    const Move moves[] = {{"neighbour lanes", 0, 1},        {"one lane, two stripes", 2, 10},
                          {"two blocks, one place", 3, 131}, {"a block and the last stripes", 40, 290},
                          {"into the last part stripe", 100, 297}, {"within the last part stripe", 296, 298},
                          {"a zero and a word", 190, 260}};
    for (const Move& move : moves) {
        QByteArray moved = bytes;
        std::swap_ranges(moved.data() + move.word * 8, moved.data() + move.word * 8 + 8, moved.data() + move.other * 8);
        ASSERT_NE(moved, bytes) << move.what;
        EXPECT_NE(sum(moved), whole) << move.what;
        EXPECT_EQ(portable(moved), sum(moved)) << move.what;
    }

    // Every length, and zeros added at the end.
    for (qsizetype length = 0; length <= bytes.size(); length += 8) {
        const QByteArray part = bytes.left(length);
        EXPECT_EQ(portable(part), sum(part)) << "length " << length;
        EXPECT_NE(sum(part + QByteArray(8, '\0')), sum(part)) << "length " << length;
    }
}

// A short-lived searcher takes the copy while the index's files stamp is the
// copy's; every change to a row the maps hold moves the stamp on, and the maps
// are read from the index again (and the copy written anew).
TEST(FileTable, ShortLivedSearchersTakeTheCopyOnlyWhileTheFilesAreUnchanged)
{
    SearcherTestIndex index;
    const auto a = index.addFile("docs/Report.pdf", FileKind::pdf, 10, 300);
    const auto b = index.addFile("docs/notes.txt", FileKind::doc, 20, 40);
    // A row without segments, whose id may change.
    index.store->db().run("INSERT INTO files(id, path, kind, size, mtime, inode, device) VALUES(500, ?, 'doc', 1, 1, 1, 1)",
                          {SQLValue(index.path("bare.txt"))});
    const QString copy = FileTable::pathBeside(index.store->file());
    const auto loaded = [&] { return std::make_unique<Searcher>(index.store, Searcher::ShortLived{}); };
    const auto expectCurrent = [&](const Searcher& searcher, const char* when) {
        expectSameTable(*FileTable::read(index.store->db()), searcher.fileMaps(), when);
    };

    EXPECT_FALSE(QFile::exists(copy));
    EXPECT_FALSE(loaded()->fileMapsFromCopy());
    ASSERT_TRUE(QFile::exists(copy));
    const auto fromCopy = loaded();
    EXPECT_TRUE(fromCopy->fileMapsFromCopy());
    expectCurrent(*fromCopy, "from the copy");
    // A searcher that keeps its maps reads the index, never the copy.
    EXPECT_FALSE(Searcher(index.store, false).fileMapsFromCopy());

    const struct {
        const char* what;
        std::function<void()> change;
        bool movesStamp;
    } changes[] = {
        {"a file added", [&] { index.addFile("pics/cat.jpg", FileKind::image, 30); }, true},
        {"a path changed", [&] { index.store->db().run("UPDATE files SET path = path || '.old' WHERE id = ?", {SQLValue(a)}); }, true},
        {"a kind changed", [&] { index.store->db().run("UPDATE files SET kind = 'code' WHERE id = ?", {SQLValue(b)}); }, true},
        {"a size changed", [&] { index.store->db().run("UPDATE files SET size = 41 WHERE id = ?", {SQLValue(b)}); }, true},
        {"a time changed", [&] { index.store->db().run("UPDATE files SET mtime = 21.5 WHERE id = ?", {SQLValue(b)}); }, true},
        {"an id changed", [&] { index.store->db().run("UPDATE files SET id = 900 WHERE id = 500"); }, true},
        {"a file removed", [&] { index.store->db().run("DELETE FROM files WHERE id = ?", {SQLValue(a)}); }, true},
        {"a state changed", [&] { index.store->db().run("UPDATE files SET state = 'partial'"); }, false},
    };
    for (const auto& c : changes) {
        const auto stamp = index.store->meta(IndexSchema::filesStampKey);
        c.change();
        EXPECT_EQ(index.store->meta(IndexSchema::filesStampKey) != stamp, c.movesStamp) << c.what;
        const auto after = loaded();
        EXPECT_EQ(after->fileMapsFromCopy(), !c.movesStamp) << c.what;
        expectCurrent(*after, c.what);
        const auto again = loaded();
        EXPECT_TRUE(again->fileMapsFromCopy()) << c.what;
        expectCurrent(*again, c.what);
    }

    // A copy read ahead, before the index's stamp is read, is taken only
    // while it was written for that very stamp.
    const auto loadedAhead = [&](FileTable::Stamped ahead) {
        std::promise<FileTable::Stamped> read;
        read.set_value(std::move(ahead));
        return std::make_unique<Searcher>(index.store, Searcher::ShortLived{}, read.get_future());
    };
    {
        FileTable::Stamped ahead = FileTable::readBesideAnyStamp(copy);
        ASSERT_TRUE(ahead.table);
        EXPECT_EQ(ahead.stamp, index.store->meta(IndexSchema::filesStampKey));
        const auto current = loadedAhead(FileTable::readBesideAnyStamp(copy));
        EXPECT_TRUE(current->fileMapsFromCopy());
        expectCurrent(*current, "read ahead");
        index.addFile("pics/dog.jpg", FileKind::image, 31);
        const auto stale = loadedAhead(std::move(ahead));
        EXPECT_FALSE(stale->fileMapsFromCopy());
        expectCurrent(*stale, "read ahead before a change");
        EXPECT_TRUE(loaded()->fileMapsFromCopy());  // made anew by the searcher that read the index
        const auto none = loadedAhead(FileTable::readBesideAnyStamp(index.path("nothing.files")));
        EXPECT_FALSE(none->fileMapsFromCopy());
        expectCurrent(*none, "nothing read ahead");
    }

    // A damaged copy is read around and made anew.
    writeBytes(copy, QByteArray(64, 'z'));
    EXPECT_FALSE(FileTable::readBesideAnyStamp(copy).table);
    const auto aroundDamage = loaded();
    EXPECT_FALSE(aroundDamage->fileMapsFromCopy());
    expectCurrent(*aroundDamage, "around a damaged copy");
    EXPECT_TRUE(loaded()->fileMapsFromCopy());

    // An index without the stamp (written by an older build) is read every time.
    index.store->db().run("DELETE FROM meta WHERE key = ?", {SQLValue(IndexSchema::filesStampKey)});
    EXPECT_FALSE(loaded()->fileMapsFromCopy());
    EXPECT_FALSE(loaded()->fileMapsFromCopy());
}

// While a writer keeps changing files at both ends of a table read in parts,
// no copy is ever left that mixes two moments: each one taken holds both
// files of the writer's last transaction at the same step.
TEST(FileTable, CopyMadeUnderAConcurrentWriterHoldsOneMoment)
{
    SearcherTestIndex index;
    const int rows = int(FileTable::rowsPerPart * 2 + 50);
    index.store->db().transaction([&] {
        for (int i = 0; i < rows; ++i)
            index.store->db().run(QStringLiteral("INSERT INTO files(id, path, kind, size, mtime, inode, device) "
                                                 "VALUES(?, ?, 'doc', 1, 1, ?, 1)"),
                                  {SQLValue(std::int64_t(i + 1)), SQLValue(index.path(QStringLiteral("f%1").arg(i))),
                                   SQLValue(std::int64_t(i))});
    });
    const std::int64_t first = 1, last = rows;
    const auto stepOf = [](const QString& path) { return path.section(u'-', -1).toInt(); };
    const auto setStep = [&](Database& db, int step) {
        db.transaction([&] {
            for (const std::int64_t id : {first, last})
                db.run(QStringLiteral("UPDATE files SET path = ? WHERE id = ?"),
                       {SQLValue(index.path(QStringLiteral("pair%1-%2").arg(id).arg(step))), SQLValue(id)});
        });
    };
    setStep(index.store->db(), 0);

    std::atomic<bool> stop{false};
    std::atomic<int> steps{0};
    std::thread writer([&] {
        const auto db = Database::open(index.store->file(), Database::Access::readWrite);
        // Steps in quick runs with pauses between them that grow, so that
        // some reads fall between two steps and others across them.
        for (int step = 1; !stop; ++step) {
            setStep(*db, step);
            steps = step;
            if (step % 4 == 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(std::min(step, 250) * 4));
        }
    });
    int fromCopy = 0, reads = 0;
    // Reads go on until the writer has moved on many times and a copy was
    // taken at least a few times (the copy is made in a pause between steps).
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline && (reads < 20 || steps < 40 || fromCopy < 3)) {
        const auto searcher = std::make_unique<Searcher>(index.store, Searcher::ShortLived{});
        ++reads;
        if (!searcher->fileMapsFromCopy())
            continue;
        ++fromCopy;
        const FileTable& files = searcher->fileMaps();
        EXPECT_EQ(stepOf(files.path(files.slotOf(first))), stepOf(files.path(files.slotOf(last))));
        EXPECT_EQ(files.slotCount(), std::uint32_t(rows));
    }
    stop = true;
    writer.join();
    EXPECT_GE(steps, 40);
    // With the writer gone, the copy left (or made now) is the index's table.
    auto quiet = std::make_unique<Searcher>(index.store, Searcher::ShortLived{});
    if (!quiet->fileMapsFromCopy())
        quiet = std::make_unique<Searcher>(index.store, Searcher::ShortLived{});
    EXPECT_TRUE(quiet->fileMapsFromCopy());
    expectSameTable(*FileTable::read(index.store->db()), quiet->fileMaps(), "after the writer");
    RecordProperty("reads", reads);
    RecordProperty("from_copy", fromCopy);
}

// A copy of an earlier format, or one whose checksum was made to agree over
// offsets that point outside it, is never a crash: the earlier format is read
// around and made anew by the next searcher, the sealed damage reads as
// empty rows (never past the copy's end).
TEST(FileTable, CopiesOfAnotherFormatOrSealedDamageAreSafe)
{
    SearcherTestIndex index;
    for (int i = 0; i < 30; ++i)
        index.addFile(QStringLiteral("d/Note %1.txt").arg(i), FileKind::doc, 10 + i, i);
    const QString copy = FileTable::pathBeside(index.store->file());
    const auto loaded = [&] { return std::make_unique<Searcher>(index.store, Searcher::ShortLived{}); };
    EXPECT_FALSE(loaded()->fileMapsFromCopy());
    QFile file(copy);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray whole = file.readAll();
    file.close();
    const auto seal = [](QByteArray bytes) {
        qToLittleEndian<quint64>(FileTable::besideChecksum(bytes.constData() + 32, std::size_t(bytes.size()) - 32),
                                 bytes.data() + 24);
        return bytes;
    };

    QByteArray earlier = whole;
    earlier[7] = '\2';
    writeBytes(copy, seal(earlier));
    EXPECT_FALSE(loaded()->fileMapsFromCopy());
    const auto remade = loaded();
    EXPECT_TRUE(remade->fileMapsFromCopy());
    expectSameTable(*FileTable::read(index.store->db()), remade->fileMaps(), "after the earlier format");

    const std::string stamp = index.store->meta(IndexSchema::filesStampKey).value_or(QString()).toStdString();
    const std::size_t rows = 30, pathAt = 104 + rows * 24, nameAt = pathAt + (rows + 1) * 8;
    QByteArray damaged = whole;
    for (std::size_t r = 3; r < 9; ++r) {
        qToLittleEndian<quint64>(quint64(1) << 40, damaged.data() + pathAt + r * 8);
        qToLittleEndian<quint64>(quint64(0) - 2, damaged.data() + nameAt + r * 8);
    }
    writeBytes(copy, seal(damaged));
    const auto table = FileTable::readBeside(copy, QString::fromStdString(stamp));
    ASSERT_TRUE(table);
    ASSERT_EQ(table->slotCount(), rows);
    for (std::uint32_t slot = 0; slot < rows; ++slot) {
        EXPECT_LE(table->pathView(slot).size(), 100);
        EXPECT_LE(table->foldedNameView(slot).size(), 100);
    }
    EXPECT_EQ(table->path(0), index.path("d/Note 0.txt"));
    const auto found = table->namesMatching(QStringLiteral("note"), {QStringLiteral("note")});
    EXPECT_LE(found.size(), rows);
}
