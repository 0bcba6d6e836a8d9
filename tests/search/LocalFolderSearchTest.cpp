/*
 * Runs the folder search on real temporary trees and checks which names come back. Each test
 * writes a few files, searches through the run helper and compares the sorted names, so the order
 * of hits plays no part. Besides matching, the tests cover what is held back, how links and
 * folders are reported, and how a search tells that it stopped early. Cancellation is tested by
 * calling the search directly, because the helper passes no stop token.
 */
#include "search/LocalFolderSearch.h"

#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

using LocalFolderSearch::Output;

// The two counts come before the exclusion lists here but after them in search(), so take care
// when adding an argument. The 30-second limit is fixed, which leaves the counts as the limits
// under test.
Output run(const QString& folder, const QString& query, const QueryFilters& filters = {}, int visited = 5000,
           int matches = 120, const QStringList& excluded = {}, const QSet<QString>& extensions = {}) {
    return LocalFolderSearch::search(folder, query, filters, excluded, extensions, visited, matches, 30.0);
}

QStringList foundNames(const Output& output) {
    QStringList result;
    for (const SearchHit& hit : output.hits) result << hit.path.section('/', -1);
    // This sort is by character code, so expected lists must put capitals before small letters.
    result.sort();
    return result;
}

TEST(LocalFolderSearch, tokens) {
    EXPECT_EQ(LocalFolderSearch::queryTokens("2023-report_final.pdf"), QStringList({"2023", "report", "final", "pdf"}));
    // Case and repeats survive splitting: b and B are both kept.
    EXPECT_EQ(LocalFolderSearch::queryTokens(" a/b  B "), QStringList({"a", "b", "B"}));
}

TEST(LocalFolderSearch, namesTokensAndDiacritics) {
    TempFolder folder;
    folder.write("Report 2023.pdf", "x");
    folder.write(QString::fromUtf8("Caf\u00e9 menu.txt"), "x");
    folder.write("notes/inner report 2023.txt", "x");
    // Tokens match in whatever order they stand in the name: 2023-report finds Report 2023.pdf,
    // and also a file one folder down.
    EXPECT_EQ(foundNames(run(folder.path(), "2023-report")), QStringList({"Report 2023.pdf", "inner report 2023.txt"}));
    // One missing token is enough to reject a name, since 2024 occurs in none of them.
    EXPECT_TRUE(run(folder.path(), "report 2024").hits.isEmpty());
    EXPECT_EQ(foundNames(run(folder.path(), "cafe")), QStringList({QString::fromUtf8("Caf\u00e9 menu.txt")}));
    // A blank query is an empty answer, not a search cut short, so wasLimited stays false.
    const Output blank = run(folder.path(), "   ");
    EXPECT_TRUE(blank.hits.isEmpty());
    EXPECT_FALSE(blank.wasLimited);
    QueryFilters color;
    // Two names match the word, yet a colour filter leaves no hits.
    color.color = DominantColorName::blue;
    EXPECT_TRUE(run(folder.path(), "report", color).hits.isEmpty());
}

TEST(LocalFolderSearch, secretsAndExcludedTypesNeverReturned) {
    TempFolder folder;
    folder.write("id_rsa.pub", "x");
    folder.write("server.pem", "x");
    folder.write("env/.env.local", "x");
    folder.write("server notes.txt", "x");
    folder.write("server.psd", "x");
    // Four names hold the word or sit beside it, but the key file is withheld without being asked
    // for and the .psd through the extension set, which is written without dots.
    EXPECT_EQ(foundNames(run(folder.path(), "server", {}, 5000, 120, {}, {"psd"})), QStringList({"server notes.txt"}));
    EXPECT_TRUE(run(folder.path(), "id_rsa").hits.isEmpty());
}

