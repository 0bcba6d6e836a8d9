/*
 * Rows are built from two registry lists, and their clicks and drops are turned into page changes
 * and tagging jobs. Tag notifications, which can arrive on any thread, are brought to the GUI
 * thread and merged into one refresh, which rebuilds the rows only if the lists or the total
 * differ. A drop goes through the drop service to finishDrop, which shows the toast and refreshes
 * the window. Selection follows the search model, and the box of other tags folds by animating its
 * maximum height.
 */
#include "studio/sidebar/SidebarTagsSection.h"

#include "appcore/GuiThread.h"
#include "components/PlatformFlags.h"
#include "components/StringTable.h"
#include "components/StudioAnimation.h"
#include "prefs/PrivacyShieldStore.h"
#include "appcore/AppModel.h"
#include "appcore/AppSettings.h"
#include "studio/sidebar/SidebarAllTagsButton.h"
#include "studio/sidebar/SidebarTagItemRow.h"
#include "components/FinderTagColor.h"
#include "searchstate/SearchModel.h"
#include "studio/window/StudioWindowContext.h"
#include "tags/FinderTag.h"
#include "tags/FinderTagRegistry.h"

#include "Platform/UserDefaults.h"

#include <QCoreApplication>
#include <QPointer>
#include <QVBoxLayout>
#include <QVariantAnimation>

// The empty writer makes the drop service fall back to FinderTag::addTag.
SidebarTagsSection::SidebarTagsSection(StudioWindowContext& context, QWidget* parent)
    : SidebarTagsSection(context, FinderTagRegistry::shared(), {}, parent)
{
}

SidebarTagsSection::SidebarTagsSection(StudioWindowContext& context, FinderTagRegistry& registry,
                                       SidebarTagsDropService::Writer writer, QWidget* parent)
    : SidebarSectionView(parent), m_context(context), m_registry(registry), m_dropService(std::move(writer)),
      m_allTags(new SidebarAllTagsButton(this)), m_othersBox(new QWidget(this)),
      m_othersAnimation(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("sidebarTagsSection"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* others = new QVBoxLayout(m_othersBox);
    others->setContentsMargins(0, 0, 0, 0);
    others->setSpacing(0);
    m_othersBox->setVisible(false);
    connect(m_othersAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_othersBox->setMaximumHeight(value.toInt());
    });
    connect(m_othersAnimation, &QVariantAnimation::finished, this, [this] {
        // Once open, the height cap is lifted so that rows added by a later rebuild are not cut
        // off. Once closed, the box is hidden, which could not happen earlier without cutting the
        // animation short.
        if (m_allTagsExpanded) m_othersBox->setMaximumHeight(QWIDGETSIZE_MAX);
        else m_othersBox->setVisible(false);
        Q_EMIT contentChanged();
    });
    connect(m_allTags, &QAbstractButton::clicked, this, [this] { setAllTagsExpanded(!m_allTagsExpanded); });
    connect(&m_context.search, &SearchModel::changed, this, [this](SearchModel::Field field) {
        if (field == SearchModel::Field::navSection) updateSelection();
    });
    // A tag written anywhere may be one the registry did not know yet; the
    // posts come from any thread, so the re-read is queued and coalesced.
    QPointer<SidebarTagsSection> self(this);
    m_tagObserver = NotificationCenter::defaultCenter().addObserver(
        QString::fromLatin1(FinderTag::tagsDidChangeNotification), [self](const QString&, const QVariantMap&) {
            GuiThread::post(
                [self] {
                    // The flag is read and written on the GUI thread only, so it needs no lock.
                    // Ten notifications handled before the queued call runs lead to one refresh.
                    if (!self || self->m_refreshQueued) return;
                    self->m_refreshQueued = true;
                    QMetaObject::invokeMethod(
                        self.data(),
                        [self] {
                            if (!self) return;
                            // Cleared before the re-read, so a tag change that arrives from here
                            // on can queue another refresh.
                            self->m_refreshQueued = false;
                            self->refresh();
                        },
                        Qt::QueuedConnection);
                });
        });
    // Comes last because build() needs both layouts and the All Tags line in place.
    refresh();
}

SidebarTagsSection::~SidebarTagsSection() { m_tagObserver.reset(); }

