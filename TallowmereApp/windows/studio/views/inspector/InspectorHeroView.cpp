// InspectorHeroView: see InspectorHeroView.h.
#include "studio/views/inspector/InspectorHeroView.h"

#include "components/ActivitySpinner.h"
#include "components/AppTypography.h"
#include "components/ComponentPainter.h"
#include "components/DesignTokens.h"
#include "components/StringTable.h"
#include "components/PictureDrawing.h"
#include "studio/views/inspector/InspectorPdfPager.h"

#include <QPainter>
#include <cmath>

using InspectorHeroRules::Content;
using InspectorHeroRules::DefaultIcon;

namespace {
constexpr double boxHeight = 220;    // placeholder, spinner and icon
constexpr double sideInset = 24;     // around the picture
constexpr double pictureMaxWidth = 360;
constexpr double pictureMinHeight = 180;
constexpr double pictureMaxHeight = 320;
constexpr double pagerLift = 8;
} // namespace

InspectorHeroView::InspectorHeroView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("inspectorHero"));
    // Not Fixed: a fixed height is capped at the size hint, which knows only
    // the width the view had; the layout gives it the height for its new
    // width (the inspector's stretch takes the room left over).
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_spinner = new ActivitySpinner(ActivitySpinner::Size::regular, this);
    m_spinner->hide();
    m_pager = new InspectorPdfPager(this);
    m_pager->hide();
}

void InspectorHeroView::present(const ResultRow& row, Content content, const QImage& picture, bool showsPager)
{
    const bool heightChanges = content != m_content || picture.size() != m_picture.size();
    m_row = row;
    m_content = content;
    m_picture = picture;
    m_showsPager = showsPager;
    m_spinner->setVisible(content == Content::progress);
    m_pager->setVisible(showsPager);
    // The layout asks for the height of the width it gives (the view has a
    // height for a width), within the same pass as a resize.
    if (heightChanges) updateGeometry();
    arrange();
    update();
}

QRectF InspectorHeroView::pictureFrame(int width) const
{
    if (m_picture.isNull()) return {};
    const double available = std::min(pictureMaxWidth, std::max(1.0, width - 2 * sideInset));
    const double ratio = double(m_picture.height()) / std::max(1, m_picture.width());
    double frameWidth = available;
    double frameHeight = available * ratio;
    if (frameHeight > pictureMaxHeight) {
        frameHeight = pictureMaxHeight;
        frameWidth = frameHeight / ratio;
    }
    const double boxHeightHere = std::max(pictureMinHeight, frameHeight);
    return QRectF((width - frameWidth) / 2.0, (boxHeightHere - frameHeight) / 2.0, frameWidth, frameHeight);
}

int InspectorHeroView::heightForWidth(int width) const
{
    if (m_content == Content::picture && !m_picture.isNull())
        return int(std::ceil(std::max(pictureMinHeight, pictureFrame(width).height())));
    return int(boxHeight);
}

QSize InspectorHeroView::sizeHint() const { return QSize(300, heightForWidth(std::max(width(), 260))); }

void InspectorHeroView::resizeEvent(QResizeEvent*)
{
    arrange();
}

void InspectorHeroView::arrange()
{
    const QSize spinner = m_spinner->sizeHint();
    m_spinner->setGeometry((width() - spinner.width()) / 2, (height() - spinner.height()) / 2, spinner.width(),
                           spinner.height());
    const QSize pager = m_pager->sizeHint();
    // The pager's own shadow room (6) sits below its capsule.
    double bottom = height();
    if (m_content == Content::picture) bottom = pictureFrame(width()).bottom();
    m_pager->setGeometry((width() - pager.width()) / 2, int(std::round(bottom - pagerLift + 6 - pager.height())),
                         pager.width(), pager.height());
    m_pager->raise();
}

void InspectorHeroView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QColor secondary = ComponentPainter::color(SystemColors::secondary());
    const QColor mono = ComponentPainter::color(Tokens::tokenIconMono());
    const QRectF box(0, 0, width(), height());

    switch (m_content) {
    case Content::privacyPlaceholder: {
        // A 48 symbol over a 12 medium line, 10 apart, centred.
        const QFont font = AppTypography::system(12, QFont::Medium);
        const double lineHeight = QFontMetricsF(font).height();
        const double top = (box.height() - (48 + 10 + lineHeight)) / 2.0;
        ComponentPainter::symbol(painter, QStringLiteral("eye.slash.fill"), QRectF(0, top, box.width(), 48), 48,
                                 secondary);
        ComponentPainter::text(painter, QRectF(8, top + 58, box.width() - 16, lineHeight),
                               StringTable::localized(QStringLiteral("Preview Hidden by Privacy Shield")), font,
                               secondary, Qt::AlignHCenter | Qt::AlignVCenter);
        return;
    }
    case Content::picture: {
        const QRectF frame = pictureFrame(width());
        painter.save();
        painter.setClipPath(ComponentPainter::rounded(frame, 6));
        painter.drawImage(frame, m_picture);
        painter.restore();
        return;
    }
    case Content::progress: return;  // the spinner child
    case Content::icon: break;
    }

    switch (InspectorHeroRules::defaultIcon(m_row)) {
    case DefaultIcon::archive: {
        const QFont font = AppTypography::system(13, QFont::Bold, AppTypography::Design::rounded);
        const double lineHeight = QFontMetricsF(font).height();
        const double top = (box.height() - (72 + 8 + lineHeight)) / 2.0;
        ComponentPainter::symbol(painter, QStringLiteral("doc.zipper"), QRectF(0, top, box.width(), 72), 72, secondary);
        ComponentPainter::text(painter, QRectF(0, top + 80, box.width(), lineHeight),
                               StringTable::localized(QStringLiteral("ZIP ARCHIVE")), font, secondary,
                               Qt::AlignHCenter | Qt::AlignVCenter);
        return;
    }
    case DefaultIcon::sound:
        ComponentPainter::symbol(painter, QStringLiteral("waveform.circle.fill"), box, 80, mono);
        return;
    case DefaultIcon::folder:
        ComponentPainter::symbol(painter, QStringLiteral("folder.fill"), box, 80, mono);
        return;
    case DefaultIcon::file:
        PictureDrawing::drawFileIcon(painter, QRectF((box.width() - 128) / 2.0, (box.height() - 128) / 2.0, 128, 128),
                                    m_row.url, m_row.isFolder);
        return;
    }
}
