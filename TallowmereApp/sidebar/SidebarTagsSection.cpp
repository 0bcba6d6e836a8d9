/*
 * Shows the registry's tags as rows: the sidebar tags first, then a button that unfolds the
 * others. refresh() reads the registry, and build() replaces the rows if something changed; a tag
 * notification leads to the same refresh() through the event queue. A clicked row asks the shared
 * search model to browse its tag, and the model's section change comes back to updateSelection().
 * Dropped files go to the drop service, whose result ends in finishDrop() with a toast and one
 * reload.
 */
#include "sidebar/SidebarTagsSection.h"

#include "components/StringTable.h"
#include "prefs/PrivacyShieldStore.h"
#include "shell/AppModel.h"
#include "shell/AppSettings.h"
#include "sidebar/SidebarAllTagsButton.h"
#include "sidebar/SidebarTagItemRow.h"
#include "studio/FinderTagColor.h"
#include "studio/SearchModel.h"
#include "studiowindow/StudioWindowContext.h"
#include "tags/FinderTag.h"
#include "tags/FinderTagRegistry.h"

#include "Platform/UserDefaults.h"

#include <QCoreApplication>
#include <QPointer>
#include <QVBoxLayout>

SidebarTagsSection::SidebarTagsSection(StudioWindowContext& context, QWidget* parent)
    : SidebarTagsSection(context, FinderTagRegistry::shared(), {}, parent)
{
}

