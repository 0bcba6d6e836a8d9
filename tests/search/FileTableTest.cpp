#include "SearcherTestIndex.h"

#include "index/Statement.h"
#include "search/FileTable.h"

#include <gtest/gtest.h>

#include <algorithm>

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
    EXPECT_EQ(table->pathOf(b), nullptr);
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
