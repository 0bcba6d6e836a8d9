// FileIdentityCard: see FileIdentityCard.h.
#include "fileinfo/FileIdentityCard.h"

#include "components/AppTypography.h"
#include "components/ComponentPainter.h"
#include "components/DesignTokens.h"
#include "components/OffGuiThread.h"
#include "components/PlatformFlags.h"
#include "components/PictureDrawing.h"
#include "prefs/PrivacyMasker.h"
#include "prefs/PrivacyShieldStore.h"

#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeDatabase>
#include <QPainter>
#include <QTextLayout>
#include <QVBoxLayout>

#include <cmath>

// The 44 pt tile: the window background behind the file's icon, fitted to
// 38 pt, in a rounded square edged with the separator token.
class IdentityIconTile : public QWidget {
public:
    // The size is fixed at 44 by 44, so the numbers in the paint code below can be constants.
    explicit IdentityIconTile(QWidget* parent) : QWidget(parent) { setFixedSize(44, 44); }
    void setIcon(const QIcon& icon)
    {
        m_icon = icon;
        update();
    }
    // This symbol is drawn while the icon is null; once setIcon has a real icon, the symbol is
    // kept but not painted.
    void setFallbackSymbol(const QString& symbol)
    {
        m_symbol = symbol;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QPainterPath tile = ComponentPainter::rounded(QRectF(rect()), 8);
        // The clip keeps a square icon's corners inside the rounded tile. It has to be lifted
        // before the edge is stroked, or the antialiased outline would be cut by the same shape.
        painter.setClipPath(tile);
        painter.fillPath(tile, ComponentPainter::color(Tokens::tokenBg()));
        // A 3 pt margin on each side leaves 44 - 3 - 3 = 38 pt for the icon.
        const QRectF inner(3, 3, 38, 38);
        if (!m_icon.isNull()) {
            m_icon.paint(&painter, inner.toRect(), Qt::AlignCenter);
        } else {
            ComponentPainter::symbol(painter, m_symbol, inner, 24, ComponentPainter::color(Tokens::tokenIconMono()));
        }
        painter.setClipping(false);
        painter.setPen(QPen(ComponentPainter::color(Tokens::tokenSeparator()), 0.5));
        painter.setBrush(Qt::NoBrush);
        // A pen is centred on its path, so moving the path in by 0.25 puts the 0.5 pt stroke
        // between 0 and 0.5, wholly inside the widget. Without the inset the outer half would be
        // cut off.
        painter.drawPath(ComponentPainter::rounded(QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25), 8));
    }

private:
    QIcon m_icon;
    QString m_symbol = QStringLiteral("doc");
};