void SidebarTagsSection::refresh()
{
    const QList<FinderTagItem> sidebar = m_registry.sidebarTags();
    const QList<FinderTagItem> all = m_registry.allTags();
    const QList<FinderTagItem> others = SidebarTagsRules::otherTags(sidebar, all);
    // The rowBuilds test lets the first call through even when the registry is empty, so the All
    // Tags line and the box still get their places. The total is compared as well because the All
    // Tags line shows it.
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
    row->setTitle(StringTable::localized(tag.name));
    row->setColor(finderTagColor(tag.name, tag.colorIndex));
    row->setHasColor(tag.hasColor());
    // The row displays the localized title, but browsing and tagging use the stored name. It is
    // copied because the callbacks outlive this call.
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
    auto* column = static_cast<QVBoxLayout*>(layout());
    auto* others = static_cast<QVBoxLayout*>(m_othersBox->layout());
    // Old rows leave the layout at once but are deleted later from the event loop, so a row still
    // inside one of its own event handlers is not destroyed under it.
    for (SidebarTagItemRow* row : m_sidebarRows) {
        column->removeWidget(row);
        row->deleteLater();
    }
    for (SidebarTagItemRow* row : m_otherRows) {
        others->removeWidget(row);
        row->deleteLater();
    }
    m_sidebarRows.clear();
    m_otherRows.clear();
    // addWidget appends, so the All Tags line and the box are taken out and put back after the new
    // sidebar rows; otherwise those rows would land below them.
    column->removeWidget(m_allTags);
    column->removeWidget(m_othersBox);

    for (const FinderTagItem& tag : m_sidebarTags) {
        SidebarTagItemRow* row = makeRow(tag);
        column->addWidget(row);
        m_sidebarRows.push_back(row);
    }
    column->addWidget(m_allTags);
    column->addWidget(m_othersBox);
    m_allTags->setTagCount(m_allCount);
    m_allTags->setExpanded(m_allTagsExpanded);
    m_allTags->setVisible(!m_otherTags.isEmpty());
    for (const FinderTagItem& tag : m_otherTags) {
        SidebarTagItemRow* row = makeRow(tag);
        others->addWidget(row);
        m_otherRows.push_back(row);
    }
    m_othersBox->setVisible(m_allTagsExpanded && !m_otherTags.isEmpty());
    // New rows start unselected, so the current page has to be applied again after each build.
    updateSelection();
    Q_EMIT contentChanged();
}

void SidebarTagsSection::setAllTagsExpanded(bool expanded)
{
    if (expanded == m_allTagsExpanded) return;
    m_allTagsExpanded = expanded;
    m_allTags->setExpanded(expanded);
    // The other tags' box opens or closes in the sidebar's motion: a
    // spring of 0.22 s, or a 0.05 s ease-out under reduce motion.
    const bool reduce = PlatformFlags::shared().reduceMotion();
    const MotionSpec motion =
        reduce ? StudioAnimation::easeOutFor(0.05, 0.05, true) : StudioAnimation::spring(0.22, 1.0);
    const int full = m_othersBox->sizeHint().height();
    // A toggle in the middle of the motion continues from the height reached. If the full height
    // is 120 and the box is at 50 when it is closed, it runs from 50 to 0 instead of jumping to
    // 120 first.
    const int from = m_othersBox->isVisible() ? qMin(m_othersBox->height(), full) : 0;
    m_othersAnimation->stop();
    // The cap is set before the box is shown, so an opening box does not appear at full height
    // before the first step.
    m_othersBox->setMaximumHeight(from);
    // Closing keeps the box visible too, so that it can be seen shrinking; the finished handler
    // hides it.
    m_othersBox->setVisible(!m_otherTags.isEmpty());
    m_othersAnimation->setStartValue(from);
    m_othersAnimation->setEndValue(expanded ? full : 0);
    m_othersAnimation->setDuration(motion.milliseconds());
    m_othersAnimation->setEasingCurve(motion.curve);
    m_othersAnimation->start();
    Q_EMIT contentChanged();
}

void SidebarTagsSection::updateSelection()
{
    const StudioNavSection section = m_context.search.navSection();
    // Row i belongs to tag i. This holds because refresh() replaces the tag lists and build()
    // remakes the rows from them in the same order, so neither may change alone.
    for (std::size_t i = 0; i < m_sidebarRows.size(); ++i)
        m_sidebarRows[i]->setSelected(SidebarTagsRules::isSelected(m_sidebarTags[qsizetype(i)].name, section));
    for (std::size_t i = 0; i < m_otherRows.size(); ++i)
        m_otherRows[i]->setSelected(SidebarTagsRules::isSelected(m_otherTags[qsizetype(i)].name, section));
}

void SidebarTagsSection::tagDroppedFiles(const QString& tag, const QList<QUrl>& urls)
{
    // An empty drop would otherwise come back with nothing tagged and raise an error toast about 0
    // files.
    if (urls.isEmpty()) return;
    QPointer<SidebarTagsSection> self(this);
    m_dropService.tagFiles(tag, urls, this, [self](const SidebarTagDropResult& result) {
        if (self) self->finishDrop(result);
    });
}

void SidebarTagsSection::finishDrop(const SidebarTagDropResult& result)
{
    // The shield is read when the result arrives, so switching it on during the writes still masks
    // the file name.
    const SidebarTagToast toast = SidebarTagsRules::toast(result, StringTable::localized(result.tag),
                                                          PrivacyShieldStore::shared().isActive());
    ToastManager::shared().show(toast.message, toast.icon, toast.style);

    // One emptied cache and one reload for the whole drop.
    SearchModel& search = m_context.search;
    // The cache is emptied before the refresh below, so that pages read before the tags were
    // written are not shown again.
    search.clearFeedCache();
    search.resetHomeRelatedAnchor();
    // The page and query are those of this moment, not of the drop; the user may have moved on
    // while the files were written.
    switch (SidebarTagsRules::refreshAfterTagging(search.navSection(), search.hasActiveQuery())) {
    case SidebarTagRefresh::reloadFeed: search.loadRecent(false, true); break;
    case SidebarTagRefresh::rerunSearch: search.run(); break;
    }
    Q_EMIT dropFinished(result);
}

void SidebarTagsSection::hideSection()
{
    // No widget is hidden here; only the setting changes, in the model and in the stored defaults.
    m_context.model.editSettings([](AppSettings& settings) { settings.showSidebarTags = false; });
    AppSettings::defaults().setBool(QStringLiteral("showSidebarTags"), false);
}
