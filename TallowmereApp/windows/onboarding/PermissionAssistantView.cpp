// PermissionAssistantView: Qt widgets; colours are resolved for the current
// appearance and set again when it changes.
#include "onboarding/PermissionAssistantView.h"

#include "components/AppTypography.h"
#include "components/ComponentPainter.h"
#include "components/DesignTokens.h"
#include "components/PlatformFlags.h"
#include "components/StringTable.h"
#include "components/SymbolIcons.h"
#include "onboarding/PermissionAssistantController.h"
#include "onboarding/PermissionAssistantWaitingDot.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

using ComponentPainter::color;
using StringTable::localized;

namespace {

// Builds the assistant's face once and then only restyles and refills it. The constructor
// assembles header, stacked body and footer; the buttons call the controller directly, and its
// changed() signal comes back to refresh(), which reads the state and rewrites texts, badge, steps
// and visible page. applyColors() writes resolved colours into style sheets and pixmaps, so it
// must run again on each appearance change, and it ends in refresh() because badge and step rows
// carry colours too.
QString css(const QColor& value) { return value.name(QColor::HexArgb); }

// Returns a label without a parent; the layout it is added to takes it over. Plain text keeps
// characters such as < in a translation from being read as markup. Callers that pass an empty
// QColor rely on applyColors() to set the real one.
QLabel* label(const QString& text, double size, QFont::Weight weight, const QColor& tint)
{
    auto* made = new QLabel(text);
    made->setFont(AppTypography::system(size, weight));
    made->setTextFormat(Qt::PlainText);
    made->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(css(tint)));
    return made;
}

// A 44 x 44 circle of `fill` with `symbol` at 22 in `tint` on it.
QPixmap badge(const QString& symbol, const QColor& fill, const QColor& tint, double ratio)
{
    // The pixmap is sized in device pixels but drawn in logical ones: at a ratio of 2 it holds 88
    // x 88 pixels, while the painter still works in 44 x 44.
    QPixmap picture(QSize(44, 44) * ratio);
    picture.setDevicePixelRatio(ratio);
    // A new pixmap has undefined contents, and the corners outside the circle are never painted.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawEllipse(QRectF(0, 0, 44, 44));
    // An offset of 11 centres the symbol: (44 - 22) / 2.
    painter.drawPixmap(QPointF(11, 11), SymbolIcons::pixmap(symbol, 22, tint, ratio));
    return picture;
}

} // namespace

PermissionAssistantView::PermissionAssistantView(PermissionAssistantController& controller, QWidget* parent)
    : QWidget(parent), m_controller(controller)
{
    setObjectName(QStringLiteral("permissionAssistantView"));
    // The same size as the panel around it. With margins of 20 on each side, 320 x 380 remains for
    // the content.
    setFixedSize(360, 420);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(20, 20, 20, 20);
    root->setSpacing(16);
    root->addWidget(makeHeader());
    auto* divider = new QWidget;
    divider->setFixedHeight(1);
    m_dividers << divider;
    root->addWidget(divider);
    m_body = new QStackedWidget;
    // The order matters: refresh(), showsGranted() and stepTitles() rely on page 0 being the
    // waiting page and page 1 the granted one.
    m_body->addWidget(makeWaiting());
    m_body->addWidget(makeGranted());
    // The stretch gives the body all spare height, which holds the footer at the bottom edge on
    // both pages.
    root->addWidget(m_body, 1);
    root->addWidget(makeFooter());
    connect(&m_controller, &PermissionAssistantController::changed, this, &PermissionAssistantView::refresh);
    connect(&PlatformFlags::shared(), &PlatformFlags::appearanceChanged, this, &PermissionAssistantView::applyColors);
    // Must come last: it touches widgets from all four make functions, and through refresh() it
    // also fills in the texts they left empty. By then the footer has a parent, so showing its
    // link cannot open a separate window.
    applyColors();
}

QWidget* PermissionAssistantView::makeHeader()
{
    auto* header = new QWidget;
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 4, 0, 0);
    row->setSpacing(12);
    m_badge = new QLabel;
    m_badge->setFixedSize(44, 44);
    row->addWidget(m_badge);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    // Heading and subtitle start empty; refresh() sets them from the controller's state.
    m_heading = label(QString(), 15, QFont::Bold, QColor());
    m_heading->setObjectName(QStringLiteral("heading"));
    m_subtitle = label(QString(), 11, QFont::Normal, QColor());
    m_subtitle->setObjectName(QStringLiteral("subtitle"));
    titles->addWidget(m_heading);
    titles->addWidget(m_subtitle);
    row->addLayout(titles);
    row->addStretch();
    m_close = new QToolButton;
    m_close->setObjectName(QStringLiteral("closeCross"));
    m_close->setAutoRaise(true);
    m_close->setIconSize(QSize(16, 16));
    m_close->setToolTip(localized(QStringLiteral("Close")));
    m_close->setAccessibleName(localized(QStringLiteral("Close")));
    m_close->setCursor(Qt::PointingHandCursor);
    // Goes to the controller rather than closing the window directly, so the panel fades out and
    // the run ends first.
    connect(m_close, &QToolButton::clicked, &m_controller, &PermissionAssistantController::close);
    row->addWidget(m_close, 0, Qt::AlignVCenter);
    return header;
}

