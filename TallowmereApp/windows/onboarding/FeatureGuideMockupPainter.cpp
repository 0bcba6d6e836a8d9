// FeatureGuideMockupPainter: see FeatureGuideMockupPainter.h.
#include "onboarding/FeatureGuideMockupPainter.h"

#include "components/AppTypography.h"
#include "components/ComponentPainter.h"
#include "components/DesignTokens.h"
#include "components/StringTable.h"
#include "onboarding/FeatureGuideMockupGeometry.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>

using StringTable::localized;
using ComponentPainter::color;
using ComponentPainter::lineHeight;
namespace Geometry = FeatureGuideMockupGeometry;
using Design = AppTypography::Design;

namespace {

// The desktop's yellow for text marks; the same fractions in both appearances.
const TokenColor& yellow()
{
    static const TokenColor token{Tokens::hex("#FFD60A"), Tokens::hex("#FFCC00")};
    return token;
}


QFont fileFont() { return AppTypography::system(11.5, QFont::Medium, Design::monospaced); }
QFont badgeFont() { return AppTypography::system(11, QFont::Medium); }

QString quoted(const QString& text) { return QLatin1Char('"') + text + QLatin1Char('"'); }

QString matchBadge(const QString& query)
{
    return localized(QStringLiteral("Match: ")) + quoted(query);
}

double titleBarHeight()
{
    const double content =
        std::max({12.0, lineHeight(fileFont()), lineHeight(badgeFont()) + 6});
    return content + 2 * Geometry::titleInsetY;
}

void paintTitleBar(QPainter& painter, double width, VisualDemoTab tab)
{
    const FeatureGuideMockupPainter::TitleBar bar = FeatureGuideMockupPainter::titleBar(tab);
    const double height = titleBarHeight();
    painter.fillRect(QRectF(0, 0, width, height), color(SystemColors::primary(), 0.02));
    const double middle = height / 2;
    double x = Geometry::titleInsetX;
    ComponentPainter::symbol(painter, bar.symbol, QRectF(x, middle - 6, 12, 12), 11, color(Tokens::tokenIconMono()));
    x += 12 + 8;
    const QFont badge = badgeFont();
    const double badgeWidth = ComponentPainter::textWidth(bar.badge, badge) + 16;
    const double badgeHeight = lineHeight(badge) + 6;
    const QRectF badgeRect(width - Geometry::titleInsetX - badgeWidth, middle - badgeHeight / 2, badgeWidth, badgeHeight);
    ComponentPainter::text(painter, QRectF(x, 0, std::max(0.0, badgeRect.left() - 8 - x), height), bar.fileName,
                           fileFont(), color(SystemColors::primary()));
    painter.setPen(Qt::NoPen);
    painter.setBrush(bar.accentBadge ? color(SystemColors::accent(), 0.12) : color(SystemColors::primary(), 0.06));
    painter.drawPath(ComponentPainter::capsule(badgeRect));
    ComponentPainter::text(painter, badgeRect, bar.badge, badge,
                           bar.accentBadge ? color(SystemColors::accent()) : color(SystemColors::secondary()),
                           Qt::AlignCenter);
    painter.fillRect(QRectF(0, height, width, Geometry::hairline), color(SystemColors::separator()));
}

void fillRounded(QPainter& painter, const QRectF& rect, double radius, const QColor& fill)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawPath(ComponentPainter::rounded(rect, radius));
}

void paintVideo(QPainter& painter, double width, double top, double height)
{
    const QFont times = AppTypography::system(11, QFont::Normal, Design::monospaced, true);
    const QFont jump = AppTypography::system(11, QFont::DemiBold, Design::monospaced, true);
    const double timesHeight = lineHeight(times);
    const double content = Geometry::frameHeight + Geometry::videoBodySpacing + Geometry::scrubberHeight +
                           Geometry::timelineSpacing + timesHeight;
    const double y = Geometry::bodyContentTop(top, height, content);

    const QList<QRectF> frames = Geometry::frameRects(width, y);
    for (int frame = 0; frame < frames.size(); ++frame) {
        const QPainterPath shape = ComponentPainter::rounded(frames[frame], 6);
        if (Geometry::frameHasBorder(frame))
            ComponentPainter::fillAndStroke(painter, shape, color(SystemColors::primary(), Geometry::frameFillOpacity(frame)),
                                            color(SystemColors::primary(), 0.08));
        else
            fillRounded(painter, frames[frame], 6, color(SystemColors::primary(), Geometry::frameFillOpacity(frame)));
        if (frame == Geometry::matchedFrame)
            ComponentPainter::symbol(painter, QStringLiteral("eye.fill"), frames[frame], 14, color(SystemColors::accent()));
    }

    const double timelineWidth = std::max(0.0, width - 2 * Geometry::videoInsetX);
    const double scrubTop = y + Geometry::frameHeight + Geometry::videoBodySpacing;
    const Geometry::Scrubber s = Geometry::scrubber({Geometry::videoInsetX, scrubTop}, timelineWidth);
    fillRounded(painter, s.track, 3, color(SystemColors::primary(), 0.08));
    fillRounded(painter, s.stretch, 3, color(SystemColors::accent(), 0.35));
    painter.setBrush(color(SystemColors::accent()));
    painter.drawEllipse(s.playheadCircle);
    painter.fillRect(s.playheadBar, color(SystemColors::accent()));

    const QRectF row(Geometry::videoInsetX, scrubTop + Geometry::scrubberHeight + Geometry::timelineSpacing,
                     timelineWidth, timesHeight);
    ComponentPainter::text(painter, row, QStringLiteral("00:00"), times, color(SystemColors::secondary()));
    ComponentPainter::text(painter, row, QStringLiteral("14:30"), times, color(SystemColors::secondary()),
                           Qt::AlignVCenter | Qt::AlignRight);
    const double ends = ComponentPainter::textWidth(QStringLiteral("00:00"), times) + 8;
    ComponentPainter::text(painter, row.adjusted(ends, 0, -ends, 0),
                           localized(QStringLiteral("Jump target: 02:14 (Shot #18)")), jump,
                           color(SystemColors::accent()), Qt::AlignCenter);
}

