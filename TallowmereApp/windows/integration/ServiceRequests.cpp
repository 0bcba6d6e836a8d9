// ServiceRequests: the five handlers' steps, texts and errors.
#include "integration/ServiceRequests.h"

#include "Platform/PathText.h"
#include "components/StringTable.h"
#include "integration/IntentLogic.h"


ServiceRequests::Failure ServiceRequests::searchByFile(const QStringList& paths, const QString& error,
                                                       const QString& toastKey, const QString& icon) const {
    if (paths.isEmpty()) return StringTable::localized(error);
    // The first file only; neither its kind nor its existence is checked.
    const QString& path = paths.front();
    if (m_host.hasController()) m_host.findRelated(path);
    m_host.activate();
    m_host.toast(StringTable::formatted(toastKey, {PathText::lastComponent(path)}), icon);
    return std::nullopt;
}

ServiceRequests::Failure ServiceRequests::findRelated(const QStringList& paths) const {
    return searchByFile(paths, QStringLiteral("No valid file selected"), QStringLiteral("Finding files related to %@"),
                        QStringLiteral("doc.text.magnifyingglass"));
}

ServiceRequests::Failure ServiceRequests::searchSimilar(const QStringList& paths) const {
    return searchByFile(paths, QStringLiteral("No valid media file provided"), QStringLiteral("Searching similar to %@"),
                        QStringLiteral("camera.metering.spot"));
}

ServiceRequests::Failure ServiceRequests::searchSelectedText(const std::optional<QString>& text) const {
    const QString error = StringTable::localized(QStringLiteral("No text selected"));
    if (!text) return error;
    const QString query = IntentLogic::trimmed(*text);
    if (query.isEmpty()) return error;
    if (m_host.hasController() && m_host.hasSearchWindow()) {
        m_host.showSearchWindow(query);
        m_host.activate();
    }
    m_host.activate();
    // The cut is the toast's only; the window searches for the whole text.
    m_host.toast(StringTable::formatted(QStringLiteral("Searching for \"%@\""), {IntentLogic::prefix(query, 30, true)}),
                 QStringLiteral("magnifyingglass"));
    return std::nullopt;
}

ServiceRequests::Failure ServiceRequests::inspectFile(const QStringList& paths) const {
    if (paths.isEmpty()) return StringTable::localized(QStringLiteral("No valid file selected"));
    const QString& path = paths.front();
    if (m_host.hasController() && m_host.hasSearchWindow()) {
        // Only a shown window answers the notification below.
        m_host.showSearchWindow(std::nullopt);
        m_host.activate();
    }
    m_host.postToggleFileInfo(IntentLogic::inspectRow(path));
    m_host.activate();
    m_host.toast(StringTable::formatted(QStringLiteral("Inspecting %@"), {PathText::lastComponent(path)}),
                 QStringLiteral("info.circle"));
    return std::nullopt;
}

ServiceRequests::Failure ServiceRequests::stageFiles(const QStringList& paths) const {
    if (paths.isEmpty()) return StringTable::localized(QStringLiteral("No valid files selected"));
    for (const QString& path : paths) m_host.stage(path);
    m_host.presentStagingPanel(4);
    // The count is of the files sent, not of those the shelf took; the
    // application is not brought forward.
    m_host.toast(StringTable::formatted(QStringLiteral("Staged %lld files to Tallow Shelf"), {qint64(paths.size())}),
                 QStringLiteral("tray.and.arrow.down.fill"));
    return std::nullopt;
}