// The kind's title on a capsule: 11 pt semibold text, 6 pt in from the
// sides and 2 pt from top and bottom.
class KindBadge : public QWidget {
public:
    explicit KindBadge(QWidget* parent) : QWidget(parent)
    {
        setFont(AppTypography::system(11, QFont::DemiBold));
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    // The fixed size policy takes the width straight from sizeHint, so a new text needs
    // updateGeometry as well as a repaint; otherwise the badge would keep the former title's
    // width.
    void setText(const QString& text)
    {
        m_text = text;
        setAccessibleName(text);
        updateGeometry();
        update();
    }
    QString text() const { return m_text; }
    QSize sizeHint() const override
    {
        // The width is rounded up before the padding is added, so the text is not squeezed by a
        // fraction: a title 31.2 wide gives 32 + 12 = 44.
        return QSize(int(std::ceil(ComponentPainter::textWidth(m_text, font()))) + 12, fontMetrics().height() + 4);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(ComponentPainter::capsule(QRectF(rect())), ComponentPainter::color(Tokens::tokenCapsule()));
        ComponentPainter::text(painter, QRectF(rect()).adjusted(6, 0, -6, 0), m_text, font(),
                               ComponentPainter::color(Tokens::tokenText()), Qt::AlignCenter);
    }

private:
    QString m_text;
};

// The file name on at most two lines, broken between words where it can and
// anywhere else where it must, the second line cut with "…".
class IdentityName : public QWidget {
public:
    // The layout asks heightForWidth for the height only if the policy carries the
    // height-for-width flag, so it is set here along with the override below.
    explicit IdentityName(QWidget* parent) : QWidget(parent)
    {
        setFont(AppTypography::system(13, QFont::DemiBold));
        QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }
    void setText(const QString& text)
    {
        m_text = text;
        setAccessibleName(text);
        updateGeometry();
        update();
    }
    QString text() const { return m_text; }
    bool hasHeightForWidth() const override { return true; }
    // Counts the same lines that paintEvent draws, so the reserved height and the painted text
    // agree. With a line spacing of 16.5, two lines give 33 and one gives 17 after rounding up.
    int heightForWidth(int width) const override { return int(std::ceil(lines(width).size() * lineHeight())); }
    QSize sizeHint() const override { return QSize(160, heightForWidth(160)); }
    QSize minimumSizeHint() const override { return QSize(40, int(std::ceil(lineHeight()))); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::TextAntialiasing);
        double y = 0;
        for (const QString& line : lines(width())) {
            ComponentPainter::text(painter, QRectF(0, y, width(), lineHeight()), line, font(),
                                   ComponentPainter::color(SystemColors::primary()), Qt::AlignLeft | Qt::AlignVCenter);
            y += lineHeight();
        }
    }

private:
    double lineHeight() const { return QFontMetricsF(font()).lineSpacing(); }
    QStringList lines(int width) const
    {
        // An empty name still yields one empty line, which keeps the height at one line instead of
        // zero. A width of zero or less, possible before the first layout pass, takes the same way
        // out.
        if (m_text.isEmpty() || width <= 0) return {QString()};
        QTextLayout layout(m_text, font());
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        QStringList out;
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            // One finished line in the list means this is the second. It takes all the text from
            // its own start, not just what the layout fitted, so the ellipsis appears exactly when
            // the rest is too wide. The break then stops a third line from being made.
            if (out.size() == 1) {  // the second line takes the rest, cut at its end
                out << QFontMetricsF(font()).elidedText(m_text.mid(line.textStart()), Qt::ElideRight, width);
                break;
            }
            // The space at which a line breaks belongs to that line's text, so it is trimmed off.
            out << m_text.mid(line.textStart(), line.textLength()).trimmed();
        }
        layout.endLayout();
        return out;
    }

    QString m_text;
};

namespace {

QString kindSymbol(FileKind kind)
{
    switch (kind) {
    case FileKind::screenshot:
    case FileKind::image: return QStringLiteral("photo");
    case FileKind::pdf:
    case FileKind::doc: return QStringLiteral("doc.text");
    case FileKind::audio: return QStringLiteral("waveform");
    case FileKind::video: return QStringLiteral("film");
    case FileKind::code: return QStringLiteral("chevron.left.forwardslash.chevron.right");
    }
    // Reached for a kind value outside the cases above; leaving out a default label lets the
    // compiler warn when a new kind is not handled.
    return QStringLiteral("doc");
}

} // namespace

FileIdentityCard::FileIdentityCard(const ResultRow& row, bool isPrivacyShieldActive, QWidget* parent)
    : QFrame(parent), m_row(row), m_shield(isPrivacyShieldActive)
{
    setObjectName(QStringLiteral("fileIdentityCard"));
    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(10, 10, 10, 10);
    line->setSpacing(12);
    m_tile = new IdentityIconTile(this);
    line->addWidget(m_tile, 0, Qt::AlignVCenter);

    auto* column = new QVBoxLayout;
    column->setSpacing(3);
    column->setContentsMargins(0, 0, 0, 0);
    m_name = new IdentityName(this);
    m_name->setObjectName(QStringLiteral("identityName"));
    column->addWidget(m_name);
    auto* facts = new QHBoxLayout;
    facts->setSpacing(6);
    facts->setContentsMargins(0, 0, 0, 0);
    m_badge = new KindBadge(this);
    facts->addWidget(m_badge, 0, Qt::AlignVCenter);
    m_size = new QLabel(this);
    m_size->setObjectName(QStringLiteral("identitySize"));
    m_size->setTextFormat(Qt::PlainText);
    m_size->setFont(AppTypography::system(11, QFont::Normal, AppTypography::Design::monospaced, true));
    m_size->hide();
    facts->addWidget(m_size, 0, Qt::AlignVCenter);
    facts->addStretch(1);
    column->addLayout(facts);
    line->addLayout(column, 1);

    applyColours();
    connect(&PlatformFlags::shared(), &PlatformFlags::appearanceChanged, this, [this](Appearance) {
        applyColours();
        update();
    });
    // Fills the name, badge and icon through the same path as later rows. The generation is still
    // 0 here, so the icon is read although the row equals the one already stored.
    setRow(row);
}

