#include "extract/CodeExtractor.h"
#include "extract/ExtractError.h"
#include "index/NameSets.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>
#include <unistd.h>

using CodeExtractor::Piece;

namespace {

QString lineOf(int length, QChar fill = 'x') { return QString(length, fill); }

// The refusal message, or "" when the check passes.
QString refusal(const QString& text, bool source) {
    try {
        CodeExtractor::check(text, source);
        return {};
    } catch (const ExtractError& error) {
        return error.description();
    }
}

QString readRefusal(const QString& path) {
    try {
        CodeExtractor::read(path, IndexOptions{});
        return {};
    } catch (const ExtractError& error) {
        return error.description();
    }
}

bool runGit(const QString& folder, const QStringList& arguments) {
    QProcess git;
    git.setWorkingDirectory(folder);
    git.setProgram("git");
    git.setArguments(QStringList{"-c", "core.fsmonitor=false", "-c", "core.hooksPath=/dev/null"} + arguments);
    git.start();
    if (!git.waitForFinished(30000)) {
        git.kill();
        git.waitForFinished();
        return false;
    }
    return git.exitStatus() == QProcess::NormalExit && git.exitCode() == 0;
}

QByteArray notebook(const std::vector<std::string>& cells) {
    nlohmann::json document = {{"nbformat", 4}, {"cells", nlohmann::json::array()}};
    for (const std::string& cell : cells)
        document["cells"].push_back({{"cell_type", "code"}, {"source", nlohmann::json::array({cell})}, {"outputs", {}}});
    return QByteArray::fromStdString(document.dump());
}

} // namespace

TEST(CodeLanguage, NamesByExtensionAndName) {
    // The table holds the crawl's source extensions plus the notebook and nine
    // prose and data extensions, 98 in all.
    EXPECT_EQ(Rules::sourceExtensions().size() + 10, 98);
    for (const char* prose : {"md", "markdown", "rst", "adoc", "org", "txt", "yaml", "yml", "toml", "ipynb"})
        EXPECT_FALSE(Rules::sourceExtensions().contains(QString::fromUtf8(prose))) << prose;
    struct Case { const char* path; const char* language; };
    const Case cases[] = {
        {"/a/x.HPP", "C++ header"}, {"/a/Makefile", "Makefile"}, {"/a/build.mk", "Makefile"}, {"/a/README", "Text"},
        {"/a/a.json", "JSON"}, {"/a/Dockerfile.dev", "Dockerfile.dev"}, {"/a/a.xyz", "XYZ"}, {"/a/n.ipynb", "Notebook"},
        {"/a/.bashrc", "Text"}, {"/a/x.S", "Assembly"}, {"/a/Q.cs", "C#"}, {"/a/notes.txt", "Text"},
    };
    for (const Case& c : cases) EXPECT_EQ(CodeExtractor::language(c.path), QString::fromUtf8(c.language)) << c.path;
}

TEST(CodeLineCount, FeedsAndTails) {
    EXPECT_EQ(CodeExtractor::lineCount(""), 0);
    EXPECT_EQ(CodeExtractor::lineCount("a"), 1);
    EXPECT_EQ(CodeExtractor::lineCount("a\n"), 1);
    EXPECT_EQ(CodeExtractor::lineCount("a\r\nb"), 2);
    EXPECT_EQ(CodeExtractor::lineCount("\n\n"), 2);
}

TEST(CodeCheck, RefusalsInOrder) {
    EXPECT_EQ(refusal("-----BEGIN OPENSSH PRIVATE KEY-----\nabc", false), "holds a private key");
    EXPECT_EQ(refusal("x\n-----END ENCRYPTED PRIVATE KEY-----", true), "holds a private key");
    EXPECT_EQ(refusal("-----BEGIN PUBLIC KEY-----\n-----BEGIN CERTIFICATE-----", true), "");
    EXPECT_EQ(refusal("-----begin rsa private key-----", true), "");
    EXPECT_EQ(refusal("// DO NOT EDIT", false), "");  // only source files
    EXPECT_EQ(refusal("# @generated\n// DO NOT EDIT", true), QString::fromUtf8("made by a program (\u201CDO NOT EDIT\u201D)"));
    EXPECT_EQ(refusal(lineOf(1200) + "DO NOT EDIT", true), "");
    EXPECT_EQ(refusal(lineOf(990) + "DO NOT EDIT", true), "");  // runs past character 1000
    EXPECT_EQ(refusal(lineOf(980) + "@generated", true), QString::fromUtf8("made by a program (\u201C@generated\u201D)"));

    // 40 lines of 12,400 characters with one line of 3500: minified.
    QStringList lines;
    lines << "a" << "b" << lineOf(3500);
    while (lines.size() < 40) lines << "z";
    const auto fill = [&](int total) {
        QStringList copy = lines;
        int length = int(copy.join('\n').size());
        for (int i = 3; i < 40 && length < total; ++i) {
            const int add = std::min(total - length, 2000);
            copy[i] += lineOf(add, 'y');
            length += add;
        }
        return copy.join('\n');
    };
    EXPECT_EQ(fill(12400).size(), 12400);
    EXPECT_EQ(refusal(fill(12400), true), "minified (310 characters a line)");
    EXPECT_EQ(refusal(fill(12000), true), "");
    EXPECT_EQ(refusal(fill(12400), false), "");
    QStringList wide(40, lineOf(2999));
    EXPECT_EQ(refusal(wide.join('\n'), true), "");
    EXPECT_EQ(refusal(lineOf(3001), true), "minified (3001 characters a line)");
}

