#include "studio/sidebar/SidebarCollectionsSection.h"

#include "collections/CollectionsStore.h"
#include "components/DesignTokens.h"
#include "components/PlatformFlags.h"
#include "components/StringTable.h"
#include "components/StudioAnimation.h"
#include "components/SymbolIcons.h"
#include "components/ToastManager.h"
#include "prefs/PrivacyMasker.h"
#include "prefs/PrivacyShieldStore.h"
#include "appcore/AppModel.h"
#include "studio/sidebar/SidebarItemRow.h"
#include "studio/sidebar/SidebarNameField.h"
#include "searchstate/SearchModel.h"
#include "searchstate/StudioNavSection.h"
#include "components/StudioFadeIn.h"
#include "studio/window/StudioWindowContext.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGraphicsOpacityEffect>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPointer>
#include <QPropertyAnimation>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString folderSymbol = QStringLiteral("folder");
const QString pinnedSymbol = QStringLiteral("pin.fill");
const QString savedSearchSymbol = QStringLiteral("magnifyingglass");

QString localized(const char* key)
{
    return StringTable::localized(QString::fromUtf8(key));
}

// The sidebar's own motion: a spring of response 0.22 s and damping 1.0, a
// short ease-out under reduce motion; read when the change happens.
MotionSpec sidebarMotion()
{
    if (PlatformFlags::shared().reduceMotion()) return StudioAnimation::easeOutFor(0.05, 0.05, true);
    return StudioAnimation::spring(0.22, 1.0);
}

// A name inside a toast, masked while the privacy shield is on.
QString shownName(const QString& name)
{
    return PrivacyShieldStore::shared().isActive() ? PrivacyMasker::mask(name) : name;
}

// The header's "+": the symbol at 10 px semibold in the secondary colour,
// centred in a 16 × 16 square that takes clicks over its whole area.
class NewCollectionButton : public QToolButton {
public:
    explicit NewCollectionButton(QWidget* parent) : QToolButton(parent)
    {
        setObjectName(QStringLiteral("newCollectionButton"));
        setFixedSize(16, 16);
        setFocusPolicy(Qt::NoFocus);
        setCursor(Qt::ArrowCursor);
        setAutoRaise(true);
        setToolTip(localized("New Collection…"));
        setAccessibleName(localized("New Collection"));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        QColor colour = SystemColors::secondary().current();
        if (isDown()) colour.setAlphaF(colour.alphaF() * 0.6);
        const QPixmap symbol =
            SymbolIcons::pixmap(QStringLiteral("plus"), 10, colour, devicePixelRatioF());
        const QSizeF size = QSizeF(symbol.size()) / symbol.devicePixelRatio();
        painter.drawPixmap(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), symbol);
    }
};

void forgetHover(QWidget* row)
{
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(row, &leave);
}

} // namespace

SidebarCollectionsSection::SidebarCollectionsSection(StudioWindowContext& context, QWidget* parent)
    : SidebarSectionView(parent), m_context(context)
{
    setObjectName(QStringLiteral("sidebarCollectionsSection"));
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(2);

    CollectionsStore& collections = store();
    connect(&collections, &CollectionsStore::collectionsChanged, this, &SidebarCollectionsSection::rebuildRows);
    connect(&collections, &CollectionsStore::smartBinsChanged, this, &SidebarCollectionsSection::rebuildRows);
    connect(&m_context.search, &SearchModel::changed, this, [this](SearchModel::Field field) {
        if (field == SearchModel::Field::navSection) refreshSelection();
    });
    connect(&m_context.model, &AppModel::settingsChanged, this, &SidebarCollectionsSection::rebuildRows);
    PrivacyShieldStore& shield = PrivacyShieldStore::shared();
    connect(&shield, &PrivacyShieldStore::isActiveChanged, this, &SidebarCollectionsSection::rebuildRows);
    connect(&shield, &PrivacyShieldStore::hideGhostFoldersChanged, this, &SidebarCollectionsSection::rebuildRows);
    connect(&shield, &PrivacyShieldStore::cloakedFolderPathsChanged, this, &SidebarCollectionsSection::rebuildRows);
    rebuildRows();
}

SidebarCollectionsSection::~SidebarCollectionsSection() = default;