void FileIdentityCard::setRow(const ResultRow& row)
{
    // Must be worked out before m_row is overwritten. An update of the same file, such as a new
    // name text, keeps the icon on show instead of falling back to the guess and reading the type
    // again.
    const bool sameFile = row.url == m_row.url && row.isFolder == m_row.isFolder && m_iconGeneration > 0;
    m_row = row;
    refreshName();
    m_badge->setText(ResultRow::kindLabel(row.kind));
    if (!sameFile) readIcon();
}

void FileIdentityCard::setPrivacyShieldActive(bool active)
{
    m_shield = active;
    refreshName();
}

void FileIdentityCard::setSizeText(const std::optional<QString>& size)
{
    m_size->setText(size.value_or(QString()));
    // Visibility carries the difference between no size and an empty text, and sizeText reads it
    // back from there.
    m_size->setVisible(size.has_value());
}

void FileIdentityCard::refreshName()
{
    m_name->setText(shownName(m_row.name, m_shield, PrivacyShieldStore::shared().maskTitles()));
}

QString FileIdentityCard::nameText() const
{
    return m_name->text();
}

QString FileIdentityCard::kindText() const { return m_badge->text(); }

std::optional<QString> FileIdentityCard::sizeText() const
{
    // isHidden tests the label's own flag, so the answer is right even while the card or its
    // window is not on screen; isVisible would report false then.
    if (m_size->isHidden()) return std::nullopt;
    return m_size->text();
}

QString FileIdentityCard::shownName(const QString& name, bool isPrivacyShieldActive, bool maskTitles)
{
    return isPrivacyShieldActive && maskTitles ? PrivacyMasker::mask(name) : name;
}

// Returns names and not icons because it runs on a pool thread, while the QIcon is made by the
// receiver. The specific name comes first and the generic one second, so a theme lacking the first
// can still supply the second.
QStringList FileIdentityCard::detectedIconNames(const QString& path)
{
    const QMimeDatabase database;
    const QMimeType type = database.mimeTypeForFile(path);  // may read the file's first bytes
    QStringList names;
    if (!type.iconName().isEmpty()) names << type.iconName();
    if (!type.genericIconName().isEmpty()) names << type.genericIconName();
    return names;
}

void FileIdentityCard::readIcon()
{
    // The name's guess shows at once; the detected type's icon follows.
    m_detected = false;
    m_tile->setFallbackSymbol(kindSymbol(m_row.kind));
    m_tile->setIcon(PictureDrawing::fileIcon(m_row.url, m_row.isFolder));
    // Raised before the empty-path return, so a read still running for the former file is dropped
    // even when the new row has no path. If file A starts as 1 and file B as 2, A's late answer
    // finds 1 != 2 and is ignored.
    const quint64 generation = ++m_iconGeneration;
    // The job gets its own copy of the path, since m_row may be replaced while the pool thread is
    // at work.
    const QString path = m_row.url;
    if (path.isEmpty()) return;  // the placeholder row of a drawer without a file
    OffGuiThread::run<QStringList>(
        this, [path] { return detectedIconNames(path); },
        [this, generation](const QStringList& names) {
            if (generation != m_iconGeneration) return;
            for (const QString& name : names) {
                const QIcon icon = QIcon::fromTheme(name);
                // A name the theme does not know gives a null icon. If none of them resolves, the
                // guess set above stays on the tile.
                if (icon.isNull()) continue;
                m_tile->setIcon(icon);
                break;
            }
            m_detected = true;
            Q_EMIT iconDetected();
        });
}

// The label's palette holds a resolved colour and does not follow the theme by itself, so this
// runs at construction, on an appearance change and on a palette change.
void FileIdentityCard::applyColours()
{
    QPalette palette = m_size->palette();
    palette.setColor(QPalette::WindowText, ComponentPainter::color(SystemColors::secondary()));
    m_size->setPalette(palette);
}

void FileIdentityCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath shape = ComponentPainter::rounded(QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25), 10);
    painter.fillPath(shape, ComponentPainter::color(Studio::controlSurface()));
    painter.setPen(QPen(ComponentPainter::color(SystemColors::primary(), 0.08), 0.5));
    painter.drawPath(shape);
}

void FileIdentityCard::changeEvent(QEvent* event)
{
    QFrame::changeEvent(event);
    // applyColours sets the palette of the size label and not of the card, so it does not send
    // this handler another change of its own.
    if (event->type() == QEvent::PaletteChange) applyColours();
}
