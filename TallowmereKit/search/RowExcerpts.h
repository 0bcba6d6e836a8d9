// FTS5's excerpt of the body column, `snippet(fts, 1, '«', '»', '…', 12)`,
// made from a row's own text with the full-text table's tokenizer. FTS5
// needs the match run again for its excerpts, over every matching row of
// the table (a prefix term merges the lists of all its words first); an
// excerpt depends only on the expression, the row's text and the
// tokenizer, so the rows a search shows are read and excerpted alone. Used
// by WordPage::snippets on the thread that reads the excerpts; one object
// per thread.
#pragma once

#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

class Database;

class RowExcerpts {
public:
    // For the expression `match` on the full-text table of `db`: none unless
    // the table is declared as the index declares it and the expression is
    // made of quoted phrases (a `*` after one), OR and parentheses alone.
    static std::unique_ptr<RowExcerpts> make(Database& db, const QString& match);
    ~RowExcerpts();
    RowExcerpts(const RowExcerpts&) = delete;
    RowExcerpts& operator=(const RowExcerpts&) = delete;

    enum class Outcome {
        excerpt,    // `out` holds FTS5's excerpt
        none,       // FTS5 gives none: the row does not match, or its body is NULL
        leftToFts,  // a case this reading does not make: ask FTS5 itself
    };
    // The excerpt of the row whose indexed columns are `name` and `body`,
    // as stored (absent: NULL). `sizes`, the row's size record: a row whose
    // tokens now count otherwise than when it was indexed (a tokenizer of
    // another version) is left to FTS5, which excerpts by its stored places.
    Outcome excerpt(const std::optional<QByteArray>& name, const std::optional<QByteArray>& body,
                    const std::optional<QByteArray>& sizes, QString& out);

private:
    struct Tokenizer;
    struct Phrase {
        std::vector<std::string> terms;
        bool prefix = false;
    };
    RowExcerpts() = default;
    std::unique_ptr<Tokenizer> m_tokenizer;
    std::vector<Phrase> m_phrases;
};