SidebarTagsSection::SidebarTagsSection(StudioWindowContext& context, FinderTagRegistry& registry,
                                       SidebarTagsDropService::Writer writer, QWidget* parent)
    : SidebarSectionView(parent), m_context(context), m_registry(registry), m_dropService(std::move(writer)),
      m_allTags(new SidebarAllTagsButton(this))
{
    setObjectName(QStringLiteral("sidebarTagsSection"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    connect(m_allTags, &QAbstractButton::clicked, this, [this] { setAllTagsExpanded(!m_allTagsExpanded); });
    // Other changes of the model, such as a new query, don't touch the selection.
    connect(&m_context.search, &SearchModel::changed, this, [this](SearchModel::Field field) {
        if (field == SearchModel::Field::navSection) updateSelection();
    });
    // A tag written anywhere may be one the registry did not know yet; the
    // posts come from any thread, so the re-read is queued and coalesced.
    QPointer<SidebarTagsSection> self(this);
    // The first hop goes to qApp because the section may be gone by the time a post arrives; this
    // way the pointer is tested on the GUI thread. The second hop gathers posts: if five first
    // hops run before it, the flag lets one refresh through.
    m_tagObserver = NotificationCenter::defaultCenter().addObserver(
        QString::fromLatin1(FinderTag::tagsDidChangeNotification), [self](const QString&, const QVariantMap&) {
            QMetaObject::invokeMethod(
                qApp,
                [self] {
                    if (!self || self->m_refreshQueued) return;
                    self->m_refreshQueued = true;
                    QMetaObject::invokeMethod(
                        self.data(),
                        [self] {
                            if (!self) return;
                            // Cleared before refresh(), so a post handled during the re-read can
                            // queue another one.
                            self->m_refreshQueued = false;
                            self->refresh();
                        },
                        Qt::QueuedConnection);
                },
                Qt::QueuedConnection);
        });
    refresh();
}

// Stops new notifications first; hops already queued find the pointer null and do nothing.
SidebarTagsSection::~SidebarTagsSection() { m_tagObserver.reset(); }

void SidebarTagsSection::refresh()
{
    const QList<FinderTagItem> sidebar = m_registry.sidebarTags();
    const QList<FinderTagItem> all = m_registry.allTags();
    const QList<FinderTagItem> others = SidebarTagsRules::otherTags(sidebar, all);
    // The build count lets the first call through even when the registry is empty, as empty lists
    // would equal the initial members. The total is compared too because the button is given it.
    if (m_rowBuilds > 0 && sidebar == m_sidebarTags && others == m_otherTags && m_allCount == all.size()) return;
    m_sidebarTags = sidebar;
    m_otherTags = others;
    m_allCount = all.size();
    build();
}

SidebarTagItemRow* SidebarTagsSection::makeRow(const FinderTagItem& tag)
{
    auto* row = new SidebarTagItemRow(this);
    row->setObjectName(QStringLiteral("tagRow"));
    // The title is translated, but browsing and tagging below use the tag's own name, so they
    // don't depend on the language.
    row->setTitle(StringTable::localized(tag.name));
    row->setColor(finderTagColor(tag.name, tag.colorIndex));
    row->setHasColor(tag.hasColor());
    // The callbacks need their own copy, as the reference points into a list that the next
    // refresh() replaces.
    const QString name = tag.name;
    QPointer<SidebarTagsSection> self(this);
    row->setAction([self, name] {
        if (self) self->m_context.search.browse(StudioNavSection::tag(name), true);
    });
    row->setOnDropURLs([self, name](const QList<QUrl>& urls) {
        if (self) self->tagDroppedFiles(name, urls);
    });
    row->setOnHideSection([self] {
        if (self) self->hideSection();
    });
    return row;
}

void SidebarTagsSection::build()
{
    ++m_rowBuilds;
    // The cast relies on the constructor having installed a QVBoxLayout.
    auto* column = static_cast<QVBoxLayout*>(layout());
    for (auto* rows : {&m_sidebarRows, &m_otherRows}) {
        for (SidebarTagItemRow* row : *rows) {
            column->removeWidget(row);
            // Deletion waits for the event loop, so a build reached from a row's own handler does
            // not destroy that row while it still runs.
            row->deleteLater();
        }
        rows->clear();
    }
    // The button is kept across builds and taken out only to be added again after the sidebar
    // rows; left in place, it would end up above them.
    column->removeWidget(m_allTags);

    for (const FinderTagItem& tag : m_sidebarTags) {
        SidebarTagItemRow* row = makeRow(tag);
        column->addWidget(row);
        m_sidebarRows.push_back(row);
    }
    column->addWidget(m_allTags);
    m_allTags->setTagCount(m_allCount);
    // The fold state survives a rebuild, and the other rows below start out shown or hidden by it.
    m_allTags->setExpanded(m_allTagsExpanded);
    m_allTags->setVisible(!m_otherTags.isEmpty());
    for (const FinderTagItem& tag : m_otherTags) {
        SidebarTagItemRow* row = makeRow(tag);
        row->setVisible(m_allTagsExpanded);
        column->addWidget(row);
        m_otherRows.push_back(row);
    }
    // New rows know nothing of the current section, so the selection is set once both lists are
    // filled.
    updateSelection();
    Q_EMIT contentChanged();
}

void SidebarTagsSection::setAllTagsExpanded(bool expanded)
{
    if (expanded == m_allTagsExpanded) return;
    m_allTagsExpanded = expanded;
    m_allTags->setExpanded(expanded);
    for (SidebarTagItemRow* row : m_otherRows) row->setVisible(expanded);
    Q_EMIT contentChanged();
}

void SidebarTagsSection::updateSelection()
{
    const StudioNavSection section = m_context.search.navSection();
    // Row i stands for tag i. This holds because build() fills the rows in list order; changing a
    // tag list without a build would mark the wrong row or read past the end.
    for (std::size_t i = 0; i < m_sidebarRows.size(); ++i)
        m_sidebarRows[i]->setSelected(SidebarTagsRules::isSelected(m_sidebarTags[qsizetype(i)].name, section));
    for (std::size_t i = 0; i < m_otherRows.size(); ++i)
        m_otherRows[i]->setSelected(SidebarTagsRules::isSelected(m_otherTags[qsizetype(i)].name, section));
}

void SidebarTagsSection::tagDroppedFiles(const QString& tag, const QList<QUrl>& urls)
{
    // A drop without files starts no work and shows no toast.
    if (urls.isEmpty()) return;
    QPointer<SidebarTagsSection> self(this);
    // The result comes back through a callback, which checks that the section still exists.
    m_dropService.tagFiles(tag, urls, this, [self](const SidebarTagDropResult& result) {
        if (self) self->finishDrop(result);
    });
}

void SidebarTagsSection::finishDrop(const SidebarTagDropResult& result)
{
    const SidebarTagToast toast = SidebarTagsRules::toast(result, StringTable::localized(result.tag),
                                                          PrivacyShieldStore::shared().isActive());
    ToastManager::shared().show(toast.message, toast.icon, toast.style);

    // One emptied cache and one reload for the whole drop.
    SearchModel& search = m_context.search;
    // The cache is emptied before the reload, so the feed is not filled from entries stored before
    // the tagging.
    search.clearFeedCache();
    search.resetHomeRelatedAnchor();
    // The section and the active query decide between reloading the feed and running the search
    // again; just one of them happens.
    switch (SidebarTagsRules::refreshAfterTagging(search.navSection(), search.hasActiveQuery())) {
    case SidebarTagRefresh::reloadFeed: search.loadRecent(false, true); break;
    case SidebarTagRefresh::rerunSearch: search.run(); break;
    }
    Q_EMIT dropFinished(result);
}

// Nothing is hidden here directly. The setting changes in the application model and in the stored
// defaults.
void SidebarTagsSection::hideSection()
{
    m_context.model.editSettings([](AppSettings& settings) { settings.showSidebarTags = false; });
    AppSettings::defaults().setBool(QStringLiteral("showSidebarTags"), false);
}
