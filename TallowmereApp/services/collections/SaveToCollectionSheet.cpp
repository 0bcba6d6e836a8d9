// The save-to-collection sheet: the collection rows with their marks, the
// inline new-collection row and the footer.
#include "collections/SaveToCollectionSheet.h"

#include "collections/CollectionsStore.h"
#include "components/AppTypography.h"
#include "components/Badges.h"
#include "components/ComponentPainter.h"
#include "components/SmoothActionButton.h"
#include "components/StringTable.h"
#include "components/StudioSheetScaffold.h"
#include "components/SymbolIcons.h"
#include "components/SheetFitting.h"
#include "components/SheetTextField.h"
#include "components/SymbolPillButton.h"
#include "prefs/PrivacyMasker.h"
#include "prefs/PrivacyShieldStore.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>
#include <cmath>
#include <algorithm>

// The macros declare their functions in the enclosing namespace, so these stay global.
static void registerCollectionSymbols() { Q_INIT_RESOURCE(collectionsymbols); }
static void registerSheetFileSymbols() { Q_INIT_RESOURCE(filesymbols); }

namespace {

using namespace ComponentPainter;

// The row's size hint and fitHeight both use this width, so the rows and the sheet have to change
// together.
constexpr int sheetWidth = 380;
constexpr int listMaxHeight = 220;

// Makes the compiled-in icon resources available before the first icon is drawn. The static's
// initialiser runs once per process, so later sheets only pass a check.
void ensureSymbols() {
    static const bool done = [] {
        registerCollectionSymbols();
        registerSheetFileSymbols();
        return true;
    }();
    (void)done;
}

// One collection: its symbol, name (with the pin mark) above the count, and
// the mark that says whether the result is in it.
class CollectionRowButton : public QAbstractButton {
public:
    // Copies the name and the marks out of the collection, because rebuildList passes an element
    // of a local vector that is gone when it returns. The row never updates itself; a change in
    // the store replaces it with a new one.
    CollectionRowButton(const ProjectCollection& collection, bool saved, qint64 visibleCount, QWidget* parent = nullptr)
        : QAbstractButton(parent), m_name(collection.name), m_pinned(collection.isPinned), m_saved(saved),
          m_count(SaveToCollectionSheet::countText(visibleCount)) {
        setObjectName(collection.id.toString(QUuid::WithoutBraces));
        setProperty("saved", saved);
        setProperty("countText", m_count);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setAccessibleName(m_name);
        setAccessibleDescription(m_count);
        // The mark shows what the store says, not a button state, so a click must not flip
        // anything here.
        setCheckable(false);
    }