void paintAudio(QPainter& painter, double width, double top, double height)
{
    const QFont caption = AppTypography::system(11.5, QFont::DemiBold, Design::standard, true);
    const QFont hint = AppTypography::system(11);
    const double captionHeight = std::max(8.0, lineHeight(caption));
    const double content = Geometry::waveformHeight + Geometry::audioBodySpacing + captionHeight;
    const double y = Geometry::bodyContentTop(top, height, content);
    for (int bar = 0; bar < Geometry::barCount; ++bar)
        fillRounded(painter, Geometry::barRect(bar, width, y), 2,
                    Geometry::isMatchedBar(bar) ? color(SystemColors::green()) : color(SystemColors::primary(), 0.12));

    const QRectF row(Geometry::captionInsetX, y + Geometry::waveformHeight + Geometry::audioBodySpacing,
                     std::max(0.0, width - 2 * Geometry::captionInsetX), captionHeight);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color(SystemColors::green()));
    painter.drawEllipse(QRectF(row.left(), row.center().y() - 4, 8, 8));
    const QString right = localized(QStringLiteral("Press Return to open in your media player"));
    const double rightWidth = ComponentPainter::textWidth(right, hint);
    ComponentPainter::text(painter, row, right, hint, color(SystemColors::secondary()), Qt::AlignVCenter | Qt::AlignRight);
    ComponentPainter::text(painter, row.adjusted(14, 0, -(rightWidth + 8), 0),
                           localized(QStringLiteral("Audio Match: 30-Second Window [34:10 \u2013 34:40]")), caption,
                           color(SystemColors::primary()));
}

void paintPdf(QPainter& painter, double width, double top, double height)
{
    const QFont heading = AppTypography::system(11.5, QFont::DemiBold);
    const QFont regular = AppTypography::system(13);
    const QFont marked = AppTypography::system(13, QFont::DemiBold);
    const QFont following = AppTypography::system(12);
    const double passageHeight = lineHeight(regular) + 8;
    const double content = lineHeight(heading) + Geometry::pdfSpacing + passageHeight + Geometry::pdfSpacing +
                           lineHeight(following);
    double y = Geometry::bodyContentTop(top, height, content);
    const double x = Geometry::pdfInsetX;
    const double inner = std::max(0.0, width - 2 * Geometry::pdfInsetX);
    ComponentPainter::text(painter, QRectF(x, y, inner, lineHeight(heading)),
                           localized(QStringLiteral("Section 4. Mutual Confidentiality Agreement")), heading,
                           color(SystemColors::secondary()));
    y += lineHeight(heading) + Geometry::pdfSpacing;

    const QString lead = localized(QStringLiteral("Each party agrees to maintain "));
    const QString phrase = localized(QStringLiteral("the proprietary confidentiality of terms"));
    const QString tail = localized(QStringLiteral(" and protect shared materials."));
    const Geometry::MarkedPassage p =
        Geometry::markedPassage({x, y}, ComponentPainter::textWidth(lead, regular),
                                ComponentPainter::textWidth(phrase, marked), ComponentPainter::textWidth(tail, regular),
                                lineHeight(regular));
    painter.save();
    painter.setClipRect(QRectF(x, y, inner, passageHeight));
    fillRounded(painter, p.strip, 4, color(yellow(), 0.12));
    painter.fillRect(p.mark, color(yellow(), 0.35));
    const QColor ink = color(SystemColors::primary());
    const double textTop = y + 4;
    ComponentPainter::text(painter, QRectF(p.leadX, textTop, p.markX - p.leadX + 1, lineHeight(regular)), lead, regular,
                           ink, Qt::AlignVCenter | Qt::AlignLeft, Qt::ElideNone);
    ComponentPainter::text(painter, QRectF(p.markX, textTop, p.mark.width() + 1, lineHeight(regular)), phrase, marked,
                           ink, Qt::AlignVCenter | Qt::AlignLeft, Qt::ElideNone);
    ComponentPainter::text(painter, QRectF(p.tailX, textTop, p.strip.right() - p.tailX, lineHeight(regular)), tail,
                           regular, ink, Qt::AlignVCenter | Qt::AlignLeft, Qt::ElideNone);
    painter.restore();
    y += passageHeight + Geometry::pdfSpacing;
    ComponentPainter::text(painter, QRectF(x, y, inner, lineHeight(following)),
                           localized(QStringLiteral("This agreement shall remain binding upon all participating parties...")),
                           following, color(SystemColors::secondary()));
}

