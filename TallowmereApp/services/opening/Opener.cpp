// The opening rules and the desktop they run on.
#include "opening/Opener.h"

#include "Platform/ChildProcess.h"
#include "Platform/DesktopEntry.h"
#include "Platform/DesktopOpen.h"
#include "Platform/NotificationCenter.h"
#include "Platform/UserDefaults.h"
#include "appcore/GuiThread.h"
#include "components/StringTable.h"
#include "extract/libraries/PdfDocument.h"
#include "files/CodeEditor.h"
#include "files/OpeningDryRun.h"
#include "playback/PreviewPlayback.h"
#include "prefs/CoreNotifications.h"
#include "search/ApplicationCatalog.h"
#include "search/Landmark.h"
#include "shelf/RecentlyOpenedStore.h"
#include "appcore/AppLog.h"
#include "appcore/AppSettings.h"
#include "components/ProgramLaunch.h"
#include "components/ToastManager.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QThreadPool>
#include <QUrl>
#include <atomic>
#include <climits>
#include <cmath>

namespace {

const QString warningIcon = QStringLiteral("exclamationmark.triangle");

QString quoted(const QString& text) { return u'“' + text + u'”'; }

// A moment of less than a second is the start of the file.
std::optional<double> momentOf(const ResultRow& row) {
    const std::optional<double> moment = row.moment();
    if (!moment || !std::isfinite(*moment) || *moment < 1) return std::nullopt;
    return moment;
}

// Seconds for a player's command line: at most three decimals, no trailing zeros.
QString secondsText(double seconds) {
    QString text = QString::number(seconds, 'f', 3);
    while (text.endsWith(u'0')) text.chop(1);
    if (text.endsWith(u'.')) text.chop(1);
    return text;
}

// Starts an installed desktop entry, with files to open, through the
// desktop's launcher, which reads the entry the way the desktop does (its
// field codes, a terminal for a terminal program, D-Bus activation).
QStringList launchCommand(const QString& desktopPath, const QStringList& files) {
    return QStringList{QStringLiteral("gio"), QStringLiteral("launch"), desktopPath} + files;
}

bool isMedia(const ResultRow& row) { return row.kind == FileKind::audio || row.kind == FileKind::video; }

// An application row: the catalogue's rows carry the flag, and a desktop
// entry that reaches us by path (the URL router) is one too. Whether it is
// launched is decided by where its file lies, never by the name.
bool looksLikeApplication(const ResultRow& row) {
    return row.isApplication() || ApplicationCatalog::isApplication(row.url);
}

} // namespace

// MARK: services

Opener::Services Opener::Services::live() {
    Services services;
    services.defaultApplication = [](const QString& path) { return Opener::defaultApplicationFor(path); };
    services.isInstalledApplication = [](const QString& path) { return DesktopOpen::isInstalledEntry(path); };
    // The desktop's opener tells only by its exit that nothing opens the file.
    services.startDetached = [](const QStringList& arguments) {
        return ProgramLaunch::start(arguments, ProgramLaunch::Purpose::open, QFileInfo(arguments.last()).fileName());
    };
    services.pageTexts = [](const QString& path, int page) -> std::optional<QStringList> {
        const PdfDocument document(path);
        if (document.status() != PdfDocument::Status::ok || page < 1 || document.pageCount() < page)
            return std::nullopt;
        QStringList texts;
        for (int index = 0; index < page; ++index) texts << document.pageText(index).value_or(QString());
        return texts;
    };
    services.openCode = [](const QString& path, int line) {
        // The choice lives in the settings record, as the Code settings write it.
        const CodeEditor editor = CodeEditor::chosen(AppSettings::defaults().text(QStringLiteral("codeEditor")));
        if (editor.id.isEmpty()) return false;
        editor.open(path, line);
        return true;
    };
    services.recordOpen = [](const ResultRow& row) { RecentlyOpenedStore::shared().recordOpen(row); };
    services.pausePlayers = [] {
        PreviewPlayback::shared().pause();
        NotificationCenter::defaultCenter().post(CoreNotifications::pauseFloatingPlayer);
        NotificationCenter::defaultCenter().post(CoreNotifications::stopAllMediaPlayback);
    };
    services.toast = [](const QString& message, const QString& icon) { ToastManager::shared().show(message, icon); };
    services.log = [](const QString& line) { AppLog::shared().write(line); };
    services.background = [](std::function<void()> work) { QThreadPool::globalInstance()->start(std::move(work)); };
    services.onGuiThread = [](std::function<void()> work) {
        GuiThread::post(std::move(work));
    };
    return services;
}

