// The two lines under the gallery's preview: the row's display name (13
// points, semibold, truncated in the middle; masked while the shield masks
// titles) and its kind line (11 points with tabular digits, secondary
// colour, so sizes line up from row to row). Read by
// assistive technology as one element holding both lines. GUI thread.
#pragma once

#include "components/ResultRow.h"
#include "components/PanelRowRules.h"

#include <QWidget>

class GalleryCaption : public QWidget {
    Q_OBJECT
public:
    static constexpr int captionHeight = 36;
    static constexpr int sideInset = 24;

    explicit GalleryCaption(QWidget* parent = nullptr);

    void setRow(const ResultRow& row, const ShieldState& shield);
    const QString& nameText() const { return m_name; }
    const QString& kindText() const { return m_kind; }
    // The kind line's font.
    static QFont kindFont();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_name;
    QString m_kind;
};
