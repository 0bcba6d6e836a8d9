/*
 * Each local file of a drop goes to the writer in turn, and the writes that return without
 * throwing are counted. tagFiles runs that loop in a background job on its own copies of the
 * writer, tag and URLs, so the job does not depend on this service staying alive, and then posts
 * the finished result to the GUI thread.
 */
#include "studio/sidebar/SidebarTagsDropService.h"

#include "appcore/BackgroundJobs.h"
#include "appcore/GuiThread.h"
#include "tags/FinderTag.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>
#include <exception>

SidebarTagsDropService::SidebarTagsDropService(Writer writer) : m_writer(std::move(writer))
{
    if (!m_writer)
        m_writer = [](const QString& tag, const QString& path) { FinderTag::addTag(tag, std::nullopt, path); };
}

SidebarTagDropResult SidebarTagsDropService::tagFilesNow(const QString& tag, const QList<QUrl>& urls) const
{
    SidebarTagDropResult result;
    result.tag = tag;
    // Non-local URLs count as attempted too, so they show up later as files that could not be
    // tagged.
    result.attempted = int(urls.size());
    QString firstTagged;
    for (const QUrl& url : urls) {
        // Anything but a local file cannot carry the attribute.
        if (!url.isLocalFile()) continue;
        const QString path = url.toLocalFile();
        try {
            m_writer(tag, path);
            // The name is kept at the first success only. With a web URL, a refused file and a
            // good one, attempted is 3, tagged is 1 and singleName is the good file's name.
            if (++result.tagged == 1) firstTagged = QFileInfo(path).fileName();
        } catch (const std::exception&) {
            // This file keeps its tags; the next is tried.
        }
    }
    if (result.tagged == 1) result.singleName = firstTagged;
    else if (urls.size() == 1) result.singleName = QFileInfo(urls.first().path()).fileName();
    return result;
}

void SidebarTagsDropService::tagFiles(const QString& tag, const QList<QUrl>& urls, QObject* receiver,
                                      std::function<void(const SidebarTagDropResult&)> done) const
{
    QPointer<QObject> guard(receiver);
    // A quit waits for the tagging, so no file is left half-written.
    BackgroundJobs::shared().start(QStringLiteral("tagging dropped files"), [writer = m_writer, tag, urls, guard, done = std::move(done)] {
        const SidebarTagDropResult result = SidebarTagsDropService(writer).tagFilesNow(tag, urls);
        GuiThread::post(
            [guard, done, result] {
                // Checked when the posted call runs, since the receiver may be destroyed while the
                // files are written.
                if (guard && done) done(result);
            });
    });
}
