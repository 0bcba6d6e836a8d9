// The collections drawer's sidebar and its rows.
#include "collections/CollectionsSidebar.h"

#include "collections/CollectionInlineRow.h"
#include "collections/CollectionsDrawerModel.h"
#include "collections/CollectionsStore.h"
#include "collections/DrawerHairline.h"
#include "components/AppTypography.h"
#include "components/ComponentPainter.h"
#include "components/StringTable.h"

#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

using namespace ComponentPainter;
using StringTable::localized;

namespace {

// Non-local URLs are skipped, so a drop of two files and one web link yields two paths. Null data,
// or data without URLs, gives an empty list, which the drag handler takes as a refusal.
QStringList droppedPaths(const QMimeData* data) {
    QStringList paths;
    if (!data || !data->hasUrls()) return paths;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile()) paths << url.toLocalFile();
    return paths;
}

// One collection of the sidebar.
class SidebarRow : public QWidget {
public:
    // A row is a snapshot. It copies the collection and works out the count once, so repainting
    // doesn't run the visibility filter again. Nothing updates a row in place; the sidebar
    // replaces it when the model changes.
    SidebarRow(CollectionsDrawerModel& model, const ProjectCollection& collection, bool selected, QWidget* parent)
        : QWidget(parent), m_model(model), m_collection(collection), m_selected(selected),
          m_count(model.countText(collection)) {
        // rowFor finds the row by this object name, so both must format the id the same way,
        // without braces.
        setObjectName(collection.id.toString(QUuid::WithoutBraces));
        setProperty("selected", selected);
        setProperty("countText", m_count);
        setAcceptDrops(true);
        setFixedHeight(40);
        // Also what entryTexts reports for a row, so it has to stay the plain collection name.
        setAccessibleName(collection.name);
        // False for every row when no rename is open, since an empty optional equals no id. The
        // field starts from the model's text, not the stored name, so a rebuild in the middle of a
        // rename keeps what was typed.
        if (model.renamingCollectionID() == collection.id) {
            m_field = new QLineEdit(model.renameText(), this);
            m_field->setObjectName(QStringLiteral("sidebarRenameField"));
            m_field->setFrame(false);
            m_field->setPlaceholderText(localized(QStringLiteral("Name")));
            m_field->setFont(AppTypography::system(12, QFont::Medium));
            m_field->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; color: %1; }")
                                       .arg(color(SystemColors::primary()).name(QColor::HexArgb)));
            // Asking uses up the request, so later rebuilds don't take the focus again. The row
            // isn't in the layout yet while it is being constructed, so the focus waits for the
            // next turn of the event loop; the guarded pointer covers a field deleted before then.
            if (model.takeRenameFocus()) {
                QPointer<QLineEdit> field = m_field;
                QTimer::singleShot(0, this, [field] { if (field) field->setFocus(Qt::OtherFocusReason); });
            }
            connect(m_field, &QLineEdit::textEdited, this, [this](const QString& text) { m_model.setRenameText(text); });
            const QUuid id = collection.id;
            // Queued, because finishing the rename can rebuild the sidebar and delete this field
            // while it is still emitting returnPressed. The id is copied for the same reason.
            connect(m_field, &QLineEdit::returnPressed, this, [this, id] { m_model.finalizeRename(id); },
                    Qt::QueuedConnection);
        }
    }

