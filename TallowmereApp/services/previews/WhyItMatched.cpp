// The reason and excerpt under the preview header.
#include "previews/WhyItMatched.h"

#include "components/AppTypography.h"
#include "components/ComponentPainter.h"
#include "components/MarkedExcerpt.h"
#include "components/SymbolIcons.h"
#include "prefs/PrivacyMasker.h"
#include "prefs/PrivacyShieldStore.h"
#include "previewrender/Previews.h"
#include "previews/SelectionCopy.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

QString cssColor(const QColor& color) {
    return QStringLiteral("rgba(%1,%2,%3,%4)").arg(color.red()).arg(color.green()).arg(color.blue()).arg(color.alphaF());
}

} // namespace

WhyItMatched::WhyItMatched(const ResultRow& row, bool isPrivacyShieldActive, QWidget* parent) : QWidget(parent) {
    Previews::ensureSymbols();
    setObjectName(QStringLiteral("whyItMatched"));
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(8);
    auto* header = new QHBoxLayout;
    header->setSpacing(6);
    const QColor iconColor = ComponentPainter::color(row.matchedMeaning ? SystemColors::accent() : SystemColors::secondary());
    auto* icon = new QLabel;
    icon->setPixmap(SymbolIcons::pixmap(iconName(row), 11.5, iconColor, devicePixelRatioF()));
    icon->setObjectName(QStringLiteral("reasonIcon"));
    icon->setAccessibleName(iconName(row));
    auto* reason = new QLabel(row.reason());
    reason->setObjectName(QStringLiteral("reason"));
    reason->setTextFormat(Qt::PlainText);
    reason->setFont(AppTypography::system(12, QFont::Medium));
    reason->setStyleSheet(QStringLiteral("color:%1").arg(cssColor(ComponentPainter::color(SystemColors::secondary()))));
    header->addWidget(icon);
    header->addWidget(reason);
    header->addStretch(1);
    stack->addLayout(header);
    if (!showsExcerpt(row)) return;

    m_excerpt = new QLabel;
    m_excerpt->setObjectName(QStringLiteral("excerpt"));
    m_excerpt->setTextFormat(Qt::RichText);  // built below from escaped text only
    m_excerpt->setWordWrap(true);
    m_excerpt->setTextInteractionFlags(Qt::TextSelectableByMouse);
    SelectionCopy::install(m_excerpt, isPrivacyShieldActive);
    m_excerpt->setFont(AppTypography::system(11.5));
    m_excerpt->setStyleSheet(QStringLiteral("color:%1").arg(cssColor(ComponentPainter::color(Studio::textSecondary()))));
    m_excerpt->setContentsMargins(10, 10, 10, 10);
    // Five lines at most.
    const int line = QFontMetrics(m_excerpt->font()).lineSpacing() + 2;
    m_excerpt->setMaximumHeight(5 * line + 20);
    m_excerpt->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
    stack->addWidget(m_excerpt);
    fillExcerpt(row, isPrivacyShieldActive);
    // The shield or its redaction switched: mask or unmask at once.
    PrivacyShieldStore& store = PrivacyShieldStore::shared();
    for (auto changed : {&PrivacyShieldStore::isActiveChanged, &PrivacyShieldStore::redactSensitiveTextChanged})
        connect(&store, changed, this, [this, row, isPrivacyShieldActive] { fillExcerpt(row, isPrivacyShieldActive); });
}

void WhyItMatched::fillExcerpt(const ResultRow& row, bool isPrivacyShieldActive) {
    // Bold passages in the primary colour over the secondary text; every
    // piece of the file's text is escaped, so none of it is read as markup.
    const QString text = excerptText(row, isPrivacyShieldActive);
    QString html;
    for (const ExcerptRun& run : MarkedExcerpt::highlighted(text)) {
        const QString escaped = run.text.toHtmlEscaped();
        html += run.bold ? QStringLiteral("<b style=\"color:%1\">%2</b>")
                               .arg(cssColor(ComponentPainter::color(SystemColors::primary())), escaped)
                         : escaped;
    }
    m_excerpt->setText(QStringLiteral("<div style=\"line-height:120%\">%1</div>").arg(html));
    m_excerpt->setAccessibleDescription(text);
}

QString WhyItMatched::iconName(const ResultRow& row) {
    if (row.kind == FileKind::video) return QStringLiteral("film.badge.clock");
    return row.matchedMeaning ? QStringLiteral("sparkle.magnifyingglass") : QStringLiteral("text.magnifyingglass");
}

bool WhyItMatched::showsExcerpt(const ResultRow& row) { return row.excerpt.has_value() && row.kind != FileKind::code; }

QString WhyItMatched::excerptText(const ResultRow& row, bool isPrivacyShieldActive) {
    if (!row.excerpt) return QString();
    if (!Previews::masksText(isPrivacyShieldActive)) return *row.excerpt;
    QString plain = *row.excerpt;
    plain.remove(u'«').remove(u'»');
    return PrivacyMasker::mask(plain);
}

void WhyItMatched::paintEvent(QPaintEvent*) {
    if (!m_excerpt) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(m_excerpt->geometry());
    painter.fillPath(ComponentPainter::rounded(box, 8), ComponentPainter::color(SystemColors::primary(), 0.03));
    painter.setPen(QPen(ComponentPainter::color(SystemColors::primary(), 0.07), 0.5));
    painter.drawPath(ComponentPainter::rounded(box.adjusted(0.25, 0.25, -0.25, -0.25), 7.75));
}