Opener::Opener(Services services) : m_services(std::move(services)) {}

Opener& Opener::shared() {
    static Opener opener(Services::live());
    return opener;
}

bool Opener::dryRun() { return OpeningDryRun::isOn(); }
void Opener::setDryRun(bool on) { OpeningDryRun::set(on); }

// MARK: pure rules

int Opener::codeLine(const ResultRow& row) {
    if (row.segment != SegmentKind::lines) return 1;
    const std::optional<double> line = row.focus ? row.focus : row.loc;
    if (!line || !std::isfinite(*line)) return 1;
    const double whole = std::trunc(*line);
    if (whole < 1) return 1;
    if (whole > double(INT_MAX)) return INT_MAX;
    return int(whole);
}

QString Opener::openTitle(const ResultRow& row, const CodeEditor& editor,
                          const std::function<bool(const QString& path)>& jumpsToMoments) {
    if (row.isApplication()) return say("Launch");
    if (row.kind == FileKind::code && !editor.id.isEmpty())
        return StringTable::formatted(QStringLiteral("Open in %@"), {editor.name});
    if (const std::optional<double> moment = momentOf(row); moment && jumpsToMoments && jumpsToMoments(row.url))
        return StringTable::formatted(QStringLiteral("Open at %@"), {ResultRow::clock(*moment)});
    return say("Open");
}

QString Opener::typeByName(const QString& path) {
    return QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchExtension).name();
}

void Opener::remember(const QString& path, const std::optional<MimeApplications::Application>& application) {
    const bool jumps = application && jumpsToMoments(playerOf(*application));
    const QString type = typeByName(path);
    bool changed = false;
    {
        const std::lock_guard guard(m_momentTypesLock);
        const auto known = m_momentTypes.constFind(type);
        changed = known == m_momentTypes.constEnd() || *known != jumps;
        m_momentTypes.insert(type, jumps);
    }
    if (changed && m_services.onGuiThread)
        m_services.onGuiThread([] { NotificationCenter::defaultCenter().post(openTitlesChanged); });
}

QString Opener::openTitle(const ResultRow& row) {
    const auto known = [this](const QString& path) {
        // The title is asked for while painting: what is known now, and a
        // look in the background for a type not asked about before.
        const QString type = typeByName(path);
        {
            const std::lock_guard guard(m_momentTypesLock);
            const auto found = m_momentTypes.constFind(type);
            if (found != m_momentTypes.constEnd()) return *found;
            m_momentTypes.insert(type, false);
        }
        m_services.background([this, path] { remember(path, m_services.defaultApplication(path)); });
        return false;
    };
    return openTitle(row, CodeEditor::current(), known);
}

std::optional<QString> Opener::iinaLink(const QString& path, double seconds) {
    if (!path.startsWith(u'/') || !std::isfinite(seconds)) return std::nullopt;
    // Every reserved character of the value is encoded, so a file name
    // holding "&", "=" or "%" stays one value.
    const QByteArray file = QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded).toUtf8();
    const QString value = QString::fromLatin1(QUrl::toPercentEncoding(QString::fromUtf8(file), "/:"));
    const QUrl link(QStringLiteral("iina://open?url=") + value + QStringLiteral("&mpv_start=") +
                        QString::asprintf("%.1f", seconds),
                    QUrl::StrictMode);
    if (!link.isValid()) return std::nullopt;
    return link.toString(QUrl::FullyEncoded);
}