TEST(CodeLines, SmallTextsAndLineEnds) {
    EXPECT_TRUE(CodeExtractor::lines("", 1800).empty());
    EXPECT_TRUE(CodeExtractor::lines("\n  \n\t\n", 1800).empty());
    EXPECT_EQ(CodeExtractor::lines("a\nb\nc", 1800), (std::vector<Piece>{{"a\nb\nc", 1, 3}}));
    EXPECT_EQ(CodeExtractor::lines("a\nb\n", 1800), (std::vector<Piece>{{"a\nb", 1, 2}}));
    EXPECT_EQ(CodeExtractor::lines("\n\na\n\n", 1800), (std::vector<Piece>{{"a", 3, 3}}));
    // CR LF cuts at the same places as LF, without the carriage returns.
    QStringList many;
    for (int i = 0; i < 200; ++i) many << QStringLiteral("    value_%1 = compute(%1)").arg(i);
    const auto lf = CodeExtractor::lines(many.join("\n"), 1800);
    const auto crlf = CodeExtractor::lines(many.join("\r\n"), 1800);
    EXPECT_EQ(lf, crlf);
    EXPECT_GT(lf.size(), 2u);
}

TEST(CodeLines, LongLinesSoftAndHardEnds) {
    const QString text = lineOf(5000) + "\nshort one\nshort two";
    const auto pieces = CodeExtractor::lines(text, 1800);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0], (Piece{lineOf(4000), 1, 1}));
    EXPECT_EQ(pieces[1].first, 2);

    // Indented lines only, no blank line: the next stretch repeats two lines.
    QStringList indented;
    for (int i = 0; i < 100; ++i) indented << QStringLiteral("    line %1 ").arg(i, 3, 10, QChar('0')) + lineOf(40);
    const auto soft = CodeExtractor::lines(indented.join('\n'), 1800);
    ASSERT_GE(soft.size(), 2u);
    EXPECT_EQ(soft[1].first, soft[0].last - 1);

    // A blank line then a column-0 header after the 40 % floor wins over a
    // later blank line followed by an indented line.
    QStringList blocks;
    for (int i = 0; i < 20; ++i) blocks << "    " + lineOf(45);  // 50 characters each with the line break
    blocks << "" << "def f():";                                    // lines 21, 22
    for (int i = 0; i < 8; ++i) blocks << "    " + lineOf(45);
    blocks << "" << "    indented after blank";                    // lines 31, 32
    for (int i = 0; i < 20; ++i) blocks << "    " + lineOf(45);
    const auto cut = CodeExtractor::lines(blocks.join('\n'), 1800);
    ASSERT_GE(cut.size(), 2u);
    EXPECT_EQ(cut[0].last, 20);  // trailing blank line dropped
    EXPECT_EQ(cut[1].first, 22);
}

TEST(CodeLines, ClosersNeverOpenBlocks) {
    QStringList text;
    for (int i = 0; i < 30; ++i) text << "    " + lineOf(45);
    text << "" << "end";
    for (int i = 0; i < 30; ++i) text << "    " + lineOf(45);
    const auto pieces = CodeExtractor::lines(text.join('\n'), 1800);
    ASSERT_GE(pieces.size(), 2u);
    // The blank line above "end" still allows a cut before it.
    EXPECT_EQ(pieces[1].first, 32);
    EXPECT_TRUE(pieces[1].text.startsWith("end"));
}

