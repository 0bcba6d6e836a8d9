// The inspector's hero: the privacy placeholder, the file's picture fitted
// in a rounded frame (at most 360 wide, 180 to 320 high, 24 in from either
// side), a spinner while the first picture loads, or the row's default
// icon; the PDF pager floats 8 above its lower edge when it applies. It
// draws what the inspector hands it and loads nothing. GUI thread.
#pragma once

#include "components/ResultRow.h"
#include "studio/views/inspector/InspectorHeroRules.h"

#include <QImage>
#include <QWidget>

class ActivitySpinner;
class InspectorPdfPager;

class InspectorHeroView : public QWidget {
    Q_OBJECT
public:
    explicit InspectorHeroView(QWidget* parent = nullptr);

    void present(const ResultRow& row, InspectorHeroRules::Content content, const QImage& picture, bool showsPager);
    InspectorHeroRules::Content content() const { return m_content; }
    InspectorPdfPager* pager() const { return m_pager; }

    // The picture's frame for a column `width` wide (picture content only).
    QRectF pictureFrame(int width) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return QSize(0, heightForWidth(260)); }

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    void arrange();

    ResultRow m_row;
    InspectorHeroRules::Content m_content = InspectorHeroRules::Content::icon;
    QImage m_picture;
    bool m_showsPager = false;
    ActivitySpinner* m_spinner = nullptr;
    InspectorPdfPager* m_pager = nullptr;
};