Opener::Player Opener::playerOf(const MimeApplications::Application& application) {
    const auto arguments = DesktopEntry::execArguments(application.exec, application.desktopPath, application.name,
                                                       application.icon);
    if (!arguments || arguments->isEmpty()) return Player::none;
    const QString program = QFileInfo(arguments->first()).fileName();
    if (program == QLatin1String("mpv")) return Player::mpv;
    if (program == QLatin1String("vlc")) return Player::vlc;
    if (program == QLatin1String("evince")) return Player::evince;
    if (program == QLatin1String("okular")) return Player::okular;
    if (program == QLatin1String("gedit") || program == QLatin1String("pluma") || program == QLatin1String("xed"))
        return Player::gedit;
    if (program == QLatin1String("kate") || program == QLatin1String("kwrite")) return Player::kate;
    if (program == QLatin1String("geany")) return Player::geany;
    return Player::none;
}

QStringList Opener::playerArguments(Player player, const QString& program, const QString& path, const Place& place) {
    QStringList arguments{program};
    switch (player) {
    case Player::mpv:
        // The desktop entry's way of starting it: a window that stays once the file ends.
        arguments << QStringLiteral("--player-operation-mode=pseudo-gui");
        if (place.moment) arguments << QStringLiteral("--start=") + secondsText(*place.moment);
        break;
    case Player::vlc:
        if (place.moment) arguments << QStringLiteral("--start-time=") + secondsText(*place.moment);
        break;
    case Player::evince:
        if (place.page && *place.page > 1) arguments << QStringLiteral("--page-index=") + QString::number(*place.page);
        if (place.searching) arguments << QStringLiteral("--find=") + *place.searching;
        break;
    case Player::okular:
        if (place.page && *place.page > 1) arguments << QStringLiteral("-p") << QString::number(*place.page);
        if (place.searching) arguments << QStringLiteral("--find") << *place.searching;
        break;
    case Player::gedit:
        if (place.line) arguments << u'+' + QString::number(*place.line);
        break;
    case Player::kate:
        if (place.line) arguments << QStringLiteral("--line") << QString::number(*place.line);
        break;
    case Player::geany:
        if (place.line) arguments << QStringLiteral("--line=") + QString::number(*place.line);
        break;
    case Player::none: break;
    }
    // Each of them ends its options at "--", so no file name is ever read as one.
    arguments << QStringLiteral("--") << path;
    return arguments;
}

QList<QStringList> Opener::plainCommands(const QString& path,
                                         const std::optional<MimeApplications::Application>& application) {
    if (application && !application->desktopPath.isEmpty()) return {launchCommand(application->desktopPath, {path})};
    return {DesktopOpen::command(path, DesktopEntry::applicationFolders())};
}

