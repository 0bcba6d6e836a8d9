// Why a result matched: a reason line with its icon and, for results other
// than code, the matched excerpt with the found words in bold (masked, and
// then without bold, while the shield redacts text; redrawn when the shield
// or its redaction switches). The excerpt can be selected; its copy goes
// through the safe clipboard. GUI thread.
#pragma once

#include "components/ResultRow.h"

#include <QWidget>

class QLabel;

class WhyItMatched : public QWidget {
    Q_OBJECT
public:
    WhyItMatched(const ResultRow& row, bool isPrivacyShieldActive, QWidget* parent = nullptr);

    // "film.badge.clock" for a video, "sparkle.magnifyingglass" for a match
    // by meaning, else "text.magnifyingglass".
    static QString iconName(const ResultRow& row);
    static bool showsExcerpt(const ResultRow& row);
    // The excerpt as shown: marks kept (they become bold), or removed and
    // masked when the shield redacts text.
    static QString excerptText(const ResultRow& row, bool isPrivacyShieldActive);

    // The excerpt box's text, none when the box is not shown (tests).
    QLabel* excerptLabel() const { return m_excerpt; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void fillExcerpt(const ResultRow& row, bool isPrivacyShieldActive);

    QLabel* m_excerpt = nullptr;
};