TEST(CodeCells, GroupsAndLongCells) {
    EXPECT_EQ(CodeExtractor::cells({"a = 1", "  \n", "b = 2"}, 1800), (std::vector<Piece>{{"a = 1\n\nb = 2", 1, 3}}));
    EXPECT_EQ(CodeExtractor::cells({"a = 1", "b = 2", ""}, 1800), (std::vector<Piece>{{"a = 1\n\nb = 2", 1, 2}}));
    EXPECT_TRUE(CodeExtractor::cells({}, 1800).empty());

    QStringList longCell;
    for (int i = 0; i < 60; ++i) longCell << QStringLiteral("x_%1 = %1 * 2").arg(i) + lineOf(30);
    const auto pieces = CodeExtractor::cells({"first()", longCell.join('\n'), "last()"}, 1800);
    ASSERT_GE(pieces.size(), 4u);
    EXPECT_EQ(pieces.front(), (Piece{"first()", 1, 1}));
    for (std::size_t i = 1; i + 1 < pieces.size(); ++i) {
        EXPECT_EQ(pieces[i].first, 2);
        EXPECT_EQ(pieces[i].last, 2);
    }
    EXPECT_EQ(pieces.back(), (Piece{"last()", 3, 3}));
    // A group closes when the next cell would push it past the size.
    const auto split = CodeExtractor::cells({lineOf(1000), lineOf(900), lineOf(10)}, 1800);
    ASSERT_EQ(split.size(), 2u);
    EXPECT_EQ(split[0].last, 1);
    EXPECT_EQ(split[1].first, 2);
    EXPECT_EQ(split[1].last, 3);
}

TEST(CodeNotebook, CellsAndLayouts) {
    EXPECT_EQ(CodeExtractor::notebookCells(notebook({"a = 1\n", "b"})), (QStringList{"a = 1\n", "b"}));
    const QByteArray old = R"({"worksheets":[{"cells":[{"input":["x = 1\n","y = 2"]},{"source":"s"},{"source":5},{}]}]})";
    EXPECT_EQ(CodeExtractor::notebookCells(old), (QStringList{"x = 1\ny = 2", "s", "", ""}));
    EXPECT_TRUE(CodeExtractor::notebookCells(R"({"metadata":{}})").isEmpty());
    EXPECT_TRUE(CodeExtractor::notebookCells(R"({"cells":[1,2]})").isEmpty());
    EXPECT_EQ(CodeExtractor::notebookCells(R"({"cells":[{"source":["a",1]}]})"), QStringList{""});
    for (const QByteArray bad : {QByteArray("[1,2]"), QByteArray("not json"), QByteArray(""), QByteArray("{\"cells\":")}) {
        try {
            CodeExtractor::notebookCells(bad);
            ADD_FAILURE() << bad.toStdString();
        } catch (const ExtractError& error) {
            EXPECT_EQ(error.errorCase(), ExtractError::Case::unreadable);
            EXPECT_EQ(error.detail(), "not a notebook");
        }
    }
}

TEST(CodeSummary, DefinitionThenCodeThenFirst) {
    EXPECT_EQ(CodeExtractor::summary("// header\nimport os\n\nclass Foo:\n    pass"), "class Foo:");
    EXPECT_EQ(CodeExtractor::summary("x = 1\nlet y = 2"), "x = 1");
    EXPECT_EQ(CodeExtractor::summary("// only\n# comments"), "// only");
    EXPECT_EQ(CodeExtractor::summary("\n  \n"), "");
    EXPECT_EQ(CodeExtractor::summary("  @decorator\n  return 1  "), "return 1");
    const QString longLine = "def " + lineOf(200);
    EXPECT_EQ(CodeExtractor::summary(longLine), longLine.left(160) + QChar(0x2026));
}