Opener::Plan Opener::plan(const ResultRow& row, const std::optional<QString>& searching,
                          const std::optional<MimeApplications::Application>& application, bool dryRun) {
    Plan plan;
    const QString name = row.name.isEmpty() ? QFileInfo(row.url).fileName() : row.name;
    if (!application) {
        // Nothing claims the file: the desktop's opener may still know a way.
        if (dryRun) {
            plan.logLine = QStringLiteral("open (dry run): ") + name + QStringLiteral(" with the desktop's opener");
            return plan;
        }
        plan.commands = plainCommands(row.url, std::nullopt);
        plan.plainOpen = true;
        return plan;
    }
    const QString& appName = application->name;
    const Player player = playerOf(*application);
    const std::optional<double> moment = momentOf(row);
    const std::optional<int> page = row.page() && *row.page() > 1 && takesPages(player) ? row.page() : std::nullopt;
    const std::optional<QString> search = searching && takesPages(player) ? searching : std::nullopt;
    // Line 1 is where every editor opens anyway.
    const std::optional<int> line =
        row.kind == FileKind::code && takesLines(player) && codeLine(row) > 1 ? std::optional(codeLine(row)) : std::nullopt;

    if (dryRun) {
        QString how;
        if (searching) how = QStringLiteral("searching ") + quoted(*searching);
        else if (moment && jumpsToMoments(player)) how = QStringLiteral("at ") + ResultRow::clock(*moment);
        else if (page) how = QStringLiteral("at page ") + QString::number(*page);
        else if (line) how = QStringLiteral("at line ") + QString::number(*line);
        else how = QStringLiteral("at the start");
        plan.logLine = QStringLiteral("open (dry run): ") + name + QStringLiteral(" in ") + appName + u' ' + how;
        return plan;
    }

    const QString program = DesktopEntry::execArguments(application->exec, application->desktopPath,
                                                        application->name, application->icon)
                                .value_or(QStringList{QString()})
                                .value(0);
    const auto told = [&](const Place& place) {
        plan.commands = {playerArguments(player, program, row.url, place)};
    };
    const auto plain = [&] {
        plan.commands = plainCommands(row.url, application);
        plan.plainOpen = true;
    };
    if (searching) {
        plan.logLine = QStringLiteral("open: ") + name + QStringLiteral(" in ") + appName + QStringLiteral(", searching ") +
                       quoted(*searching);
        if (search) told({std::nullopt, page, search});
        else plain();
    } else if (page) {
        plan.logLine = QStringLiteral("open: ") + name + QStringLiteral(" at page ") + QString::number(*page) +
                       QStringLiteral(" in ") + appName;
        told({std::nullopt, page, std::nullopt});
    } else if (line) {
        plan.logLine = QStringLiteral("open: ") + name + QStringLiteral(" at line ") + QString::number(*line) +
                       QStringLiteral(" in ") + appName;
        told({std::nullopt, std::nullopt, std::nullopt, line});
    } else if (moment && jumpsToMoments(player)) {
        plan.logLine = QStringLiteral("open: ") + name + QStringLiteral(" at ") + ResultRow::clock(*moment) +
                       QStringLiteral(" in ") + appName;
        told({moment, std::nullopt, std::nullopt});
    } else {
        plan.logLine = QStringLiteral("open: ") + name;
        plain();
    }
    return plan;
}

std::optional<QString> Opener::refusal(const QString& path) {
    // A link's scheme, a relative path (one beginning with "-" included,
    // which a program would read as an option) or a cut-off name is no
    // file of this computer.
    if (path.startsWith(u'/') && !path.contains(QChar(u'\0'))) return std::nullopt;
    const QString shown = path.isEmpty() ? say("(no path)") : path;
    return StringTable::formatted(QStringLiteral("Can't open %@: it isn't a file on this computer"), {quoted(shown)});
}

std::optional<MimeApplications::Application> Opener::defaultApplicationFor(const QString& path,
                                                                          const MimeApplications::Folders& folders) {
    return MimeApplications::defaultFor(MimeApplications::mimeTypesOf(path), folders);
}

ResultRow Opener::rowAt(const QString& path, const QString& kind, std::optional<double> location,
                        const std::optional<QString>& excerpt) {
    // A link names a file, not a result: its size, date and folder are read
    // from the file, as every other opened row carries them (the recently
    // opened list keeps them), and a kind the link leaves out is the file's.
    const FileKind fileKind = fromText<FileKind>(kind).value_or(FileKinds::classify(path));
    ResultRow row = ResultRow::fromFile(path, fileKind, location, std::nullopt, excerpt);
    row.matchedMeaning = false;
    // The link's words are what a PDF viewer is asked to find.
    if (excerpt) row.terms = excerpt->split(u' ', Qt::SkipEmptyParts);
    row.loc = location;
    // The place means what the kind's segments mean: a second, a page, a line.
    switch (row.kind) {
    case FileKind::audio: row.segment = SegmentKind::audio; break;
    case FileKind::video: row.segment = SegmentKind::frame; break;
    case FileKind::pdf: row.segment = SegmentKind::page; break;
    case FileKind::code:
        row.segment = SegmentKind::lines;
        row.focus = location;
        break;
    default: row.segment = SegmentKind::name; break;
    }
    return row;
}

