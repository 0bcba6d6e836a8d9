// The drawer's tags card (see the header).
#include "fileinfo/DrawerTagsCard.h"

#include "appcore/GuiThread.h"
#include "components/AppTypography.h"
#include "components/OffGuiThread.h"
#include "components/StringTable.h"
#include "components/ToastManager.h"
#include "fileinfo/DrawerCapsuleButton.h"
#include "prefs/CoreNotifications.h"
#include "components/FlowRow.h"
#include "components/InspectorNewTagField.h"
#include "components/InspectorTagChip.h"
#include "files/TagWriteQueue.h"
#include "tags/FinderTag.h"
#include "tags/FinderTagRegistry.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QVBoxLayout>

DrawerTagsCard::DrawerTagsCard(const ResultRow& row, QWidget* parent)
    : DrawerCard(QStringLiteral("Finder Tags"), QStringLiteral("tag"), parent), m_row(row)
{
    setObjectName(QStringLiteral("drawerTagsCard"));

    // The menu button sits at the trailing end of the card's title row.
    DrawerCapsuleButton::Look look;
    look.symbolPixels = 10;
    look.symbolWeight = QFont::DemiBold;
    look.titlePixels = 10.5;
    look.horizontalInset = 7;
    look.verticalInset = 3;
    look.gap = 3;
    look.borderOpacity = 0.08;
    look.ink = &Tokens::tokenIconMono();
    m_addButton = new DrawerCapsuleButton(QStringLiteral("plus"), say("Add Tag"), look, this);
    m_addButton->setObjectName(QStringLiteral("drawerAddTag"));
    connect(m_addButton, &QAbstractButton::clicked, this, &DrawerTagsCard::showTagMenu);
    // "Finder Tags" names the card to the drawer; here it reads in this
    // desktop's words.
    if (auto* column = qobject_cast<QVBoxLayout*>(layout()))
        if (auto* titleRow = qobject_cast<QHBoxLayout*>(column->itemAt(0)->layout())) {
            if (auto* shownTitle = qobject_cast<QLabel*>(titleRow->itemAt(1)->widget()))
                shownTitle->setText(StringTable::localized(title()));
            titleRow->addWidget(m_addButton, 0, Qt::AlignVCenter);
        }

    m_field = new InspectorNewTagField(this);
    m_field->setObjectName(QStringLiteral("drawerNewTagField"));
    m_field->hide();
    connect(m_field, &InspectorNewTagField::textEdited, this, [this](const QString& text) { m_newTagName = text; });
    connect(m_field, &InspectorNewTagField::submitted, this, [this](const QString& text) {
        m_newTagName = text;
        submitNewTag();
    });
    connect(m_field, &InspectorNewTagField::cancelled, this, &DrawerTagsCard::cancelNewTag);
    auto* fieldRow = new QWidget;
    auto* fieldLine = new QHBoxLayout(fieldRow);
    fieldLine->setContentsMargins(0, 0, 0, 0);
    fieldLine->addWidget(m_field);
    fieldLine->addStretch(1);
    addRow(fieldRow);

    m_emptyText = new QLabel(say("No Finder tags applied to this file."));
    m_emptyText->setObjectName(QStringLiteral("noTags"));
    m_emptyText->setFont(AppTypography::system(11));
    m_emptyText->setForegroundRole(QPalette::PlaceholderText);
    m_emptyText->setContentsMargins(0, 2, 0, 2);
    addRow(m_emptyText);

    m_chipArea = new QWidget;
    m_flow = new FlowRow(6, false, m_chipArea);
    m_flow->setContentsMargins(0, 0, 0, 0);
    addRow(m_chipArea);

    // Writes may come from any thread (a menu's worker); the card rereads on its own.
    QPointer<DrawerTagsCard> self(this);
    m_tagObserver = NotificationCenter::defaultCenter().addObserver(
        CoreNotifications::tagsDidChangeNotification, [self](const QString&, const NotificationCenter::Payload&) {
            GuiThread::post(
                [self] {
                    if (self) self->readTags();
                });
        });

    rebuildChips();
    readTags();
}

DrawerTagsCard::~DrawerTagsCard() { m_tagObserver.reset(); }

void DrawerTagsCard::setRow(const ResultRow& row)
{
    // The new-tag field keeps its state and text; the chips wait for the new
    // row's tags (a read for the old row no longer lands).
    m_row = row;
    readTags();
}

QStringList DrawerTagsCard::shownTags() const
{
    QStringList names;
    for (const FileTag& tag : m_fileTags) names << tag.name;
    return names;
}

QString DrawerTagsCard::addButtonTitle() const { return m_addButton->title(); }

// MARK: reading