QWidget* PermissionAssistantView::makeWaiting()
{
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    auto* steps = new QWidget;
    // Kept as a member because refresh() replaces the rows in it whenever the controller's state
    // changes.
    m_steps = new QVBoxLayout(steps);
    m_steps->setContentsMargins(0, 0, 0, 0);
    m_steps->setSpacing(14);
    column->addWidget(steps);
    // Pushes the waiting strip to the bottom of the page, however many steps stand above it.
    column->addStretch(1);

    m_strip = new QWidget;
    // applyColors() selects the strip by this name, which keeps its background rule off the label
    // and button inside. Renaming it here alone would lose the background.
    m_strip->setObjectName(QStringLiteral("waitingStrip"));
    m_strip->setAttribute(Qt::WA_StyledBackground);
    auto* strip = new QHBoxLayout(m_strip);
    strip->setContentsMargins(10, 8, 10, 8);
    strip->setSpacing(8);
    m_dot = new PermissionAssistantWaitingDot;
    strip->addWidget(m_dot, 0, Qt::AlignVCenter);
    m_waitingText = label(localized(QStringLiteral("Waiting for permission switch\u2026")), 11, QFont::Medium, QColor());
    strip->addWidget(m_waitingText);
    strip->addStretch();
    m_checkNow = new QPushButton(localized(QStringLiteral("Check Now")));
    m_checkNow->setObjectName(QStringLiteral("checkNow"));
    m_checkNow->setFont(AppTypography::system(11, QFont::Medium));
    m_checkNow->setCursor(Qt::PointingHandCursor);
    // The result may arrive after the click; the strip itself does not change unless the grant is
    // found.
    connect(m_checkNow, &QPushButton::clicked, &m_controller, &PermissionAssistantController::checkAccess);
    strip->addWidget(m_checkNow);
    column->addWidget(m_strip);
    return page;
}

QWidget* PermissionAssistantView::makeGranted()
{
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    // Equal stretches here and at the end centre the message vertically in the body.
    column->addStretch(1);
    // Stays empty until applyColors() draws the seal, since the pixmap has its colour baked in.
    m_seal = new QLabel;
    m_seal->setAlignment(Qt::AlignCenter);
    column->addWidget(m_seal);
    m_allSet = label(localized(QStringLiteral("All Set!")), 16, QFont::DemiBold, QColor());
    m_allSet->setAlignment(Qt::AlignCenter);
    column->addWidget(m_allSet);
    m_allSetDetail = label(localized(QStringLiteral("Tallow detected your updated permissions. Resuming indexing now\u2026")),
                           12, QFont::Normal, QColor());
    m_allSetDetail->setAlignment(Qt::AlignCenter);
    m_allSetDetail->setWordWrap(true);
    column->addWidget(m_allSetDetail);
    column->addStretch(1);
    return page;
}

QWidget* PermissionAssistantView::makeFooter()
{
    auto* footer = new QWidget;
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(0, 0, 0, 0);
    m_settingsLink = new QPushButton(localized(QStringLiteral("Re-open Settings")));
    m_settingsLink->setObjectName(QStringLiteral("reopenSettings"));
    m_settingsLink->setFlat(true);
    m_settingsLink->setFont(AppTypography::system(11));
    m_settingsLink->setCursor(Qt::PointingHandCursor);
    // Opens the settings without starting a new run, so a test already under way still counts.
    connect(m_settingsLink, &QPushButton::clicked, &m_controller, &PermissionAssistantController::reopenSettings);
    row->addWidget(m_settingsLink);
    row->addStretch();
    m_done = new QPushButton(localized(QStringLiteral("Done")));
    m_done->setObjectName(QStringLiteral("done"));
    m_done->setFont(AppTypography::system(11));
    // Does the same as the close cross, whether or not access was found.
    connect(m_done, &QPushButton::clicked, &m_controller, &PermissionAssistantController::close);
    row->addWidget(m_done);
    return footer;
}

// Colours are resolved while the row is built and not kept up to date afterwards. That works
// because refresh() throws the rows away and builds new ones, also after an appearance change.
QWidget* PermissionAssistantView::stepRow(const QString& number, const QString& title, const QString& detail)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    auto* circle = label(number, 11, QFont::Bold, Qt::white);
    // A side of 20 with the radius of 10 set below makes the label a full circle.
    circle->setFixedSize(20, 20);
    circle->setAlignment(Qt::AlignCenter);
    circle->setStyleSheet(QStringLiteral("color: white; background: %1; border-radius: 10px;")
                              .arg(css(color(SystemColors::accent()))));
    layout->addWidget(circle, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* heading = label(title, 12, QFont::DemiBold, color(SystemColors::primary()));
    // stepTitles() finds the headings by this name.
    heading->setObjectName(QStringLiteral("stepTitle"));
    texts->addWidget(heading);
    auto* body = label(detail, 11, QFont::Normal, color(SystemColors::secondary()));
    body->setWordWrap(true);
    texts->addWidget(body);
    // The stretch hands the texts the remaining width, which the wrapped detail needs to break its
    // lines sensibly.
    layout->addLayout(texts, 1);
    return row;
}