    QSize sizeHint() const override {
        // Mirrors the layout in paintEvent: 8 above the name, 1 between the two lines and 8 below
        // the count, which makes the 16. The 24 is the list's left and right margin of 12 each.
        // Rounding up keeps fractional font heights from being cut off.
        const double lines = QFontMetricsF(nameFont()).height() + 1 + QFontMetricsF(AppTypography::metadata()).height();
        return QSize(sheetWidth - 24, int(std::ceil(lines + 16)));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF bounds = QRectF(rect());
        // The background is filled before the opacity changes, so pressing a saved row fades its
        // contents but not its highlight.
        if (m_saved) painter.fillPath(rounded(bounds, 6), color(Tokens::tokenItemSelected()));
        if (isDown()) painter.setOpacity(0.85);
        const double ratio = devicePixelRatioF();
        const QColor accent = color(SystemColors::accent());
        const QColor secondary = color(SystemColors::secondary());

        // Positions run from both edges inwards. In a row 356 wide the text starts at 12 + 14 + 10
        // = 36 and the mark at 356 - 12 - 16 = 328, which leaves 328 - 10 - 36 = 282 for the text.
        double x = 12;
        painter.drawPixmap(QPointF(x, (bounds.height() - 14) / 2),
                           SymbolIcons::pixmap(m_pinned ? QStringLiteral("pin.circle.fill") : QStringLiteral("folder"),
                                               14, accent, ratio));
        x += 14 + 10;
        const double markX = bounds.width() - 12 - 16;
        painter.drawPixmap(QPointF(markX, (bounds.height() - 16) / 2),
                           m_saved ? SymbolIcons::pixmap(QStringLiteral("checkmark.circle.fill"), 16, accent, ratio)
                                   : SymbolIcons::pixmap(QStringLiteral("circle"), 16, color(SystemColors::tertiary()), ratio));
        const double width = markX - 10 - x;

        const QFont font = nameFont();
        const QFontMetricsF metrics(font);
        // A pinned name gives up 12 for the pin drawn after it, a gap of 4 and a glyph of 8, so
        // 282 becomes 270. The lower bound of 0 keeps the width valid in a very narrow row.
        const QString name = metrics.elidedText(m_name, Qt::ElideRight, std::max(0.0, width - (m_pinned ? 12 : 0)));
        const double nameWidth = metrics.horizontalAdvance(name);
        const QRectF nameRect(x, 8, nameWidth + 1, metrics.height());
        ComponentPainter::text(painter, nameRect, name, font, color(SystemColors::primary()), Qt::AlignLeft | Qt::AlignVCenter);
        if (m_pinned)
            painter.drawPixmap(QPointF(nameRect.right() + 4, nameRect.center().y() - 4),
                               SymbolIcons::pixmap(QStringLiteral("pin.fill"), 8, secondary, ratio));
        const QFont countFont = AppTypography::metadata();
        ComponentPainter::text(painter, QRectF(x, nameRect.bottom() + 1, width, QFontMetricsF(countFont).height()), m_count, countFont,
             secondary, Qt::AlignLeft | Qt::AlignVCenter);
    }

private:
    // Used for both measuring and painting, so that the height asked for in sizeHint fits the text
    // that is drawn.
    static QFont nameFont() { return AppTypography::system(13, QFont::Medium); }

    QString m_name;
    bool m_pinned;
    bool m_saved;
    QString m_count;
};


} // namespace

// Builds the widgets from the inside out, fills the list once and only then connects the signals
// that refill it.
SaveToCollectionSheet::SaveToCollectionSheet(ResultRow row, Services services, QWidget* parent)
    : QDialog(parent), m_row(std::move(row)), m_services(services) {
    ensureSymbols();
    setWindowTitle(StringTable::localized(QStringLiteral("Add to Collection")));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, color(Tokens::finderCanvas()));
    setPalette(palette);

    // Widgets made without a parent get one when they are added to an installed layout, or here
    // through setWidget, and are deleted with the sheet.
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* list = new QWidget;
    m_list = new QVBoxLayout(list);
    m_list->setContentsMargins(12, 12, 12, 12);
    m_list->setSpacing(4);
    column->addWidget(list);

    m_creatingRow = new QWidget;
    auto* creating = new QHBoxLayout(m_creatingRow);
    creating->setContentsMargins(12, 6, 12, 12);
    creating->setSpacing(8);
    m_nameField = new QLineEdit;
    m_nameField->setPlaceholderText(StringTable::localized(QStringLiteral("Collection Name")));
    SheetTextField::style(m_nameField);
    m_add = new SmoothActionButton(StringTable::localized(QStringLiteral("Add")), false);
    m_cancelCreating = new SmoothActionButton(StringTable::localized(QStringLiteral("Cancel")), false);
    creating->addWidget(m_nameField, 1);
    creating->addWidget(m_add);
    creating->addWidget(m_cancelCreating);
    column->addWidget(m_creatingRow);
    m_creatingRow->hide();
    // textChanged does not fire for the initial empty text, so the starting state has to be set by
    // hand.
    m_add->setEnabled(false);
    // This guards the button only. Return in the field calls createAndSave directly, which is why
    // that method has its own test for a blank name.
    connect(m_nameField, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_add->setEnabled(!text.trimmed().isEmpty());
    });
    // Return in the field is the field's own: it creates the collection and
    // the sheet stays open, blank or not (see eventFilter).
    m_nameField->installEventFilter(this);
    connect(m_add, &QAbstractButton::clicked, this, &SaveToCollectionSheet::createAndSave);
    connect(m_cancelCreating, &QAbstractButton::clicked, this, [this] { setCreating(false); });

    auto* scroll = new QScrollArea;
    m_scroll = scroll;
    scroll->setWidget(content);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);

    auto* footer = new QWidget;
    auto* buttons = new QHBoxLayout(footer);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(10);
    m_newCollection = new SymbolPillButton(QStringLiteral("plus"), StringTable::localized(QStringLiteral("New Collection…")), 10);
    m_done = new SmoothActionButton(StringTable::localized(QStringLiteral("Done")), true);
    buttons->addWidget(m_newCollection);
    buttons->addStretch(1);
    buttons->addWidget(m_done);
    connect(m_newCollection, &QAbstractButton::clicked, this, [this] { setCreating(true); });
    connect(m_done, &QAbstractButton::clicked, this, &QDialog::accept);

    SheetScaffoldContent frame;
    frame.icon = QStringLiteral("bookmark.fill");
    frame.title = QStringLiteral("Add to Collection");
    frame.subtitle = subtitle();
    frame.iconColor = SystemColors::accent();
    frame.contentPadding = 0;
    frame.fillHeight = false;
    // Closing this way undoes nothing: each click has already gone to the store, so reject and
    // accept differ only in the dialog's result.
    frame.onClose = [this] { reject(); };
    // A row without a place gets no badge, and the scaffold is then given a null pointer.
    const std::optional<QString> place = m_row.place();
    auto* badge = place ? new PlaceBadge(*place, false) : nullptr;
    auto* scaffold = new StudioSheetScaffold(frame, badge, scroll, footer);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scaffold);

    // This has to follow the creation of m_list and m_scroll, since the rebuild fills the one and
    // then fits the sheet's height around the other.
    rebuildList();
    connect(&store(), &CollectionsStore::collectionsChanged, this, &SaveToCollectionSheet::rebuildList);
    // The counts in the rows depend on what the shield hides, so a change to it needs the same
    // rebuild as a change in the store. The three signals can share one list because their member
    // pointers have the same type.
    for (auto signal : {&PrivacyShieldStore::isActiveChanged, &PrivacyShieldStore::hideGhostFoldersChanged,
                        &PrivacyShieldStore::cloakedFolderPathsChanged})
        connect(&shield(), signal, this, &SaveToCollectionSheet::rebuildList);
}