// The two name fields are made when first needed: most windows never name a
// collection, and a text field's first making loads fonts before the first
// paint.
SidebarNameField* SidebarCollectionsSection::newCollectionField()
{
    if (m_newField) return m_newField;
    m_newField = new SidebarNameField(this);
    m_newField->setObjectName(QStringLiteral("newCollectionField"));
    m_newField->setIcon(folderSymbol);
    m_newField->setPlaceholder(localized("Collection name…"));
    m_newField->hide();
    connect(m_newField, &SidebarNameField::submitted, this, &SidebarCollectionsSection::submitNewCollection);
    connect(m_newField, &SidebarNameField::cancelled, this, &SidebarCollectionsSection::cancelNewCollection);
    connect(m_newField, &SidebarNameField::focusLeft, this, &SidebarCollectionsSection::newFieldLostFocus);
    placeWidgets();
    return m_newField;
}

SidebarNameField* SidebarCollectionsSection::renameField()
{
    if (m_renameField) return m_renameField;
    m_renameField = new SidebarNameField(this);
    m_renameField->setObjectName(QStringLiteral("renameField"));
    m_renameField->hide();
    connect(m_renameField, &SidebarNameField::submitted, this, &SidebarCollectionsSection::commitRename);
    connect(m_renameField, &SidebarNameField::cancelled, this, &SidebarCollectionsSection::endRename);
    // The focus leaving the field commits, but only while that field is
    // still the one being edited (not after Return or Escape ended it).
    connect(m_renameField, &SidebarNameField::focusLeft, this, [this] {
        if (m_editingID) commitRename();
    });
    return m_renameField;
}

CollectionsStore& SidebarCollectionsSection::store() const
{
    return CollectionsStore::shared();
}

QWidget* SidebarCollectionsSection::makeHeaderTrailing(QWidget* parent)
{
    auto* button = new NewCollectionButton(parent);
    connect(button, &QToolButton::clicked, this, &SidebarCollectionsSection::beginNewCollection);
    return button;
}

// MARK: rows

void SidebarCollectionsSection::rebuildRows()
{
    const CollectionsStore& collections = store();
    const bool shieldActive = PrivacyShieldStore::shared().isActive();
    const bool showCounts = m_context.model.settings().showSidebarItemCounts;

    // Rows left over when the lists shrink wait hidden for reuse instead of
    // being deleted: a menu or a drop may still be running in one of them.
    auto rowAt = [this](std::vector<SidebarItemRow*>& rows, std::vector<SidebarItemRow*>& spare, std::size_t index,
                        bool takesDrops) {
        if (index < rows.size()) return rows[index];
        SidebarItemRow* row = nullptr;
        if (!spare.empty()) {
            row = spare.back();
            spare.pop_back();
        } else {
            row = new SidebarItemRow(this);
            row->setIconToken(Tokens::tokenIconMono());
            row->setAcceptDrops(takesDrops);
            row->installEventFilter(this);
        }
        rows.push_back(row);
        return row;
    };
    auto trim = [this](std::vector<SidebarItemRow*>& rows, std::vector<SidebarItemRow*>& spare, std::size_t count) {
        while (rows.size() > count) {
            SidebarItemRow* row = rows.back();
            rows.pop_back();
            m_layout->removeWidget(row);
            forgetHover(row);
            row->hide();
            row->setAction({});
            spare.push_back(row);
        }
    };

    m_collectionEntries.clear();
    for (std::size_t i = 0; i < collections.collections().size(); ++i) {
        const ProjectCollection& collection = collections.collections()[i];
        SidebarItemRow* row = rowAt(m_collectionRows, m_spareCollectionRows, i, true);
        const std::size_t visible = collections.visibleItems(collection.items, shieldActive).size();
        row->setTitle(collection.name);
        row->setIcon(collection.isPinned ? pinnedSymbol : folderSymbol);
        row->setCount(visible == 0 ? std::nullopt : std::optional<long long>(static_cast<long long>(visible)));
        row->setShowCount(showCounts);
        const QUuid id = collection.id;
        row->setAction([this, id] { m_context.search.browse(StudioNavSection::bin(id), true); });
        m_collectionEntries.push_back({Kind::collection, id});
    }
    trim(m_collectionRows, m_spareCollectionRows, m_collectionEntries.size());

    m_savedSearchEntries.clear();
    for (std::size_t i = 0; i < collections.smartBins().size(); ++i) {
        const SmartBin& bin = collections.smartBins()[i];
        SidebarItemRow* row = rowAt(m_savedSearchRows, m_spareSavedSearchRows, i, false);
        row->setTitle(bin.name);
        row->setIcon(savedSearchSymbol);
        row->setCount(std::nullopt);
        row->setShowCount(false);
        const QUuid id = bin.id;
        row->setAction([this, id] { runSavedSearch(id); });
        m_savedSearchEntries.push_back({Kind::savedSearch, id});
    }
    trim(m_savedSearchRows, m_spareSavedSearchRows, m_savedSearchEntries.size());

    // An item deleted elsewhere ends its rename without a change.
    if (m_editingID && !kindOf(*m_editingID)) endRename();
    else if (m_editingID) showRenameField();
    refreshSelection();
    placeWidgets();
    Q_EMIT contentChanged();
}