TEST(CodeRead, RepositoryNotebookAndRefusals) {
    TempFolder folder;
    const QString repo = folder.file("app");
    QDir().mkpath(repo + "/cmd");
    ASSERT_TRUE(runGit(repo, {"init", "-q"}));
    const QString main = folder.write("app/cmd/main.go", "package main\n\nfunc main() {\n}\n");
    const QByteArray nb = notebook({"import os\n", "", "print(os.name)"});
    const QString book = folder.write("app/notes/book.ipynb", nb);
    ASSERT_TRUE(runGit(repo, {"add", "."}));
    ASSERT_TRUE(runGit(repo, {"-c", "user.name=T", "-c", "user.email=t@example.invalid", "commit", "-q", "-m", "init"}));

    const CodeExtractor::File go = CodeExtractor::read(main, IndexOptions{});
    EXPECT_EQ(go.title, "app/cmd/main.go");
    EXPECT_EQ(go.repo, repo);
    EXPECT_EQ(go.lines, 4);
    EXPECT_EQ(go.cells, std::nullopt);
    EXPECT_EQ(go.pieces, (std::vector<Piece>{{"package main\n\nfunc main() {\n}", 1, 4}}));
    EXPECT_EQ(CodeExtractor::summary(go.pieces[0].text), "func main() {");

    const CodeExtractor::File cells = CodeExtractor::read(book, IndexOptions{});
    EXPECT_EQ(cells.title, "app/notes/book.ipynb");
    EXPECT_EQ(cells.cells, 3);
    EXPECT_EQ(cells.lines, 4);  // "import os\n" + "\n" + "" + "\n" + "print(os.name)"
    EXPECT_EQ(cells.pieces, (std::vector<Piece>{{"import os\n\nprint(os.name)", 1, 3}}));

    // Outside any repository: the last two path components.
    const QString loose = folder.write("loose/notes/a.py", "");
    const CodeExtractor::File empty = CodeExtractor::read(loose, IndexOptions{});
    EXPECT_EQ(empty.repo, std::nullopt);
    EXPECT_EQ(empty.title, "notes/a.py");
    EXPECT_TRUE(empty.pieces.empty());
    EXPECT_EQ(empty.lines, 0);
    // A project marker counts like a repository.
    folder.write("proj/Cargo.toml", "[package]\n");
    EXPECT_EQ(CodeExtractor::read(folder.write("proj/src/lib.rs", "fn a() {}\n"), IndexOptions{}).title, "proj/src/lib.rs");

    EXPECT_EQ(readRefusal(folder.write("loose/bin.c", QByteArray("int x;\0\1\2", 9))), "not text");
    EXPECT_EQ(readRefusal(folder.write("loose/key.txt", "-----BEGIN RSA PRIVATE KEY-----\n")), "holds a private key");
    EXPECT_EQ(readRefusal(folder.write("loose/gen.py", "# Code generated by tool\n")),
              QString::fromUtf8("made by a program (\u201CCode generated by\u201D)"));
    EXPECT_EQ(readRefusal(folder.write("loose/gen.md", "DO NOT EDIT\n")), "");
    EXPECT_EQ(readRefusal(folder.write("loose/bad.ipynb", "[1]")), "unreadable: not a notebook");
    EXPECT_EQ(readRefusal(folder.write("loose/empty.ipynb", "{}")), "");
    IndexOptions small;
    small.maxCodeBytes = 10;
    try {
        CodeExtractor::read(book, small);
        ADD_FAILURE();
    } catch (const ExtractError& error) {
        EXPECT_EQ(error.description(), "cells over 0 MB");
    }
    // Latin 1 bytes decode instead of failing.
    const auto latin = CodeExtractor::read(folder.write("loose/latin.py", "s = 'caf\xE9'\n"), IndexOptions{});
    EXPECT_EQ(latin.pieces.at(0).text, QString::fromUtf8("s = 'caf\u00E9'"));
    EXPECT_THROW(CodeExtractor::read(folder.file("loose/missing.py"), IndexOptions{}), ExtractError);
    const QString fifo = folder.file("loose/pipe.py");
    ASSERT_EQ(::mkfifo(fifo.toUtf8().constData(), 0600), 0);
    EXPECT_EQ(readRefusal(fifo), "unreadable: not a regular file");
    const QString locked = folder.write("loose/locked.py", "x = 1\n");
    QFile::setPermissions(locked, QFileDevice::Permissions());
    if (::geteuid() != 0) EXPECT_THROW(CodeExtractor::read(locked, IndexOptions{}), ExtractError);
}

TEST(CodeRead, FilesPastTheSizeLimitAreLeftOutUnread) {
    TempFolder folder;
    IndexOptions options;
    options.maxCodeBytes = 4096;
    options.maxNotebookBytes = 8192;
    const QByteArray line = "value = 1\n";
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* file;
        bool leftOut;
    };
    const Case cases[] = {
        {"source at the limit", line.repeated(409) + "x=1\n\n\n", "at.py", false},
        {"source past the limit", line.repeated(410), "past.py", true},
        {"notebook within its own limit", notebook({line.repeated(300).toStdString()}), "book.ipynb", false},
        {"notebook past its limit", notebook({line.repeated(900).toStdString()}), "big.ipynb", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = folder.write(c.file, c.bytes);
        try {
            CodeExtractor::read(path, options);
            EXPECT_FALSE(c.leftOut);
        } catch (const ExtractError& error) {
            EXPECT_TRUE(c.leftOut) << error.description().toStdString();
            EXPECT_EQ(error.errorCase(), ExtractError::Case::leftOut);
            EXPECT_EQ(error.detail(), "too big to be written by hand");
        }
    }
}

TEST(CodeRead, TruncatedNotebooksNeverCrash) {
    TempFolder folder;
    QStringList source;
    for (int i = 0; i < 50; ++i) source << QStringLiteral("value_%1 = %1\n").arg(i);
    const QByteArray nb = notebook({source.join("").toStdString(), "# note\n", "print(1)"});
    for (qsizetype length = 0; length < nb.size(); length += std::max<qsizetype>(1, nb.size() / 37)) {
        const QString path = folder.write(QStringLiteral("cut%1.ipynb").arg(length), nb.left(length));
        try {
            (void)CodeExtractor::read(path, IndexOptions{});
        } catch (const ExtractError& error) {
            EXPECT_EQ(error.errorCase(), ExtractError::Case::unreadable);
        }
    }
}
