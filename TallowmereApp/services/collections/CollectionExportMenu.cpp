// The export menu's button and items.
#include "collections/CollectionExportMenu.h"

#include "collections/CollectionExports.h"
#include "components/AppTypography.h"
#include "components/ComponentPainter.h"
#include "components/StringTable.h"
#include "components/SymbolIcons.h"

#include <QMenu>
#include <QPainter>

using namespace ComponentPainter;
using StringTable::localized;

// A self-painted button whose menu starts the timeline exports and the clip batch. It keeps its
// own copy of the collection and clips, so what it offers is fixed at construction; the detail
// pane makes a new one when those change. rebuild fills the menu, first from here and then at
// every batchChanged, which is also when the button is enabled or disabled.
CollectionExportMenu::CollectionExportMenu(CollectionExports& exports, ProjectCollection collection,
                                           std::vector<CollectionItem> exportableClips, QWidget* parent)
    : QToolButton(parent), m_exports(exports), m_collection(std::move(collection)), m_clips(std::move(exportableClips)) {
    setObjectName(QStringLiteral("collectionExportMenu"));
    setPopupMode(QToolButton::InstantPopup);
    setToolTip(localized(
        QStringLiteral("Export clips as a Final Cut Pro XML, Premiere EDL timeline, or rendered MP4 files")));
    setText(CollectionExports::menuTitle(qsizetype(m_clips.size())));
    setAccessibleName(text());
    setMenu(new QMenu(this));
    rebuild();
    connect(&m_exports, &CollectionExports::batchChanged, this, &CollectionExportMenu::rebuild);
}

void CollectionExportMenu::rebuild() {
    QMenu* items = menu();
    // Clearing deletes the actions the menu owns, and their connections go with them, so repeated
    // rebuilds do not pile up entries.
    items->clear();
    const bool open = m_exports.menuEnabled();
    setEnabled(open);
    const auto add = [&](const char* symbol, const QString& title, std::function<void()> action) {
        QAction* entry = items->addAction(
            QIcon(SymbolIcons::pixmap(QString::fromLatin1(symbol), 14, color(SystemColors::primary()), devicePixelRatioF())),
            localized(title));
        connect(entry, &QAction::triggered, this, std::move(action));
    };
    // The entries capture the exports pointer and a copy of the collection, not the button, which
    // the detail pane deletes whenever it rebuilds.
    CollectionExports* exports = &m_exports;
    const ProjectCollection collection = m_collection;
    add("film", QStringLiteral("Final Cut Pro XML (.fcpxml)…"),
        [exports, collection] { exports->exportTimeline(collection, CollectionExports::Timeline::fcpxml); });
    add("doc.text", QStringLiteral("Premiere / Resolve EDL (.edl)…"),
        [exports, collection] { exports->exportTimeline(collection, CollectionExports::Timeline::edl); });
    if (CollectionExports::offersClips(m_clips)) {
        items->addSeparator();
        add("film.stack", QStringLiteral("Rendered MP4 Clips…"), [exports, collection] { exports->exportAllVideos(collection); });
    }
    update();
}

// The sum mirrors paintEvent: text starts at 8 + 12 + 4 = 24 and the chevron takes the last 16. A
// title 60 wide gives 106, leaving the text 106 - 40 = 66. Rounding up avoids cutting off a
// fraction.
QSize CollectionExportMenu::sizeHint() const {
    const QFont font = AppTypography::system(11, QFont::DemiBold);
    return QSize(int(std::ceil(8 + 12 + 4 + textWidth(text(), font) + 6 + 8 + 8)), 22);
}

void CollectionExportMenu::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // Set before the first drawing call, so that the frame, symbols and title all fade together.
    if (!isEnabled()) painter.setOpacity(0.45);
    fillAndStroke(painter, rounded(bounds, 5), color(SystemColors::controlBackground(), isDown() ? 0.6 : 1),
                  color(SystemColors::primary(), 0.15));
    const QFont font = AppTypography::system(11, QFont::DemiBold);
    const QColor ink = color(SystemColors::primary());
    symbol(painter, QStringLiteral("square.and.arrow.up"), QRectF(8, 0, 12, height()), 12, ink);
    // Qualified because the button's own text() hides the painting function of that name.
    ComponentPainter::text(painter, QRectF(24, 0, width() - 24 - 16, height()), text(), font, ink);
    symbol(painter, QStringLiteral("chevron.down"), QRectF(width() - 16, 0, 8, height()), 7, color(SystemColors::secondary()));
}