void SidebarCollectionsSection::refreshSelection()
{
    const StudioNavSection& shown = m_context.search.navSection();
    for (std::size_t i = 0; i < m_collectionRows.size(); ++i)
        m_collectionRows[i]->setSelected(shown == StudioNavSection::bin(m_collectionEntries[i].id));
    for (std::size_t i = 0; i < m_savedSearchRows.size(); ++i)
        m_savedSearchRows[i]->setSelected(shown == StudioNavSection::smartBin(m_savedSearchEntries[i].id));
}

void SidebarCollectionsSection::placeWidgets()
{
    while (m_layout->count() > 0) delete m_layout->takeAt(0);
    if (m_newField) m_layout->addWidget(m_newField);
    auto place = [this](const std::vector<SidebarItemRow*>& rows, const std::vector<Entry>& entries) {
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const bool editing = m_editingID && *m_editingID == entries[i].id;
            if (editing) m_layout->addWidget(renameField());
            m_layout->addWidget(rows[i]);
            // A hidden row hears no leave of the pointer; tell it before it
            // goes, so it does not come back drawn as hovered.
            if (editing && rows[i]->isVisible()) forgetHover(rows[i]);
            rows[i]->setVisible(!editing);
        }
    };
    place(m_collectionRows, m_collectionEntries);
    place(m_savedSearchRows, m_savedSearchEntries);
    if (m_renameField) m_renameField->setVisible(m_editingID.has_value());
}

std::optional<QUuid> SidebarCollectionsSection::idOfRow(const SidebarItemRow* row) const
{
    for (std::size_t i = 0; i < m_collectionRows.size(); ++i)
        if (m_collectionRows[i] == row) return m_collectionEntries[i].id;
    for (std::size_t i = 0; i < m_savedSearchRows.size(); ++i)
        if (m_savedSearchRows[i] == row) return m_savedSearchEntries[i].id;
    return std::nullopt;
}

std::optional<SidebarCollectionsSection::Kind> SidebarCollectionsSection::kindOf(const QUuid& id) const
{
    for (const Entry& entry : m_collectionEntries)
        if (entry.id == id) return Kind::collection;
    for (const Entry& entry : m_savedSearchEntries)
        if (entry.id == id) return Kind::savedSearch;
    return std::nullopt;
}

void SidebarCollectionsSection::runSavedSearch(const QUuid& id)
{
    for (const SmartBin& bin : store().smartBins()) {
        if (bin.id != id) continue;
        m_context.search.openSmartBin(bin, true);
        return;
    }
}

// MARK: the new-collection field

void SidebarCollectionsSection::beginNewCollection()
{
    if (m_creating) return;
    setCreating(true, true);
}

void SidebarCollectionsSection::cancelNewCollection()
{
    setCreating(false, true);
    if (m_newField) m_newField->setText(QString());
}

void SidebarCollectionsSection::submitNewCollection()
{
    if (!m_creating) return;
    const QString name = SidebarNameField::trimmedName(m_newField->text());
    if (name.isEmpty()) {
        cancelNewCollection();
        return;
    }
    const ProjectCollection created = store().createCollection(name);
    m_context.search.browse(StudioNavSection::bin(created.id), true);
    setCreating(false, false);
    m_newField->setText(QString());
}

void SidebarCollectionsSection::newFieldLostFocus()
{
    // A name typed so far stays, field open, until Return or Escape.
    if (m_creating && SidebarNameField::trimmedName(m_newField->text()).isEmpty()) cancelNewCollection();
}

