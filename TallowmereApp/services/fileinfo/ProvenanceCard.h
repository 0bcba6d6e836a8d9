// The file information drawer's "Download & Origin" card: the application
// that downloaded the file, the domains it came from, and the first two of
// the addresses recorded with it (on this system the `user.xdg.origin.url`
// and `user.xdg.referrer.url` attributes that browsers and download tools
// write), or, when none of these is known, that nothing was recorded. While
// the privacy shield redacts sensitive text, addresses show with their
// sensitive parts masked. The lines are worked out by `lines` (plain, tested
// without widgets); the card only draws them.
// Made anew for each snapshot the drawer shows. GUI thread.
#pragma once

#include "components/ResultRow.h"
#include "extract/FileMetadataSnapshot.h"
#include "fileinfo/DrawerCard.h"

#include <QList>

class ProvenanceCard : public DrawerCard {
    Q_OBJECT
public:
    ProvenanceCard(const FileMetadataSnapshot& snapshot, bool isPrivacyShieldActive, QWidget* parent = nullptr);

    struct Line {
        enum class Kind { row, caption, address, nothingRecorded };
        Kind kind = Kind::row;
        QString label;  // labelled rows only
        QString text;   // the value, caption, address or empty-state text
        QString toolTip;
        bool operator==(const Line&) const = default;
    };
    // At most this many recorded addresses are listed.
    static constexpr int shownAddresses = 2;
    // `mask`: the shield is on and redacts sensitive text.
    static QList<Line> lines(const FileMetadataSnapshot& snapshot, bool mask);
    const QList<Line>& shownLines() const { return m_lines; }

private:
    QList<Line> m_lines;
};
