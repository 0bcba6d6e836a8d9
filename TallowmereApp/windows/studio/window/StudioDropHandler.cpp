// StudioDropHandler: see StudioDropHandler.h.
#include "studio/window/StudioDropHandler.h"

#include "appcore/GuiThread.h"
#include "components/FileDropRules.h"
#include "appcore/AppLog.h"
#include "searchstate/SearchModel.h"
#include "studio/window/StudioAppLink.h"
#include "studio/window/StudioWindowContext.h"

#include "Platform/PathText.h"

#include <QCoreApplication>
#include <QImage>
#include <QMetaObject>
#include <QMimeData>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

StudioDropHandler::StudioDropHandler(StudioWindowContext& context, QObject* parent)
    : QObject(parent), log([](const QString& line) { AppLog::shared().write(line); }), m_context(context)
{
}

bool StudioDropHandler::accepts(const QMimeData& data) const
{
    return FileDropRules::planDrop(&data).kind != FileDropRules::DropPlan::Kind::refuse;
}

QString StudioDropHandler::refusedLine(const QString& path)
{
    return QStringLiteral("drop ignored unsupported file extension: ") + PathText::extensionOf(path).toLower();
}

bool StudioDropHandler::handleDrop(const QMimeData& data)
{
    using Plan = FileDropRules::DropPlan;
    const Plan plan = FileDropRules::planDrop(&data);
    const quint64 generation = ++m_generation;
    QPointer<StudioDropHandler> self(this);
    switch (plan.kind) {
    case Plan::Kind::refuse:
        return false;
    case Plan::Kind::fileURL: {
        const QString path = plan.url.toLocalFile();
        (void)QtConcurrent::run([self, path, generation] {
            // The file-system checks, off the main thread.
            const FileDropRules::DropOutcome outcome = FileDropRules::fileDropOutcome(path);
            GuiThread::post(
                [self, path, outcome, generation] {
                    if (!self) return;
                    switch (outcome) {
                    case FileDropRules::DropOutcome::addFolder:
                        self->m_context.app.addFolder(path, nullptr);
                        break;
                    case FileDropRules::DropOutcome::queryImage:
                        self->applySearch(generation, [self, path] { self->m_context.search.setQueryImage(path); });
                        break;
                    case FileDropRules::DropOutcome::nothing:
                        if (!path.isEmpty() && self->log) self->log(refusedLine(path));
                        break;
                    }
                    Q_EMIT self->dropHandled();
                });
        });
        return true;
    }
    case Plan::Kind::image: {
        // Picture data: the bytes of an "image/..." type, else the picture Qt
        // already holds.
        const QByteArray bytes = plan.imageData;
        const QImage held = bytes.isEmpty() ? qvariant_cast<QImage>(data.imageData()) : QImage();
        (void)QtConcurrent::run([self, bytes, held, generation] {
            const QImage picture = bytes.isEmpty() ? held : QImage::fromData(bytes);
            GuiThread::post(
                [self, picture, generation] {
                    if (!self) return;
                    if (!picture.isNull())
                        self->applySearch(generation,
                                          [self, picture] { self->m_context.search.setQueryImage(picture, std::nullopt); });
                    Q_EMIT self->dropHandled();
                });
        });
        return true;
    }
    }
    return false;
}

void StudioDropHandler::applySearch(quint64 generation, const std::function<void()>& search)
{
    if (generation < m_appliedGeneration) return;
    m_appliedGeneration = generation;
    // A dropped file or picture is a new search for anything like it: on a
    // library page of one kind (Audio, say) the page of all files opens
    // first, as from a workflow page, so a picture finds pictures.
    SearchModel& model = m_context.search;
    if (model.navSection().libraryKind()) {
        model.browse(StudioNavSection::library(), true);
        model.setFilter(std::nullopt);
    }
    search();
}
