// The preview picture's corner controls.
#include "previews/PreviewCornerControls.h"

#include "components/AppTypography.h"
#include "components/ComponentPainter.h"
#include "components/StringTable.h"
#include "components/TactileButton.h"
#include "components/ToastManager.h"
#include "prefs/PrivacyMasker.h"
#include "prefs/PrivacyShieldStore.h"
#include "prefs/clipboard/SafeClipboard.h"

#include <QHBoxLayout>

namespace {

// Builds the row of capsule buttons over the preview picture and handles what they copy or ask
// for. Both buttons share one size rule and one paint routine, whose margins must agree. The copy
// button cleans and, where required, masks the excerpt before it reaches the clipboard. The canvas
// button only emits a request; its look changes when setCanvasMode is called with the new mode.
QFont labelFont() { return AppTypography::system(11, QFont::Medium); }

// The capsule's size for a symbol and an optional text: 7 beside, 4 above
// and below, 3.5 between symbol and text; room around it for the shadow.
QSize capsuleSize(const QString& text) {
    const double symbol = 12;
    const double textWidth = text.isEmpty() ? 0 : 3.5 + ComponentPainter::textWidth(text, labelFont());
    // The line height counts even without a text, so a bare symbol and a titled capsule come out
    // equally high.
    const double height = std::max(symbol, QFontMetricsF(labelFont()).height()) + 8;
    // The extra 4 each way is the shadow's room, which paintCapsule takes off again. A bare symbol
    // gives 7 + 12 + 7 = 26, plus 4, so 30 wide.
    return QSize(int(std::ceil(7 + symbol + textWidth + 7)) + 4, int(std::ceil(height)) + 4);
}

// Draws the capsule label: shadow, token fill, hairline border, symbol and text.
void paintCapsule(QPainter& painter, const QRectF& bounds, const QString& symbol, const QString& text, const QColor& foreground) {
    // Takes off 4 in each direction, as capsuleSize added: 2 + 2 across and 1 + 3 down. The larger
    // share is below because the shadow is shifted down by 1.
    const QRectF area = bounds.adjusted(2, 1, -2, -3);
    const QPainterPath shape = ComponentPainter::capsule(area);
    ComponentPainter::shadow(painter, shape, QColor::fromRgbF(0, 0, 0, 0.15f), 3, QPointF(0, 1));
    ComponentPainter::fillAndStroke(painter, shape, ComponentPainter::color(Tokens::tokenCapsule()),
                                    ComponentPainter::color(SystemColors::primary(), 0.12));
    const QRectF symbolRect(area.left() + 7, area.center().y() - 6, 12, 12);
    ComponentPainter::symbol(painter, symbol, symbolRect, 10.5, foreground);
    // Keeps 6 free at the right where capsuleSize counted 7, so the text has at least one unit
    // more than its measured width.
    if (!text.isEmpty())
        ComponentPainter::text(painter, QRectF(symbolRect.right() + 3.5, area.top(), area.right() - symbolRect.right() - 3.5 - 6, area.height()),
                               text, labelFont(), foreground);
}

} // namespace