protected:
    void resizeEvent(QResizeEvent*) override {
        // Starts 2 px left of the painted name's place. In a row 164 px wide (the 180 px sidebar
        // less its two 8 px margins) the field runs from x 30 to 138, which leaves the pin's area
        // on the right free.
        if (m_field) m_field->setGeometry(int(nameLeft()) - 2, 3, int(width() - nameLeft() - 24), 20);
    }

    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25);
        // Rows show their selection only: no hover and no drop-target fill.
        if (m_selected)
            fillAndStroke(painter, rounded(box, 10), color(SystemColors::primary(), 0.13), color(SystemColors::primary(), 0.06));
        const bool pinned = m_collection.isPinned;
        symbol(painter, pinned ? QStringLiteral("pin.circle.fill") : QStringLiteral("folder.fill"),
               QRectF(8, 0, 16, height()), 13, m_selected ? color(SystemColors::accent()) : color(Tokens::tokenIconMono()));
        const double left = nameLeft();
        // A pinned row keeps 22 px for the small pin drawn from width - 20. At 164 px the texts
        // end at 142 and the pin starts at 144; an unpinned row's texts run to 156.
        const double right = width() - (pinned ? 22 : 8);
        // While the row is being renamed the field has a transparent background, so a name painted
        // here would show through it.
        if (!m_field)
            text(painter, QRectF(left, 5, right - left, 17), m_collection.name,
                 AppTypography::system(12, m_selected ? QFont::DemiBold : QFont::Normal), color(SystemColors::primary()));
        const QFont count = AppTypography::system(10, QFont::Normal);
        text(painter, QRectF(left, 22, right - left, 14), m_count, count, color(SystemColors::secondary()));
        if (pinned)
            symbol(painter, QStringLiteral("pin.fill"), QRectF(width() - 20, 0, 10, height()), 8,
                   color(SystemColors::secondary()));
    }

    void mouseReleaseEvent(QMouseEvent* event) override {
        // A release outside the row selects nothing, so a press can be called off by dragging away
        // before letting go.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
            const QUuid id = m_collection.id;
            CollectionsDrawerModel* model = &m_model;
            // The selection rebuilds the sidebar, which deletes this row.
            QMetaObject::invokeMethod(model, [model, id] { model->select(id); }, Qt::QueuedConnection);
        }
    }

    void contextMenuEvent(QContextMenuEvent* event) override {
        // The menu is the row's child and popup() returns at once, so it lives on the heap and
        // deletes itself when closed. A rebuild that deletes the row takes an open menu with it.
        auto* menu = new QMenu(this);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        CollectionsDrawerModel* model = &m_model;
        const QUuid id = m_collection.id;
        // Wraps an action so that triggering it only posts it to the model. It then runs after the
        // menu's own signal has been handled, when a rebuild may delete the row and its menu. The
        // closures therefore hold the model and the id, never the row.
        const auto later = [model](std::function<void(CollectionsDrawerModel&)> action) {
            return [model, action] { QMetaObject::invokeMethod(model, [model, action] { action(*model); }, Qt::QueuedConnection); };
        };
        connect(menu->addAction(localized(m_collection.isPinned ? QStringLiteral("Unpin Collection")
                                                                : QStringLiteral("Pin Collection to Top"))),
                &QAction::triggered, menu, later([id](CollectionsDrawerModel& m) { m.togglePin(id); }));
        menu->addSeparator();
        connect(menu->addAction(localized(QStringLiteral("Rename…"))), &QAction::triggered, menu,
                later([id](CollectionsDrawerModel& m) { m.beginRename(id); }));
        menu->addSeparator();
        connect(menu->addAction(localized(QStringLiteral("Delete Collection"))), &QAction::triggered, menu,
                later([id](CollectionsDrawerModel& m) { m.deleteCollection(id); }));
        menu->popup(event->globalPos());
    }

    void dragEnterEvent(QDragEnterEvent* event) override {
        // Accepting the enter event is what lets a drop on this row follow, so anything without a
        // local file is turned away here.
        if (droppedPaths(event->mimeData()).isEmpty()) return event->ignore();
        event->acceptProposedAction();
    }
    void dropEvent(QDropEvent* event) override {
        // The paths are copied out now because the mime data belongs to the drag and can't be
        // relied on after this event. The model then adds them from the event loop, when a rebuild
        // may already have replaced this row.
        const QStringList paths = droppedPaths(event->mimeData());
        event->acceptProposedAction();
        CollectionsDrawerModel* model = &m_model;
        const QUuid id = m_collection.id;
        QMetaObject::invokeMethod(model, [model, paths, id] { model->addDroppedURLs(paths, id); }, Qt::QueuedConnection);
    }

private:
    // Left edge of the name: 8 px margin, 16 px symbol and 8 px gap, 32 in all. The painted texts
    // and the rename field both use it.
    static double nameLeft() { return 8 + 16 + 8; }

    // Held by reference, so the model must outlive the row.
    CollectionsDrawerModel& m_model;
    ProjectCollection m_collection;
    bool m_selected;
    QString m_count;
    // Null unless this collection is being renamed; resizing and painting both check it.
    QLineEdit* m_field = nullptr;
};