void SidebarCollectionsSection::setCreating(bool creating, bool animated)
{
    if (creating == m_creating) return;
    m_creating = creating;
    if (creating) newCollectionField();
    if (m_fadeOut) {
        m_fadeOut->stop();
        m_fadeOut->deleteLater();
    }
    m_newField->setGraphicsEffect(nullptr);
    m_newField->setEnabled(true);
    if (creating) {
        m_newField->show();
        // Folded away, the field shows and takes the focus when the section
        // is unfolded (showEvent).
        if (isVisible()) {
            if (animated) StudioFadeIn::run(m_newField, sidebarMotion());
            m_newField->takeFocus();
        }
    } else if (animated && m_newField->isVisible()) {
        // Fades out; the field gives up the focus at once so typing cannot
        // reach a closing field.
        m_newField->setEnabled(false);
        auto* effect = new QGraphicsOpacityEffect(m_newField);
        m_newField->setGraphicsEffect(effect);
        const MotionSpec motion = sidebarMotion();
        auto* fade = new QPropertyAnimation(effect, "opacity", m_newField);
        m_fadeOut = fade;
        fade->setDuration(motion.milliseconds());
        fade->setEasingCurve(motion.curve);
        fade->setStartValue(1.0);
        fade->setEndValue(0.0);
        connect(fade, &QPropertyAnimation::finished, this, [this, fade] {
            fade->deleteLater();
            m_newField->setGraphicsEffect(nullptr);
            m_newField->setEnabled(true);
            if (!m_creating) m_newField->hide();
        });
        fade->start();
    } else {
        m_newField->hide();
    }
    Q_EMIT contentChanged();
}

// MARK: renaming

void SidebarCollectionsSection::beginRename(const QUuid& id)
{
    const std::optional<Kind> kind = kindOf(id);
    if (!kind) return;
    QString name;
    if (*kind == Kind::collection) {
        if (const ProjectCollection* collection = store().collection(id)) name = collection->name;
    } else {
        for (const SmartBin& bin : store().smartBins())
            if (bin.id == id) name = bin.name;
    }
    m_editingID = id;
    renameField()->setText(name);
    showRenameField();
    placeWidgets();
    if (isVisible()) m_renameField->takeFocus();
}

void SidebarCollectionsSection::showRenameField()
{
    const QUuid id = *m_editingID;
    SidebarNameField* field = renameField();
    if (kindOf(id) == Kind::collection) {
        const ProjectCollection* collection = store().collection(id);
        field->setIcon(collection && collection->isPinned ? pinnedSymbol : folderSymbol);
        field->setPlaceholder(localized("Collection name…"));
    } else {
        field->setIcon(savedSearchSymbol);
        field->setPlaceholder(localized("Saved search name…"));
    }
}

void SidebarCollectionsSection::commitRename()
{
    if (!m_editingID || m_committing) return;
    m_committing = true;
    const QUuid id = *m_editingID;
    const QString name = SidebarNameField::trimmedName(m_renameField->text());
    if (!name.isEmpty()) {
        if (kindOf(id) == Kind::collection) store().renameCollection(id, name);
        else store().renameSmartBin(id, name);
    }
    m_committing = false;
    endRename();
}

void SidebarCollectionsSection::endRename()
{
    if (!m_editingID) return;
    m_editingID.reset();
    m_renameField->setText(QString());
    placeWidgets();
}

// MARK: menus, deleting, drops

void SidebarCollectionsSection::fillCollectionMenu(QMenu& menu, const QUuid& id)
{
    const ProjectCollection* collection = store().collection(id);
    if (!collection) return;
    menu.addAction(localized("Rename Collection…"), this, [this, id] { beginRename(id); });
    menu.addAction(collection->isPinned ? localized("Unpin Collection") : localized("Pin Collection to Top"), this,
                   [this, id] { store().togglePin(id); });
    menu.addSeparator();
    menu.addAction(localized("Delete Collection"), this, [this, id] { deleteCollection(id); });
}

void SidebarCollectionsSection::fillSavedSearchMenu(QMenu& menu, const QUuid& id)
{
    menu.addAction(localized("Run Saved Search"), this, [this, id] { runSavedSearch(id); });
    menu.addAction(localized("Rename Saved Search…"), this, [this, id] { beginRename(id); });
    menu.addSeparator();
    menu.addAction(localized("Delete Saved Search"), this, [this, id] { deleteSavedSearch(id); });
}

void SidebarCollectionsSection::showRowMenu(SidebarItemRow* row, const QPoint& globalPos)
{
    const std::optional<QUuid> id = idOfRow(row);
    if (!id) return;
    QMenu menu(this);
    if (kindOf(*id) == Kind::collection) fillCollectionMenu(menu, *id);
    else fillSavedSearchMenu(menu, *id);
    if (!menu.isEmpty()) menu.exec(globalPos);
}

std::function<void()> SidebarCollectionsSection::offerUndo(const QString& action, std::function<void()> undo)
{
    // The browsing window's views are the page these edits are undone on.
    PageUndoHistory::Entry entry;
    entry.action = action;
    entry.undo = std::move(undo);
    PageUndoHistory& history = m_context.search.undoHistory();
    return history.undoAction(history.push(std::move(entry)));
}