// The rest of the class reaches the store through this accessor, never through the pointer, so
// that a null service falls back to the shared store. A store passed in is not owned and must
// outlive the sheet.
CollectionsStore& SaveToCollectionSheet::store() const {
    return m_services.store ? *m_services.store : CollectionsStore::shared();
}

PrivacyShieldStore& SaveToCollectionSheet::shield() const {
    return m_services.shield ? *m_services.shield : PrivacyShieldStore::shared();
}

// Only exactly 1 takes the singular; 0 uses the plural form, as in "0 items".
QString SaveToCollectionSheet::countText(qint64 count) {
    return count == 1 ? StringTable::localized(QStringLiteral("1 item"))
                      : StringTable::formatted(QStringLiteral("%lld items"), {count});
}

QString SaveToCollectionSheet::subtitle() const {
    // The name is masked only when the shield is on and is also set to mask titles; either one
    // alone leaves it readable.
    const bool masked = shield().isActive() && shield().maskTitles();
    return (masked ? PrivacyMasker::mask(m_row.name) : m_row.name) +
           StringTable::localized(QStringLiteral(" · Saves reference only"));
}

// Reads the buttons from the layout, so their order is the one on screen. The pointers hold only
// until the next rebuildList, which deletes every row.
QList<QAbstractButton*> SaveToCollectionSheet::collectionButtons() const {
    QList<QAbstractButton*> buttons;
    for (int i = 0; i < m_list->count(); ++i)
        if (auto* button = qobject_cast<QAbstractButton*>(m_list->itemAt(i)->widget())) buttons << button;
    return buttons;
}