// "Pinned" (after the pin symbol) or "Collections": small, semibold, secondary.
class SidebarHeader : public QWidget {
public:
    SidebarHeader(QString title, bool pin, QWidget* parent) : QWidget(parent), m_title(std::move(title)), m_pin(pin) {
        setObjectName(QStringLiteral("sidebarHeader"));
        // entryTexts recognises a header by this name and reads its title from the property,
        // because the class has no Q_OBJECT for a qobject_cast to use.
        setProperty("title", m_title);
        setFixedHeight(22);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        double x = 8;
        const QColor ink = color(SystemColors::secondary());
        if (m_pin) {
            symbol(painter, QStringLiteral("pin.fill"), QRectF(x, 6, 10, height() - 6), 9, ink);
            // The title moves from x 8 to x 22: a 10 px pin and a 4 px gap.
            x += 14;
        }
        text(painter, QRectF(x, 6, width() - x - 8, height() - 6), m_title, AppTypography::system(10, QFont::DemiBold), ink);
    }

private:
    QString m_title;
    bool m_pin;
};

} // namespace

CollectionsSidebar::CollectionsSidebar(CollectionsDrawerModel& model, QWidget* parent)
    : QScrollArea(parent), m_model(model) {
    setObjectName(QStringLiteral("collectionsSidebar"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFixedWidth(CollectionsDrawerModel::sidebarWidth);
    m_content = new QWidget;
    m_content->setAutoFillBackground(false);
    m_column = new QVBoxLayout(m_content);
    m_column->setContentsMargins(8, 8, 8, 8);
    m_column->setSpacing(2);
    setWidget(m_content);
    // The drawer's canvas shows through (setWidget turns the fill on).
    m_content->setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    // Each change of the model rebuilds the whole column. The direct call below fills it the first
    // time, since no signal announces the state the model already has.
    connect(&m_model, &CollectionsDrawerModel::changed, this, &CollectionsSidebar::rebuild);
    rebuild();
}

void CollectionsSidebar::rebuild() {
    // The widgets are deleted at once, not with deleteLater, so a row must not cause a rebuild
    // from inside its own event handler; that is why the rows queue their calls to the model. The
    // closing stretch has no widget, and deleting null does nothing.
    while (QLayoutItem* item = m_column->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // Looked up once for the whole pass. With no active collection no row is drawn selected.
    const std::optional<ProjectCollection> active = m_model.activeCollection();
    using Kind = CollectionsDrawerModel::SidebarEntry::Kind;
    for (const CollectionsDrawerModel::SidebarEntry& entry : m_model.sidebarEntries()) {
        switch (entry.kind) {
        // Created without a parent; addWidget gives it to m_content, which owns the layout, as the
        // other entries are given it directly.
        case Kind::createRow: m_column->addWidget(new CollectionInlineRow(m_model, CollectionInlineRow::Mode::create)); break;
        case Kind::header: m_column->addWidget(new SidebarHeader(entry.title, entry.pinSymbol, m_content)); break;
        case Kind::hairline: m_column->addWidget(new DrawerHairline(Qt::Horizontal, m_content)); break;
        case Kind::row:
            // An entry of kind row must carry its collection, as it is dereferenced here without a
            // check.
            m_column->addWidget(new SidebarRow(m_model, *entry.collection, active && active->id == entry.collection->id,
                                               m_content));
            break;
        }
    }
    // Takes up the spare height so that short lists stay at the top.
    m_column->addStretch(1);
}

QWidget* CollectionsSidebar::rowFor(const QUuid& id) const {
    return m_content->findChild<QWidget*>(id.toString(QUuid::WithoutBraces));
}

QStringList CollectionsSidebar::entryTexts() const {
    QStringList texts;
    for (int i = 0; i < m_column->count(); ++i) {
        QWidget* widget = m_column->itemAt(i)->widget();
        // The stretch at the end is a layout item without a widget.
        if (!widget) continue;
        if (qobject_cast<CollectionInlineRow*>(widget)) texts << QStringLiteral("+");
        else if (qobject_cast<DrawerHairline*>(widget)) texts << QStringLiteral("—");
        else if (widget->objectName() == QLatin1String("sidebarHeader")) texts << widget->property("title").toString();
        else texts << widget->accessibleName();
    }
    return texts;
}
