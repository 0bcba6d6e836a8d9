// The stretch of source lines behind a code match: numbered from the
// stretch's first line, every marking word on a yellow ground, the line the
// match centres on tinted and scrolled into view, and badged with the line
// range. Until the code index answers it shows one empty numbered line.
// Built for one row; GUI thread.
#pragma once

#include "components/ResultRow.h"

#include <QWidget>
#include <limits>
#include <optional>

class QScrollArea;

class CodeLines : public QWidget {
    Q_OBJECT
public:
    CodeLines(const ResultRow& row, bool isPrivacyShieldActive, QWidget* parent = nullptr);

    // Split at line feeds and carriage-return line feeds (a lone carriage
    // return stays), empty lines kept, tabs made four spaces.
    static QStringList lines(const QString& text);
    // The lines of the loaded text (one empty line without it), masked
    // while the shield redacts text.
    static QStringList linesToShow(const std::optional<QString>& text, bool isPrivacyShieldActive);
    static int firstNumber(const ResultRow& row);
    static std::optional<int> focusOffset(const ResultRow& row);
    // 7 points per digit of firstNumber + max(lines, 1), plus 2.
    static int numberColumnWidth(int firstNumber, int lineCount);
    static std::optional<int> firstMarked(const QStringList& lines, const QStringList& words);
    // The offset to bring to the top after a text arrives: two above the
    // focus (else the first marked line); nothing below offset 4 or for a
    // focus past the last of `lineCount` lines.
    static std::optional<int> scrollTarget(std::optional<int> focusOffset, std::optional<int> firstMarked,
                                           int lineCount = std::numeric_limits<int>::max());

    const QStringList& shownLines() const { return m_lines; }
    // The first line at the top of the view (tests).
    int topLine() const;

Q_SIGNALS:
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void showEvent(QShowEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class Body;
    // Drops lines asked for under another preview key.
    void setText(const QString& key, std::optional<QString> text);
    void layoutBody();
    void scrollToPending();

    ResultRow m_row;
    bool m_shield;
    std::optional<QString> m_text;
    QStringList m_lines;
    QStringList m_words;
    std::optional<int> m_pendingScroll;  // the offset to bring to the top once laid out
    QScrollArea* m_scroll;
    Body* m_body;
    QWidget* m_badge = nullptr;
};