// MARK: opening

bool Opener::refused(const ResultRow& row) {
    const std::optional<QString> why = refusal(row.url);
    if (!why) return false;
    m_services.log(QStringLiteral("open: refused ") + quoted(row.url));
    m_services.toast(*why, warningIcon);
    return true;
}

void Opener::open(const ResultRow& row) {
    if (refused(row)) return;
    m_services.recordOpen(row);
    openUnrecorded(row);
}

void Opener::openRecorded(const ResultRow& row) {
    if (refused(row)) return;
    openUnrecorded(row);
}

void Opener::openUnrecorded(const ResultRow& row) {
    if (row.kind == FileKind::code && !looksLikeApplication(row)) {
        const bool dry = dryRun();
        m_services.background([this, row, dry] {
            // Without a chosen code editor the file's own editor opens it,
            // at the line where its command line takes one.
            if (m_services.openCode(row.url, codeLine(row))) return;
            openInBackground(row, std::nullopt, dry);
        });
        return;
    }
    const std::optional<int> page = row.page();
    if (!page || *page <= 1) {
        openFile(row, std::nullopt);
        return;
    }
    // The matched page's landmark: a passage of it that no earlier page
    // holds, so the viewer's search lands there first.
    QStringList words = row.foundWords();
    for (const QString& term : row.terms)
        if (!words.contains(term)) words << term;
    m_services.background([this, row, page = *page, words] {
        const std::optional<QStringList> texts = m_services.pageTexts(row.url, page);
        const std::optional<QString> landmark = texts ? Landmark::find(page, *texts, words) : std::nullopt;
        m_services.onGuiThread([this, row, landmark] { openFile(row, landmark); });
    });
}

void Opener::openFile(const ResultRow& row, const std::optional<QString>& searching) {
    if (refused(row)) return;
    if (isMedia(row)) m_services.pausePlayers();
    const bool dry = dryRun();
    m_services.background([this, row, searching, dry] { openInBackground(row, searching, dry); });
}

void Opener::openInBackground(const ResultRow& row, const std::optional<QString>& searching, bool dry) {
    const QString name = row.name.isEmpty() ? QFileInfo(row.url).fileName() : row.name;
    if (looksLikeApplication(row) && m_services.isInstalledApplication(row.url)) {
        m_services.log(QStringLiteral("open: launch application ") + name);
        if (dry) return;
        start(name, {launchCommand(row.url, {})}, {});
        return;
    }
    const std::optional<MimeApplications::Application> application = m_services.defaultApplication(row.url);
    remember(row.url, application);
    const Plan planned = plan(row, searching, application, dry);
    if (!planned.logLine.isEmpty()) m_services.log(planned.logLine);
    if (planned.commands.isEmpty()) return;
    // A player that does not start still gets the file the ordinary way.
    start(name, planned.commands, planned.plainOpen ? QList<QStringList>{} : plainCommands(row.url, application));
}

void Opener::start(const QString& name, const QList<QStringList>& commands, const QList<QStringList>& fallback) {
    bool started = true;
    for (const QStringList& command : commands) started = m_services.startDetached(command) && started;
    if (started) return;
    m_services.log(QStringLiteral("open: ") + commands.value(0).value(0) + QStringLiteral(" didn't start for ") + name);
    if (!fallback.isEmpty()) {
        start(name, fallback, {});
        return;
    }
    failed(name);
}

void Opener::failed(const QString& name) {
    m_services.onGuiThread([toast = m_services.toast, name] {
        toast(ProgramLaunch::failureText(ProgramLaunch::Purpose::open, name, QString()), warningIcon);
    });
}