QString PermissionAssistantView::heading() const { return m_heading->text(); }
QString PermissionAssistantView::subtitle() const { return m_subtitle->text(); }
bool PermissionAssistantView::showsGranted() const { return m_body->currentIndex() == 1; }

QStringList PermissionAssistantView::stepTitles() const
{
    QStringList titles;
    // Searches the waiting page even while the granted one is showing. Old rows are deleted at
    // once in refresh(), so titles of a former target do not turn up.
    for (const QLabel* title : m_body->widget(0)->findChildren<QLabel*>(QStringLiteral("stepTitle")))
        titles << title->text();
    return titles;
}

// Rebuilds everything from the controller's current state instead of tracking what changed, so it
// can be called at any time after construction and gives the same result when repeated.
void PermissionAssistantView::refresh()
{
    const bool granted = m_controller.isAccessDetected();
    // Read anew on each call, so the badge is drawn for the pixel ratio of the screen the panel is
    // on at that moment.
    const double ratio = devicePixelRatioF();
    m_badge->setPixmap(granted ? badge(QStringLiteral("checkmark.circle.fill"), color(SystemColors::green(), 0.15),
                                       color(SystemColors::green()), ratio)
                               : badge(QStringLiteral("lock.shield.fill"), color(SystemColors::accent(), 0.12),
                                       color(SystemColors::accent()), ratio));
    m_heading->setText(localized(granted ? QStringLiteral("Access Granted!") : QStringLiteral("Allow Tallow")));
    m_subtitle->setText(PermissionTargets::title(m_controller.target()));

    // Taking index 0 until null empties the layout. A layout item does not own its widget, so both
    // are deleted; dropping only the item would leave the old row on screen.
    while (QLayoutItem* item = m_steps->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const auto& step : PermissionTargets::steps(m_controller.target(), m_controller.wayland()))
        m_steps->addWidget(stepRow(step.number, step.title, step.detail));
    // Depends on the target, so it is decided again on each refresh: screen recording on X11 has
    // no settings to open and hides the link.
    m_settingsLink->setVisible(m_controller.canOpenSettings());
    m_body->setCurrentIndex(granted ? 1 : 0);
}

// Style sheets and pixmaps hold fixed colour values and do not follow the appearance by
// themselves, so each one is written again here.
void PermissionAssistantView::applyColors()
{
    const QColor primary = color(SystemColors::primary());
    const QColor secondary = color(SystemColors::secondary());
    const QColor accent = color(SystemColors::accent());
    for (QLabel* text : {m_heading, m_allSet})
        text->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(css(primary)));
    for (QLabel* text : {m_subtitle, m_waitingText, m_allSetDetail})
        text->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(css(secondary)));
    for (QWidget* divider : m_dividers)
        divider->setStyleSheet(QStringLiteral("background: %1;").arg(css(color(SystemColors::separator()))));
    // css() puts the alpha first, as in #AARRGGBB, so a translucent fill survives in the style
    // sheet: black with an alpha of 10 becomes #0a000000.
    m_strip->setStyleSheet(QStringLiteral("#waitingStrip { background: %1; border-radius: 8px; }")
                               .arg(css(color(SystemColors::primary(), 0.04))));
    m_close->setIcon(QIcon(SymbolIcons::pixmap(QStringLiteral("xmark.circle.fill"), 16, secondary, devicePixelRatioF())));
    m_seal->setPixmap(SymbolIcons::pixmap(QStringLiteral("checkmark.seal.fill"), 44, color(SystemColors::green()),
                                          devicePixelRatioF()));
    // darker(115) divides the brightness by 1.15 for the pressed state, so a value of 230 becomes
    // 200.
    m_checkNow->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: 5px;"
                                             " padding: 3px 10px; } QPushButton:pressed { background: %2; }")
                                  .arg(css(accent), css(accent.darker(115))));
    // %3 serves twice: as the border at rest and as the fill while pressed.
    m_done->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: 1px solid %3; border-radius: 5px;"
                                         " padding: 3px 12px; } QPushButton:pressed { background: %3; }")
                              .arg(css(color(SystemColors::controlBackground())), css(primary),
                                   css(color(SystemColors::primary(), 0.15))));
    m_settingsLink->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; background: transparent;"
                                                 " padding: 0; }")
                                      .arg(css(accent)));
    // Redraws the badge and the step rows in the new colours; the update after it repaints the
    // canvas, which has no style sheet.
    refresh();
    update();
}

void PermissionAssistantView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The canvas colour is looked up at each paint, so nothing has to be stored for it when the
    // appearance changes.
    painter.fillRect(rect(), color(Tokens::finderCanvas()));
}
