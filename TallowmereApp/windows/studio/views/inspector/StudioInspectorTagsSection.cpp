// The inspector's tags section (see the header).
#include "studio/views/inspector/StudioInspectorTagsSection.h"

#include "Platform/Error.h"
#include "appcore/GuiThread.h"
#include "components/AppTypography.h"
#include "components/ComponentPainter.h"
#include "components/PlatformFlags.h"
#include "components/StringTable.h"
#include "components/StudioAnimation.h"
#include "components/SymbolIcons.h"
#include "components/ToastManager.h"
#include "components/FlowRow.h"
#include "studio/views/inspector/InspectorAddTagButton.h"
#include "components/InspectorNewTagField.h"
#include "components/InspectorTagChip.h"
#include "components/PageUndoHistory.h"
#include "searchstate/SearchModel.h"
#include "files/TagWriteQueue.h"
#include "tags/FinderTag.h"
#include "tags/FinderTagRegistry.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPropertyAnimation>
#include <QThreadPool>
#include <QVBoxLayout>

namespace {

// Writes run on the application's one tag queue (studio/TagWriteQueue).

bool carries(const std::vector<FileTag>& tags, const QString& name)
{
    for (const FileTag& tag : tags)
        if (FinderTag::areTagsEqual(tag.name, name)) return true;
    return false;
}

} // namespace

StudioInspectorTagsSection::StudioInspectorTagsSection(SearchModel& search, QWidget* parent)
    : StudioInspectorTagsSection(search, Services{}, parent)
{
}

