// The file information drawer's "Finder Tags" card: the shown file's tags as
// chips that remove on press, the standard colours and the user's other
// tags to toggle, and an inline field for a new tag. Tags are read and
// written on the one background tag queue; every tag change anywhere in the
// application makes the card read its file's tags again. The new-tag field
// and its text stay when the row changes. GUI thread.
#pragma once

#include "components/ResultRow.h"
#include "files/DrawerCard.h"

#include <optional>

class DrawerTagsCard : public DrawerCard {
    Q_OBJECT
public:
    explicit DrawerTagsCard(const ResultRow& row, QWidget* parent = nullptr);
    ~DrawerTagsCard() override;
    void setRow(const ResultRow& row);
    const ResultRow& row() const { return m_row; }
    // The names on the chips, in order (after the last read landed).
    QStringList shownTags() const;

Q_SIGNALS:
    // The tags of the shown file were read and the chips rebuilt.
    void tagsShown();

private:
    ResultRow m_row;
};