void SaveToCollectionSheet::rebuildList() {
    // takeAt hands the layout item to the caller, and deleting the item does not delete its
    // widget, so both are deleted here. The loop ends when the layout is empty and takeAt returns
    // null.
    while (QLayoutItem* item = m_list->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    std::vector<ProjectCollection> ordered = store().collections();
    // A stable sort keeps the store's order within the pinned and the unpinned group: A, B
    // (pinned), C, D (pinned) becomes B, D, A, C. It works on a local vector, so the store's own
    // order is untouched.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const ProjectCollection& a, const ProjectCollection& b) { return a.isPinned && !b.isPinned; });
    const bool active = shield().isActive();
    for (const ProjectCollection& collection : ordered) {
        // Counts the items that may be shown under the shield's current state, so the number can
        // be lower than the size of the collection.
        const qint64 count = qint64(store().visibleItems(collection.items, active).size());
        auto* button = new CollectionRowButton(collection, store().isSaved(m_row, collection.id), count);
        // The click handler keeps the id, not a reference to the collection, because the sorted
        // vector ends with this method.
        const QUuid id = collection.id;
        // Queued: the click rebuilds the list, which deletes this button.
        connect(button, &QAbstractButton::clicked, this, [this, id] { toggle(id); }, Qt::QueuedConnection);
        m_list->addWidget(button);
    }
    fitHeight();
}

void SaveToCollectionSheet::fitHeight() {
    SheetFitting::fitToContent(this, m_scroll, sheetWidth, listMaxHeight);
}

// Changes the store only. The row's mark follows when collectionsChanged triggers rebuildList.
void SaveToCollectionSheet::toggle(const QUuid& collectionID) {
    CollectionsStore& collections = store();
    const ProjectCollection* collection = collections.collection(collectionID);
    // The click arrives through the event queue, so the collection may have been removed since the
    // button was pressed; then nothing happens.
    if (!collection) return;
    if (!collections.isSaved(m_row, collectionID)) {
        (void)collections.add(m_row, collectionID);
        return;
    }
    for (const CollectionItem& item : collection->items)
        if (CollectionsStore::matches(item, m_row)) {
            // Removes the first item that matches the row and returns at once, because the loop is
            // walking the very list that the removal changes.
            collections.removeItem(item.id, collectionID);
            return;
        }
}

// The name row and the "New Collection…" button take turns: exactly one of them is set visible.
// Clearing the field on the way out also disables Add again through textChanged.
void SaveToCollectionSheet::setCreating(bool creating) {
    m_isCreating = creating;
    if (!creating) m_nameField->clear();
    m_creatingRow->setVisible(creating);
    m_newCollection->setVisible(!creating);
    // Showing or hiding the name row changes the height of the content, so the fit comes after
    // both visibility changes.
    fitHeight();
    // The user asked for the row: what they type next goes into its field.
    // Leaving it hands the keys back to the sheet, whose Return is "Done".
    if (creating) m_nameField->setFocus(Qt::OtherFocusReason);
    else m_done->setFocus(Qt::OtherFocusReason);
}

bool SaveToCollectionSheet::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_nameField && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Key_Return is the main key and Key_Enter the one on the keypad. Returning true ends the
        // event here; passed on, it could reach keyPressEvent, which would close the sheet.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            createAndSave();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void SaveToCollectionSheet::createAndSave() {
    // Spaces and tabs only: a line break is kept as typed.
    QString name = m_nameField->text();
    // Strips both ends and leaves inner blanks alone: "  Summer trip " becomes "Summer trip".
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (!name.isEmpty() && blank(name.front())) name.remove(0, 1);
    while (!name.isEmpty() && blank(name.back())) name.chop(1);
    // A blank name creates nothing and leaves the name row open with its text, ready for more
    // typing.
    if (name.isEmpty()) return;
    // The new collection is held as a local copy, so its id stays usable while the store changes.
    // It has to exist before the row can be added to it.
    const ProjectCollection created = store().createCollection(name);
    (void)store().add(m_row, created.id);
    // Clears and hides the name row and moves the focus to Done, so the next Return closes the
    // sheet.
    setCreating(false);
}

void SaveToCollectionSheet::keyPressEvent(QKeyEvent* event) {
    // Return is the sheet's default action ("Done"); the name field takes
    // its own Return before it gets here.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        accept();
        return;
    }
    // Other keys keep QDialog's own handling, which includes Escape closing the sheet.
    QDialog::keyPressEvent(event);
}