void DrawerTagsCard::readTags()
{
    const quint64 generation = ++m_readGeneration;
    const QString path = m_row.url;
    if (path.isEmpty()) {
        showTags({});
        return;
    }
    // On the tag queue, so a read asked for after a write sees it.
    OffGuiThread::run<QList<FileTag>>(
        this, [path] { return FinderTag::readTags(path); },
        [this, generation, path](QList<FileTag> tags) {
            if (generation != m_readGeneration || path != m_row.url) return;
            showTags(std::vector<FileTag>(tags.begin(), tags.end()));
        },
        &TagWriteQueue::pool());
}

void DrawerTagsCard::showTags(const std::vector<FileTag>& tags)
{
    if (tags != m_fileTags) {
        m_fileTags = tags;
        rebuildChips();
    }
    Q_EMIT tagsShown();
}

void DrawerTagsCard::rebuildChips()
{
    while (QLayoutItem* item = m_flow->takeAt(0)) {
        if (QWidget* chip = item->widget()) {
            chip->hide();
            chip->deleteLater();
        }
        delete item;
    }
    for (const FileTag& tag : m_fileTags) {
        auto* chip = new InspectorTagChip(tag, m_chipArea);
        // Only the cross takes the tag off; the name stands for the tag.
        connect(chip, &InspectorTagChip::removeRequested, this, [this](const FileTag& removed) {
            toggleTag(removed.name, removed.colorIndex);
        });
        m_flow->addWidget(chip);
    }
    m_emptyText->setVisible(m_fileTags.empty());
    m_chipArea->setVisible(!m_fileTags.empty());
    m_addButton->setTitle(m_fileTags.empty() ? say("Add Tag") : say("Add"));
    m_flow->invalidate();
    updateGeometry();
}

// MARK: writing

void DrawerTagsCard::toggleTag(const QString& name, int colorIndex)
{
    const QString path = m_row.url;
    if (path.isEmpty()) return;
    OffGuiThread::run<TagWriteQueue::Outcome>(
        QCoreApplication::instance(),
        [name, colorIndex, path] { return TagWriteQueue::apply(TagWriteQueue::Change::toggle, name, colorIndex, path); },
        [self = QPointer<DrawerTagsCard>(this), path](TagWriteQueue::Outcome out) {
            // A failure is reported even when the card has gone.
            if (!out.failure.isEmpty())
                ToastManager::shared().show(StringTable::formatted(QStringLiteral("Failed to update tag: %@"), {out.failure}),
                                            QStringLiteral("exclamationmark.triangle"));
            if (!self) return;
            // The queue is one thread in order, so any read asked for after
            // this write lands after it. After a failure the tag store's
            // change notice rereads.
            if (out.failure.isEmpty() && path == self->m_row.url)
                self->showTags(std::vector<FileTag>(out.tags.begin(), out.tags.end()));
            Q_EMIT self->writeFinished();
        },
        &TagWriteQueue::pool());
}

// MARK: the menu

std::vector<TagAddMenu::Item> DrawerTagsCard::menuItems() const
{
    return TagAddMenu::items(m_fileTags, FinderTagRegistry::shared().allTags());
}

QMenu* DrawerTagsCard::makeTagMenu(QWidget* parent)
{
    using Item = TagAddMenu::Item;
    QPointer<DrawerTagsCard> self(this);
    QMenu* menu = TagAddMenu::make(menuItems(), this, [self](const Item& item) {
        if (!self) return;
        if (item.kind == Item::Kind::newTag) self->openNewTagField();
        else self->toggleTag(item.name, item.colorIndex);
    });
    menu->setParent(parent, menu->windowFlags());
    menu->setObjectName(QStringLiteral("drawerTagMenu"));
    return menu;
}

void DrawerTagsCard::showTagMenu()
{
    QMenu* menu = makeTagMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(m_addButton->mapToGlobal(QPoint(0, m_addButton->height() + 2)));
}

// MARK: the new-tag field

void DrawerTagsCard::openNewTagField()
{
    m_isAddingCustomTag = true;
    m_field->setText(m_newTagName);
    // Shown without taking the keyboard focus: typing elsewhere goes on.
    m_field->show();
}

void DrawerTagsCard::setNewTagName(const QString& name)
{
    m_newTagName = name;
    m_field->setText(name);
}

void DrawerTagsCard::submitNewTag()
{
    const QString name = m_newTagName.trimmed();
    cancelNewTag();
    if (!name.isEmpty()) toggleTag(name, 0);
}

void DrawerTagsCard::cancelNewTag()
{
    m_newTagName.clear();
    m_field->setText({});
    m_isAddingCustomTag = false;
    m_field->hide();
}