void SidebarCollectionsSection::deleteCollection(const QUuid& id)
{
    CollectionsStore& collections = store();
    const std::vector<ProjectCollection>& list = collections.collections();
    const auto found = std::find_if(list.begin(), list.end(), [&id](const ProjectCollection& c) { return c.id == id; });
    if (found == list.end()) return;
    const ProjectCollection record = *found;
    const std::size_t index = std::size_t(found - list.begin());
    collections.deleteCollection(id);
    const bool wasShown = m_context.search.navSection() == StudioNavSection::bin(id);
    if (wasShown) m_context.search.browse(StudioNavSection::library(), true);

    QPointer<SidebarCollectionsSection> self(this);
    ToastManager::shared().show(StringTable::formatted(QStringLiteral("Deleted \u201C%@\u201D"), {shownName(record.name)}),
                                QStringLiteral("trash.fill"), std::nullopt, localized("Undo"),
                                offerUndo(localized("Delete Collection"), [self, record, index, wasShown] {
                                    CollectionsStore::shared().restoreCollection(record, index);
                                    // Back to the collection when the delete had left it for Home.
                                    if (self && wasShown
                                        && self->m_context.search.navSection() == StudioNavSection::library())
                                        self->m_context.search.browse(StudioNavSection::bin(record.id), true);
                                }));
}

void SidebarCollectionsSection::deleteSavedSearch(const QUuid& id)
{
    CollectionsStore& collections = store();
    const std::vector<SmartBin>& list = collections.smartBins();
    const auto found = std::find_if(list.begin(), list.end(), [&id](const SmartBin& bin) { return bin.id == id; });
    if (found == list.end()) return;
    const SmartBin record = *found;
    const std::size_t index = std::size_t(found - list.begin());
    collections.deleteSmartBin(id);
    const bool wasShown = m_context.search.navSection() == StudioNavSection::smartBin(id);
    if (wasShown) m_context.search.browse(StudioNavSection::library(), true);

    QPointer<SidebarCollectionsSection> self(this);
    ToastManager::shared().show(StringTable::formatted(QStringLiteral("Deleted \u201C%@\u201D"), {shownName(record.name)}),
                                QStringLiteral("trash.fill"), std::nullopt, localized("Undo"),
                                offerUndo(localized("Delete Saved Search"), [self, record, index, wasShown] {
                                    CollectionsStore::shared().restoreSmartBin(record, index);
                                    if (self && wasShown
                                        && self->m_context.search.navSection() == StudioNavSection::library())
                                        self->m_context.search.openSmartBin(record, true);
                                }));
}

void SidebarCollectionsSection::dropFiles(const QUuid& collectionID, const QList<QUrl>& urls)
{
    CollectionsStore& collections = store();
    const ProjectCollection* collection = collections.collection(collectionID);
    if (!collection) return;
    // The name the row showed when the drop began.
    const QString name = collection->name;
    long long added = 0;
    for (const QUrl& url : urls) {
        // An item that is not a local file has no path to add; it is skipped.
        if (!url.isLocalFile() || url.toLocalFile().isEmpty()) continue;
        if (collections.add(url.toLocalFile(), collectionID)) ++added;
    }
    if (added == 0) return;
    const QString message = added == 1
                                ? StringTable::formatted(QStringLiteral("Added 1 file to %@"), {shownName(name)})
                                : StringTable::formatted(QStringLiteral("Added %lld files to %@"),
                                                         {qint64(added), shownName(name)});
    ToastManager::shared().show(message, QStringLiteral("folder.badge.plus"));
}

// MARK: events

void SidebarCollectionsSection::showEvent(QShowEvent* event)
{
    SidebarSectionView::showEvent(event);
    // A field opened while the section was folded takes the focus now.
    if (m_editingID) m_renameField->takeFocus();
    else if (m_creating && !m_newField->lineEdit()->hasFocus()) m_newField->takeFocus();
}

bool SidebarCollectionsSection::eventFilter(QObject* watched, QEvent* event)
{
    auto* row = qobject_cast<SidebarItemRow*>(watched);
    if (!row) return SidebarSectionView::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::ContextMenu:
        showRowMenu(row, static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // Collection rows take file drops without a highlight of their own.
        auto* drag = static_cast<QDropEvent*>(event);
        if (!row->acceptDrops() || !drag->mimeData()->hasUrls()) return false;
        drag->acceptProposedAction();
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        const std::optional<QUuid> id = idOfRow(row);
        if (!row->acceptDrops() || !id) return false;
        // Taken as handled whatever it holds.
        drop->acceptProposedAction();
        dropFiles(*id, drop->mimeData()->urls());
        return true;
    }
    default:
        return SidebarSectionView::eventFilter(watched, event);
    }
}