void paintCode(QPainter& painter, double width, double top, double height)
{
    const QFont regular = AppTypography::system(11, QFont::Normal, Design::monospaced, true);
    const QFont match = AppTypography::system(11, QFont::DemiBold, Design::monospaced, true);
    const double textHeight = lineHeight(regular);
    const auto& lines = FeatureGuideContent::codeLines();
    const double y = Geometry::bodyContentTop(top, height, Geometry::codeBlockHeight(int(lines.size()), textHeight));
    for (int index = 0; index < lines.size(); ++index) {
        const auto& line = lines[index];
        const Geometry::CodeLineRects r = Geometry::codeLine(index, width, y, textHeight);
        if (line.isMatch) fillRounded(painter, r.band, 4, color(SystemColors::accent(), 0.10));
        ComponentPainter::text(painter, r.number, line.number, regular, color(SystemColors::tertiary()),
                               Qt::AlignVCenter | Qt::AlignRight, Qt::ElideNone);
        ComponentPainter::text(painter, r.code, line.code, line.isMatch ? match : regular,
                               line.isMatch ? color(SystemColors::accent()) : color(SystemColors::primary()));
    }
}

} // namespace

namespace FeatureGuideMockupPainter {

TitleBar titleBar(VisualDemoTab tab)
{
    switch (tab) {
    case VisualDemoTab::video:
        return {QStringLiteral("video.fill"), localized(QStringLiteral("screen_recording_demo.mov")),
                matchBadge(QStringLiteral("screen recording")), true};
    case VisualDemoTab::audio:
        return {QStringLiteral("waveform"), localized(QStringLiteral("team_sync_meeting.m4a")),
                matchBadge(QStringLiteral("meeting")), true};
    case VisualDemoTab::pdf:
        return {QStringLiteral("doc.text.fill"), localized(QStringLiteral("service_agreement_2026.pdf")),
                localized(QStringLiteral("Page 4 of 32")), false};
    case VisualDemoTab::code:
        return {QStringLiteral("curlybraces"), localized(QStringLiteral("NetworkClient.swift : Line 42")),
                localized(QStringLiteral("Opens in Zed / VS Code / Cursor")), false};
    }
    return {};
}

QStringList texts(VisualDemoTab tab)
{
    const TitleBar bar = titleBar(tab);
    QStringList list{bar.fileName, bar.badge};
    switch (tab) {
    case VisualDemoTab::video:
        list << QStringLiteral("00:00") << localized(QStringLiteral("Jump target: 02:14 (Shot #18)"))
             << QStringLiteral("14:30");
        break;
    case VisualDemoTab::audio:
        list << localized(QStringLiteral("Audio Match: 30-Second Window [34:10 \u2013 34:40]"))
             << localized(QStringLiteral("Press Return to open in your media player"));
        break;
    case VisualDemoTab::pdf:
        list << localized(QStringLiteral("Section 4. Mutual Confidentiality Agreement"))
             << localized(QStringLiteral("Each party agrees to maintain "))
             << localized(QStringLiteral("the proprietary confidentiality of terms"))
             << localized(QStringLiteral(" and protect shared materials."))
             << localized(QStringLiteral("This agreement shall remain binding upon all participating parties..."));
        break;
    case VisualDemoTab::code:
        for (const auto& line : FeatureGuideContent::codeLines()) list << line.number << line.code;
        break;
    }
    return list;
}

void paint(QPainter& painter, const QRectF& rect, VisualDemoTab tab)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(rect.topLeft());
    painter.setClipRect(QRectF(0, 0, rect.width(), rect.height()));
    const double width = rect.width();
    paintTitleBar(painter, width, tab);
    const double bodyTop = titleBarHeight() + Geometry::hairline;
    const double bodyHeight = std::max(0.0, rect.height() - bodyTop);
    switch (tab) {
    case VisualDemoTab::video: paintVideo(painter, width, bodyTop, bodyHeight); break;
    case VisualDemoTab::audio: paintAudio(painter, width, bodyTop, bodyHeight); break;
    case VisualDemoTab::pdf: paintPdf(painter, width, bodyTop, bodyHeight); break;
    case VisualDemoTab::code: paintCode(painter, width, bodyTop, bodyHeight); break;
    }
    painter.restore();
}

} // namespace FeatureGuideMockupPainter