PreviewCornerControls::PreviewCornerControls(const ResultRow& row, bool isPrivacyShieldActive, PreviewCanvasMode mode,
                                             QWidget* parent)
    : QWidget(parent), m_row(row), m_shield(isPrivacyShieldActive), m_mode(mode) {
    setObjectName(QStringLiteral("cornerControls"));
    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(8, 8, 8, 8);
    line->setSpacing(5);
    // Tests that an excerpt exists, not that it has text: an empty excerpt still gets the button.
    if (row.excerpt) {
        const QString text = StringTable::localized(QStringLiteral("Copy Text"));
        m_copy = new TactileButton(capsuleSize(text), std::nullopt,
                                   [text](QPainter& painter, const QRectF& rect, bool) {
                                       paintCapsule(painter, rect, QStringLiteral("doc.on.clipboard"), text,
                                                    ComponentPainter::color(Tokens::tokenIconMono()));
                                   },
                                   this);
        m_copy->setObjectName(QStringLiteral("copyRecognizedText"));
        m_copy->setShape(TactileButton::Shape::capsule);
        m_copy->setToolTip(StringTable::localized(QStringLiteral("Copy recognized text to clipboard (⌥C)")));
        m_copy->setAccessibleName(text);
        m_copy->setCursor(Qt::PointingHandCursor);
        // Reads the row and the shield state kept since construction, not the shield's state at
        // the click.
        connect(m_copy, &QAbstractButton::clicked, this, [this] { copyRecognizedText(m_row, m_shield); });
        line->addWidget(m_copy);
    }
    if (row.kind == FileKind::screenshot || row.kind == FileKind::image) {
        // Starts without a painter or title; setCanvasMode supplies the painter, tooltip,
        // accessible name and final size below.
        m_canvas = new TactileButton(capsuleSize(QString()), std::nullopt, {}, this);
        m_canvas->setObjectName(QStringLiteral("canvasMode"));
        m_canvas->setShape(TactileButton::Shape::capsule);
        m_canvas->setCursor(Qt::PointingHandCursor);
        connect(m_canvas, &QAbstractButton::clicked, this, &PreviewCornerControls::canvasCycleRequested);
        line->addWidget(m_canvas);
        // Must follow the assignment of m_canvas, since setCanvasMode returns early while there is
        // no button.
        setCanvasMode(mode);
    }
}

QString PreviewCornerControls::copiedText(const ResultRow& row, bool isPrivacyShieldActive) {
    QString text = row.excerpt.value_or(QString());
    // The marks go before masking, so the masker sees words that no mark interrupts: "pay
    // «invoice» now" becomes "pay invoice now".
    text.remove(QChar(0x00AB)).remove(QChar(0x00BB));
    // Masking needs both the caller's shield flag and the store's switch for sensitive text; with
    // either one off the text stays readable.
    if (isPrivacyShieldActive && PrivacyShieldStore::shared().redactSensitiveText()) text = PrivacyMasker::mask(text);
    return text;
}

void PreviewCornerControls::copyRecognizedText(const ResultRow& row, bool isPrivacyShieldActive) {
    // The shield flag is used twice: it helps decide on masking and is also handed to the
    // clipboard, which therefore learns of the shield even when the text was not masked.
    SafeClipboard::copy(copiedText(row, isPrivacyShieldActive), isPrivacyShieldActive);
    ToastManager::shared().show(StringTable::localized(QStringLiteral("Copied recognized text")),
                                QStringLiteral("doc.on.clipboard.fill"));
}

QString PreviewCornerControls::canvasHelp(PreviewCanvasMode mode) {
    return StringTable::formatted(QStringLiteral("Canvas: %@ · Click to toggle transparency backdrop"),
                                  {PreviewCanvasModes::title(mode)});
}

void PreviewCornerControls::setCanvasMode(PreviewCanvasMode mode) {
    m_mode = mode;
    // A row without a canvas button still remembers the mode.
    if (!m_canvas) return;
    // Only a chosen backdrop names itself; the default shows the bare symbol.
    const bool chosen = mode != PreviewCanvasMode::standard;
    const QString text = chosen ? PreviewCanvasModes::title(mode) : QString();
    const QString symbol = PreviewCanvasModes::symbol(mode);
    const QColor foreground = ComponentPainter::color(chosen ? SystemColors::primary() : Tokens::tokenIconMono());
    // The painter holds copies of symbol, text and colour, so every change of mode has to install
    // a new one.
    m_canvas->setPainter([symbol, text, foreground](QPainter& painter, const QRectF& rect, bool) {
        paintCapsule(painter, rect, symbol, text, foreground);
    });
    m_canvas->setToolTip(canvasHelp(mode));
    m_canvas->setAccessibleName(canvasHelp(mode));
    m_canvas->setProperty("shownTitle", text);
    // The button keeps its ideal size, which follows the title.
    m_canvas->setButtonSize(capsuleSize(text));
    // Runs after the button has its new size, so the row follows it: going from white back to
    // standard drops the title and shrinks the button to 30 wide.
    adjustSize();
}
