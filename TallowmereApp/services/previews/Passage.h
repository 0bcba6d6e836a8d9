// The passage of a document match on a white card, like a sheet of paper:
// the full text of the matched index segment, cut to a window around the
// first found word, every marking word on a yellow ground, right to left
// when the text is, and badged with the chunk's place in the document.
// Until the segment's text arrives it shows the row's excerpt without its
// marks characters. Built for one row; the host builds a new one for the
// next. GUI thread.
#pragma once

#include "components/ResultRow.h"
#include "search/SearchText.h"

#include <QWidget>
#include <optional>
#include <vector>

class QTextEdit;

class Passage : public QWidget {
    Q_OBJECT
public:
    static constexpr int windowCharacters = 900;

    struct Shown {
        QString text;
        std::vector<SearchText::Range> marks;
        bool operator==(const Shown&) const = default;
    };

    Passage(const ResultRow& row, bool isPrivacyShieldActive, QWidget* parent = nullptr);

    // The loaded text, else the excerpt without "«" and "»", else empty.
    static QString sourceText(const ResultRow& row, const std::optional<QString>& loaded);
    // The window around the earliest match (characters are grapheme
    // clusters): from the start when at most 200 precede it, else from 160
    // before it moved on to a whitespace; 900 long, with "…" where cut; every
    // marking word's matches in the window (searched afresh).
    static Shown shown(const QString& text, const QStringList& words);
    // "Part 3 of 12" for a chunk row with a location and more than one chunk.
    static std::optional<QString> partLabel(const ResultRow& row);
    // The first alphabetic scalar decides: Hebrew, Arabic and their
    // presentation forms are right to left.
    static bool isRightToLeft(const QString& text);

    // What is on the card now, marks between "«" and "»".
    QString markedText() const;
    const std::optional<QString>& text() const { return m_text; }

Q_SIGNALS:
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent*) override;

private:
    // Drops a text asked for under another preview key.
    void setText(const QString& key, std::optional<QString> text);
    void render();

    ResultRow m_row;
    bool m_shield;
    std::optional<QString> m_text;
    Shown m_shown;
    QTextEdit* m_view;
    QWidget* m_badge = nullptr;
};
