// MomentStudioExportSide: see MomentStudioExportSide.h.
#include "media/MomentStudioExportSide.h"

#include "Platform/DesktopOpen.h"
#include "media/MomentStudioDiscardQuestion.h"
#include "media/MomentStudioExportAction.h"
#include "media/MomentStudioExportMath.h"
#include "media/MomentStudioFooter.h"
#include "media/MomentStudioInspector.h"
#include "media/MomentStudioKeyMonitor.h"
#include "media/MomentStudioMediaActions.h"
#include "media/MomentStudioMoreMenu.h"
#include "media/MomentStudioState.h"
#include "media/MomentStudioView.h"
#include "media/VideoExporter.h"
#include "components/FileManagerReveal.h"
#include "appcore/AppLog.h"

#include <QPointer>
#include <QThreadPool>
#include <QWidget>

using MomentStudioMenus::Action;

MomentStudioExportSide::MomentStudioExportSide(MomentStudioState& state, Services services, QObject* parent)
    : QObject(parent), m_state(state), m_services(std::move(services)),
      m_export(new MomentStudioExportAction(state, m_services.picker, m_services.toasts, this)),
      m_media(new MomentStudioMediaActions(
          state.exporter(),
          MomentStudioMediaActions::Services{m_services.pasteboard, m_services.shield, m_services.toasts, m_services.picker},
          this)) {
    // A new export or panel is taken only from here on.
    connect(m_export, &MomentStudioExportAction::taskFinished, this,
            [] { AppLog::shared().write(QStringLiteral("moment studio: export finished")); });
    QPointer<MomentStudioExportAction> action(m_export);
    m_state.setShareExportResolver([action](const MomentStudioState&) {
        return action ? action->shareMatch() : std::optional<QString>();
    });
}

// The page's state may already be gone (the page drops it before its children).
MomentStudioExportSide::~MomentStudioExportSide() = default;

MomentStudioExportSide& MomentStudioExportSide::attach(MomentStudioView& page) { return attach(page, Services{}); }

MomentStudioExportSide& MomentStudioExportSide::attach(MomentStudioView& page, Services services) {
    QPointer<MomentStudioView> host(&page);
    if (!services.share)
        services.share = [host](const QString& path) {
            if (host) host->shareURL(path);
        };
    auto* side = new MomentStudioExportSide(page.state(), std::move(services), &page);
    side->m_inspector = new MomentStudioInspector(page.state(), side->m_services.picker);
    side->m_footer = new MomentStudioFooter(*side);
    side->m_more = new MomentStudioMoreMenu(*side);
    page.setInspectorCards(side->m_inspector);
    page.setFooterContent(side->m_footer);
    page.setMoreActionsButton(side->m_more);
    MomentStudioKeyMonitor& keys = page.keyMonitor();
    const auto claim = [&keys, side](const QKeySequence& sequence, Action action, bool yieldsToText = false) {
        QPointer<MomentStudioExportSide> guard(side);
        keys.claimShortcut(
            sequence,
            [guard, action] {
                if (guard) guard->run(action);
            },
            yieldsToText);
    };
    claim(MomentStudioMenus::exportKeys(), Action::exportDefault);
    claim(MomentStudioMenus::saveAsKeys(), Action::exportSaveAs);
    claim(MomentStudioMenus::timelineKeys(), Action::exportTimeline);
    claim(MomentStudioMenus::gifKeys(), Action::copyGif);
    // A text field keeps Ctrl+C for its own text.
    claim(MomentStudioMenus::copyKeys(), Action::copyClipFile, true);
    return *side;
}

MomentStudioMenus::Facts MomentStudioExportSide::facts() const {
    MomentStudioMenus::Facts facts;
    facts.hasActiveClip = m_state.activeClip().has_value();
    facts.activeIsAudioOnly = m_state.isActiveAudioOnly();
    facts.hasMatchingShareExport = facts.hasActiveClip && m_state.matchingShareExportURL().has_value();
    facts.exporterBusy = m_state.isExportBusy();
    facts.hasStagedClips = !m_state.stagedClips().isEmpty();
    facts.exportButtonTitle = MomentStudioMath::exportButtonTitle(
        m_state.stagedClips().size(), m_state.batchMode() == BatchAssemblyMode::stitchedReel);
    return facts;
}

void MomentStudioExportSide::revealLastExport() {
    if (const auto& path = m_state.lastExportedURL()) {
        if (m_services.reveal) m_services.reveal(*path);
        else FileManagerReveal::show({*path});
    }
}

void MomentStudioExportSide::run(Action action) {
    const std::optional<TimelineClip> clip = m_state.activeClip();
    const auto localPath = [](const TimelineClip& c) { return c.fileURL.isLocalFile() ? c.fileURL.toLocalFile() : c.fileURL.toString(); };
    switch (action) {
    case Action::shareOriginal:
        if (clip && m_services.share) m_services.share(localPath(*clip));
        break;
    case Action::revealOriginal:
        if (clip) {
            if (m_services.reveal) m_services.reveal(localPath(*clip));
            else FileManagerReveal::show({localPath(*clip)});
        }
        break;
    case Action::copyClipFile: m_media->copyClipFileToClipboard(clip); break;
    case Action::copyFrame: m_media->copyCurrentFrameToClipboard(clip, m_state.currentTime()); break;
    case Action::saveFrame: m_media->saveCurrentFrameToDisk(clip, m_state.currentTime(), m_state.exportDestination()); break;
    case Action::copyGif:
        if (clip && !m_state.isActiveAudioOnly()) m_media->copyClipAsGIF(clip, m_state.startTime(), m_state.endTime());
        break;
    case Action::saveGif:
        if (clip && !m_state.isActiveAudioOnly())
            m_media->saveClipAsGIF(clip, m_state.startTime(), m_state.endTime(), m_state.exportDestination());
        break;
    case Action::exportTimeline: m_state.setShowingNLEExportSheet(true); break;
    case Action::openDestination: {
        const QString folder = m_state.exportDestination();
        if (m_services.openFolder) m_services.openFolder(folder);
        else QThreadPool::globalInstance()->start([folder] { DesktopOpen::open(folder); });
        break;
    }
    case Action::removeCurrentClip: m_state.removeClip(m_state.activeClipIndex()); break;
    case Action::clearAll: {
        // The stage is the user's work: it is cleared only on their word.
        if (m_state.stagedClips().isEmpty()) break;
        MomentStudioState* state = &m_state;
        MomentStudioDiscardQuestion::askClear(int(m_state.stagedClips().size()), qobject_cast<QWidget*>(parent()), this,
                                              [state] { state->clearAllStagedClips(); });
        break;
    }
    case Action::exportDefault: m_export->perform(false); break;
    case Action::exportSaveAs: m_export->perform(true); break;
    case Action::none: break;
    }
}
