// The "-debugChoices" commands on a folder chooser made over a small folder
// tree: how a command list is cut, what each verb does to the chooser, the
// lines it gives, and the one-line description.
#include "debug/FolderChoicesCommands.h"

#include "index/FolderSelection.h"
#include "folders/FolderChoices.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using FolderChoicesCommands::Command;

namespace {

struct ParseCase {
    QString text;
    std::vector<Command> commands;
};

TEST(FolderChoicesCommands, CommandListsAreCutAtSemicolonsAndTheVerbsColon) {
    const std::vector<ParseCase> cases{
        {"", {}},
        {";;", {}},
        {"open:Documents", {{"open:Documents", "open", "Documents"}}},
        {"open:a;click:b", {{"open:a", "open", "a"}, {"click:b", "click", "b"}}},
        // Colons before the verb are passed over; later ones belong to the argument.
        {"::click:a:b", {{"::click:a:b", "click", "a:b"}}},
        {"open::a", {{"open::a", "open", ":a"}}},
        // No colon, nothing after it, or no verb at all: left out.
        {"open;open:;:;::x;x:y", {{"x:y", "x", "y"}}},
        // Nothing is trimmed.
        {" open: a", {{" open: a", " open", " a"}}},
    };
    for (const ParseCase& c : cases) EXPECT_EQ(FolderChoicesCommands::parse(c.text), c.commands) << c.text.toStdString();
}

// Rows Documents, Pictures and Archive/Documents (a longer path with the
// same ending, further down) under a scratch folder; Documents chosen.
// Estimates are asked for but answered only where a test says so.
class FolderChoicesCommandsOnChooser : public ::testing::Test {
protected:
    void SetUp() override {
        base = FolderSelection::canonicalURL(dir.path());
        for (const char* folder : {"Documents/Receipts", "Pictures", "Archive/Documents", "Other"})
            QDir().mkpath(base + QLatin1Char('/') + QLatin1String(folder));
        rows = {at("Documents"), at("Pictures"), at("Archive/Documents")};
        choices = std::make_unique<FolderChoices>(rows, FolderSelection({at("Documents")}, {}), QStringList(), false, runner());
    }
    QString at(const QString& relative) const { return base + QLatin1Char('/') + relative; }
    FolderChoices::EstimateRunner runner() {
        return [this](const QStringList&, const QStringList&, const QStringList&, bool,
                      std::function<void(const EstimateFigures&)> update) -> std::shared_ptr<void> {
            updates.push_back(update);
            return std::make_shared<int>(0);
        };
    }
    QString quoted(const QStringList& paths) const {
        QStringList items;
        for (const QString& path : paths) items << QLatin1Char('"') + path + QLatin1Char('"');
        return QLatin1Char('[') + items.join(QStringLiteral(", ")) + QLatin1Char(']');
    }

    QTemporaryDir dir;
    QString base;
    QStringList rows;
    std::vector<std::function<void(const EstimateFigures&)>> updates;
    std::unique_ptr<FolderChoices> choices;
};

TEST_F(FolderChoicesCommandsOnChooser, EachVerbActsOnTheChooserAndLogsTheResult) {
    struct Case {
        QString commands;
        QStringList roots, skipped;
        QStringList extraLines;  // lines before the "choices: <command> → …" line
    };
    const QString docs = at("Documents"), pictures = at("Pictures"), archive = at("Archive/Documents");
    const std::vector<Case> cases{
        {"click:Pictures", {docs, pictures}, {}, {}},
        // The first row in order wins over a longer path with the same ending.
        {"click:Documents", {}, {}, {}},
        {"click:Archive/Documents", {docs, archive}, {}, {}},
        // Not a row: the part before the last "/" names the row, the click its subfolder.
        {"click:Documents/Receipts", {docs}, {at("Documents/Receipts")}, {}},
        {"click:Documents/Receipts;click:Documents/Receipts", {docs}, {}, {}},
        {"click:Nowhere/Receipts", {docs}, {}, {"choices: no folder Nowhere/Receipts"}},
        {"open:Nowhere", {docs}, {}, {"choices: no folder Nowhere"}},
        {"Open:Documents", {docs}, {}, {"choices: don't know \"Open\""}},
        {"add:" + at("Other"), {docs, at("Other")}, {}, {}},
        // Typed paths are put in canonical form first.
        {"add:" + base + "/Pictures/../Other/", {docs, at("Other")}, {}, {}},
        {"skip:" + at("Documents/Receipts"), {docs}, {at("Documents/Receipts")}, {}},
        {"skip:" + at("Documents/Receipts") + ";unskip:" + at("Documents/Receipts"), {docs}, {}, {}},
    };
    for (const Case& c : cases) {
        SetUp();
        const QStringList lines = FolderChoicesCommands::act(c.commands, *choices);
        const std::string label = c.commands.toStdString();
        EXPECT_EQ(choices->roots(), c.roots) << label;
        EXPECT_EQ(choices->skipped(), c.skipped) << label;
        const auto commands = FolderChoicesCommands::parse(c.commands);
        ASSERT_EQ(lines.size(), qsizetype(commands.size() + c.extraLines.size())) << label << "\n" << lines.join('\n').toStdString();
        for (qsizetype i = 0; i < c.extraLines.size(); ++i) EXPECT_EQ(lines[i], c.extraLines[i]) << label;
        EXPECT_EQ(lines.last(), "choices: " + commands.back().text + " \u2192 " + FolderChoicesCommands::describe(*choices)) << label;
    }
}

TEST_F(FolderChoicesCommandsOnChooser, OpenDisclosesARowAndKeepsItDisclosed) {
    FolderChoicesCommands::act("open:Pictures;open:Pictures", *choices);
    EXPECT_TRUE(choices->expanded().contains(at("Pictures")));
    FolderChoicesCommands::act("types:pdf, MP4", *choices);
    EXPECT_EQ(choices->types(), QStringList({"mp4", "pdf"}));
}

TEST_F(FolderChoicesCommandsOnChooser, DescriptionListsFoldersRowsMarksFiguresAndTheNote) {
    const QString start = "folders " + quoted({at("Documents")}) + " \u00B7 skipping [] \u00B7 rows [";
    EXPECT_EQ(FolderChoicesCommands::describe(*choices), start + "Documents on, Pictures off, Documents off] \u00B7 first pass \u2248 0 s");

    choices->startEstimates();
    ASSERT_FALSE(updates.empty());
    EstimateFigures documents;
    documents.folder = at("Documents");
    documents.seconds = 125;
    updates.back()(documents);
    // A skipped subfolder makes its row mixed; only the row with an answer
    // has seconds; adding a folder searched already leaves a note.
    FolderChoicesCommands::act("click:Documents/Receipts;add:" + at("Documents/Work/2024"), *choices);
    EXPECT_EQ(FolderChoicesCommands::describe(*choices),
              "folders " + quoted({at("Documents")}) + " \u00B7 skipping " + quoted({at("Documents/Receipts")})
                  + " \u00B7 rows [Documents mixed 125.0 s, Pictures off, Documents off] \u00B7 first pass \u2248 2 min"
                  + " \u00B7 note: \u201C2024\u201D is searched already, as part of \u201CDocuments\u201D.");

    FolderChoices empty({}, FolderSelection(), {}, false, runner());
    EXPECT_EQ(FolderChoicesCommands::describe(empty), "folders [] \u00B7 skipping [] \u00B7 rows [] \u00B7 first pass \u2248 0 s");
}

} // namespace