StudioInspectorTagsSection::StudioInspectorTagsSection(SearchModel& search, Services services, QWidget* parent)
    : QWidget(parent), m_search(search), m_services(std::move(services))
{
    setObjectName(QStringLiteral("inspectorTagsSection"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    auto* heading = new QLabel(say(QStringLiteral("Tags")), this);
    heading->setObjectName(QStringLiteral("inspectorTagsHeading"));
    heading->setFont(AppTypography::system(12, QFont::DemiBold));
    QPalette palette = heading->palette();
    palette.setColor(QPalette::WindowText, ComponentPainter::color(SystemColors::primary()));
    heading->setPalette(palette);
    column->addWidget(heading, 0, Qt::AlignLeft);

    m_chipArea = new QWidget(this);
    m_flow = new FlowRow(6, false, m_chipArea);
    m_flow->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_chipArea);

    m_addButton = new InspectorAddTagButton(m_chipArea);
    connect(m_addButton, &QAbstractButton::clicked, this, &StudioInspectorTagsSection::showAddMenu);

    m_field = new InspectorNewTagField(m_chipArea);
    m_field->hide();
    connect(m_field, &InspectorNewTagField::textEdited, this, [this](const QString& text) { m_newTagName = text; });
    connect(m_field, &InspectorNewTagField::submitted, this, [this](const QString& text) {
        m_newTagName = text;
        submitNewTag();
    });
    connect(m_field, &InspectorNewTagField::cancelled, this, &StudioInspectorTagsSection::cancelNewTag);

    rebuildChips();
}

ToastManager& StudioInspectorTagsSection::toasts() const
{
    return m_services.toasts ? *m_services.toasts : ToastManager::shared();
}

void StudioInspectorTagsSection::setRow(const ResultRow& row, bool isPrivacyShieldActive)
{
    // The new-tag field stays open with its text: it belongs to the file it
    // was opened for, not to whichever row is inspected when Return comes.
    m_row = row;
    m_shieldActive = isPrivacyShieldActive;
}

void StudioInspectorTagsSection::setTags(const std::vector<FileTag>& tags)
{
    if (tags == m_tags) return;
    m_tags = tags;
    rebuildChips();
}

// MARK: chips and the add menu

void StudioInspectorTagsSection::rebuildChips()
{
    // The chips come and go; the menu label and the field stay, last.
    while (QLayoutItem* item = m_flow->takeAt(0)) {
        QWidget* widget = item->widget();
        delete item;
        if (widget && widget != m_addButton && widget != m_field) {
            widget->hide();
            widget->setParent(nullptr);
            widget->deleteLater();
        }
    }
    for (const FileTag& tag : m_tags) {
        auto* chip = new InspectorTagChip(tag, m_chipArea);
        connect(chip, &InspectorTagChip::removeRequested, this, &StudioInspectorTagsSection::removeTag);
        connect(chip, &InspectorTagChip::tagActivated, this, &StudioInspectorTagsSection::showTag);
        m_flow->addWidget(chip);
    }
    m_addButton->setFileHasTags(!m_tags.empty());
    m_flow->addWidget(m_addButton);
    m_flow->addWidget(m_field);
    m_field->setVisible(m_isAddingCustomTag);
    m_flow->invalidate();
    updateGeometry();
}

QString StudioInspectorTagsSection::addMenuTitle() const { return m_addButton->title(); }

QMenu* StudioInspectorTagsSection::makeAddMenu(QWidget* parent)
{
    const QList<FinderTagItem> known = m_services.knownTags ? m_services.knownTags() : FinderTagRegistry::shared().allTags();
    QPointer<StudioInspectorTagsSection> self(this);
    QMenu* menu = TagAddMenu::make(TagAddMenu::items(m_tags, known), this, [self](const MenuItem& item) {
        if (!self) return;
        if (item.kind == MenuItem::Kind::newTag) self->openNewTagField();
        else self->toggleWithUndo(item.name, item.colorIndex);
    });
    menu->setParent(parent, menu->windowFlags());
    menu->setObjectName(QStringLiteral("inspectorAddTagMenu"));
    return menu;
}

void StudioInspectorTagsSection::showAddMenu()
{
    QMenu* menu = makeAddMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(m_addButton->mapToGlobal(QPoint(0, m_addButton->height() + 2)));
}

// MARK: the new-tag field

void StudioInspectorTagsSection::setNewTagName(const QString& name)
{
    m_newTagName = name;
    m_field->setText(name);
}

void StudioInspectorTagsSection::openNewTagField()
{
    if (!m_isAddingCustomTag) m_fieldPath = m_row.url;
    m_isAddingCustomTag = true;
    m_field->setText(m_newTagName);
    m_field->show();
    m_flow->invalidate();
    // The inspector's toggles fade in with the view animation.
    auto* fade = new QGraphicsOpacityEffect(m_field);
    m_field->setGraphicsEffect(fade);
    auto* animation = new QPropertyAnimation(fade, "opacity", fade);
    const MotionSpec motion = PlatformFlags::shared().reduceMotion()
                                  ? StudioAnimation::easeOutFor(0.05, 0.05, true)
                                  : StudioAnimation::spring(0.22, 1.0);
    animation->setDuration(motion.milliseconds());
    animation->setEasingCurve(motion.curve);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    connect(animation, &QPropertyAnimation::finished, m_field, [this] { m_field->setGraphicsEffect(nullptr); });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
    m_field->setFocus(Qt::OtherFocusReason);
}

void StudioInspectorTagsSection::cancelNewTag()
{
    m_newTagName.clear();
    m_field->setText({});
    m_isAddingCustomTag = false;
    m_fieldPath.clear();
    m_field->hide();
    m_flow->invalidate();
}

void StudioInspectorTagsSection::submitNewTag()
{
    const QString name = m_newTagName.trimmed();
    const QString path = m_fieldPath.isEmpty() ? m_row.url : m_fieldPath;
    cancelNewTag();
    if (name.isEmpty() || path.isEmpty()) return;
    write(Change::addOnly, name, 0, path);
}

void StudioInspectorTagsSection::toggleFinderTag(const QString& name, int colorIndex)
{
    if (m_row.url.isEmpty()) return;
    write(Change::toggle, name, colorIndex, m_row.url);
}

void StudioInspectorTagsSection::removeTag(const FileTag& tag)
{
    if (!carries(m_tags, tag.name)) return;
    toggleWithUndo(tag.name, tag.colorIndex);
}

void StudioInspectorTagsSection::showTag(const FileTag& tag)
{
    m_search.browse(StudioNavSection::tag(tag.name));
}

void StudioInspectorTagsSection::toggleWithUndo(const QString& name, int colorIndex)
{
    const QString path = m_row.url;
    if (path.isEmpty()) return;
    const bool removing = carries(m_tags, name);
    write(Change::toggle, name, colorIndex, path);
    PageUndoHistory* history = PageUndoHistory::of(this);
    if (!history) history = &m_search.undoHistory();
    // The undo writes the tag back (or takes it off again) on this file,
    // whichever file is inspected by then.
    QPointer<StudioInspectorTagsSection> self(this);
    PageUndoHistory::Entry entry;
    entry.action = removing ? say("Remove Tag") : say("Add Tag");
    entry.obstacle = [path] {
        return QFileInfo::exists(path) ? QString() : says("“%@” is no longer there", {QFileInfo(path).fileName()});
    };
    entry.undo = [self, removing, name, colorIndex, path] {
        if (!self) return;
        if (removing) self->write(Change::addOnly, name, colorIndex, path);
        else self->write(Change::toggle, name, colorIndex, path);
    };
    history->push(std::move(entry));
}

// MARK: writing

void StudioInspectorTagsSection::write(Change change, const QString& name, int colorIndex, const QString& path)
{
    const auto writer = m_services.write;
    QPointer<StudioInspectorTagsSection> self(this);
    ToastManager* toastManager = &toasts();
    TagWriteQueue::pool().start([=] {
        const TagWriteQueue::Outcome out = TagWriteQueue::apply(
            change == Change::toggle ? TagWriteQueue::Change::toggle : TagWriteQueue::Change::addOnly, name, colorIndex,
            path, writer);
        GuiThread::post([self, toastManager, path, out] {
            // A failure is reported even when the inspector has gone.
            if (!out.failure.isEmpty())
                toastManager->show(StringTable::formatted(QStringLiteral("Could not update Finder tag: %@"), {out.failure}),
                                   QStringLiteral("exclamationmark.triangle"));
            if (!self) return;
            if (out.failure.isEmpty() && self->m_row.url == path) {
                const std::vector<FileTag> tags(out.tags.begin(), out.tags.end());
                if (tags != self->m_tags) {
                    self->m_tags = tags;
                    self->rebuildChips();
                }
                Q_EMIT self->tagsChanged(self->m_tags);
            }
            Q_EMIT self->writeFinished();
        });
    });
}