TEST(LocalFolderSearch, foldersApplicationsAndLinks) {
    TempFolder folder;
    folder.write("Projects Plan/inside projects.txt", "x");
    folder.write("projects.desktop", "[Desktop Entry]\nType=Application\nName=Projects\nExec=true\n");
    folder.write("elsewhere/target projects/deep projects.txt", "x");
    // The link's name matches the query as well as its target's name, so both can be told apart in
    // the result.
    ASSERT_EQ(symlink(QFile::encodeName(folder.file("elsewhere/target projects")).constData(),
                      QFile::encodeName(folder.file("linked projects")).constData()),
              0);
    const Output output = run(folder.path(), "projects");
    EXPECT_EQ(foundNames(output), QStringList({"Projects Plan", "deep projects.txt", "inside projects.txt",
                                          "linked projects", "projects.desktop", "target projects"}));
    for (const SearchHit& hit : output.hits) {
        const QString name = hit.path.section('/', -1);
        if (name == "projects.desktop") {
            EXPECT_EQ(hit.info.value("isApp"), "true");
        }
        // A link to a folder is reported as a folder, just like a real one.
        if (name == "Projects Plan" || name == "linked projects") {
            EXPECT_EQ(hit.info.value("isFolder"), "true");
        }
        EXPECT_EQ(hit.score, 1.0);
        EXPECT_EQ(hit.keywordRank, 1);
    }
    // The link is a hit but its target is reached only through its real place.
    EXPECT_EQ(std::count_if(output.hits.begin(), output.hits.end(),
                            [](const SearchHit& h) { return h.path.contains("linked projects/"); }),
              0);
    QueryFilters sized;
    // Even a minimum of zero drops the three folder hits, the linked one included; the files and
    // the application entry stay.
    sized.minSize = 0;
    EXPECT_EQ(foundNames(run(folder.path(), "projects", sized)),
              QStringList({"deep projects.txt", "inside projects.txt", "projects.desktop"}));
}

TEST(LocalFolderSearch, excludedAndSkippedFolders) {
    TempFolder folder;
    folder.write("keep/match.txt", "x");
    folder.write("private/match.txt", "x");
    folder.write("node_modules/match.txt", "x");
    folder.write(".hidden/match.txt", "x");
    // Of four matching files, one is left: private is excluded by the caller, while node_modules
    // and the hidden folder are skipped without being named.
    EXPECT_EQ(run(folder.path(), "match", {}, 5000, 120, {folder.file("private")}).hits.size(), 1);
    // Starting the search inside an excluded folder does not get round the exclusion.
    EXPECT_TRUE(run(folder.file("private"), "match", {}, 5000, 120, {folder.file("private")}).hits.isEmpty());
}

TEST(LocalFolderSearch, truncatedWalkIsLimitedEvenWithHits) {
    TempFolder folder;
    // The number is padded to two digits, giving file 00 to file 79, and every name matches.
    for (int i = 0; i < 80; ++i) folder.write(QString("file %1 match.txt").arg(i, 2, 10, QChar('0')), "x");
    // With 50 visits allowed and only matching files in the folder, each visit gives a hit, so 50
    // of 80 come back.
    const Output small = run(folder.path(), "match", {}, 50);
    EXPECT_EQ(small.hits.size(), 50);
    EXPECT_TRUE(small.wasLimited);
    // A large budget cut short by the hit limit: hits and still limited.
    const Output capped = run(folder.path(), "match", {}, 5000, 10);
    EXPECT_EQ(capped.hits.size(), 10);
    EXPECT_TRUE(capped.wasLimited);
    // The defaults of 5000 visits and 120 matches both exceed 80, so this walk reaches its end.
    const Output whole = run(folder.path(), "match");
    EXPECT_EQ(whole.hits.size(), 80);
    EXPECT_FALSE(whole.wasLimited);
}

TEST(LocalFolderSearch, cancellation) {
    TempFolder folder;
    folder.write("a match.txt", "x");
    std::stop_source source;
    // The stop is requested before the search starts, so the outcome does not depend on timing.
    source.request_stop();
    EXPECT_THROW(LocalFolderSearch::search(folder.path(), "match", {}, {}, {}, 5000, 120, 1.0, source.get_token()),
                 SearchCancelled);
}

} // namespace
