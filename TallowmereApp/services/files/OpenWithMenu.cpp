// OpenWithMenu: the applications from the desktop's associations.
#include "files/OpenWithMenu.h"

#include "Platform/DesktopEntry.h"
#include "collections/FilePicker.h"
#include "components/OffGuiThread.h"
#include "components/StringTable.h"

#include <QCollator>
#include <QCoreApplication>
#include <QDir>

#include <QFileInfo>
#include <QMenu>
#include <QPointer>
#include <QThreadPool>
#include <algorithm>

namespace OpenWithMenu {
namespace {

// A program path as one quoted word of an Exec line: the quoting rules
// escape " ` $ \ inside double quotes, and the value's own escapes double
// every backslash once more.
QString quotedExecWord(const QString& path)
{
    QString quoted;
    for (const QChar c : path) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\') quoted += u'\\';
        quoted += c;
    }
    quoted.replace(QStringLiteral("\\"), QStringLiteral("\\\\"));
    return u'"' + quoted + u'"';
}

QString defaultChooserFolder()
{
    // The system's own entries, in the first of their folders this computer has.
    for (const QString& folder : DesktopEntry::applicationFolders())
        if (folder.startsWith(QStringLiteral("/usr/")) && QFileInfo(folder).isDir()) return folder;
    return QStringLiteral("/usr/share/applications");
}

std::optional<QString> chooseWithDialog(QWidget* parent, const QString& message)
{
    Q_UNUSED(parent);  // the picker shows over the active window
    FilePickerRequest request;
    request.message = message;
    request.directory = defaultChooserFolder();
    request.nameFilters = say("Applications (*.desktop);;All Files (*)").split(QStringLiteral(";;"));
    return FilePicker::system().chooseFile(request);
}

struct Target {
    // The caller's actions, if it gave any; otherwise each open makes its own
    // for the moment, so an answer of "Other…" that arrives after the menu
    // has closed (and gone) still opens the files.
    bool ownActions = true;
    QPointer<FileMenuActions> actions;
    QString clicked;
    QStringList selection;
    QPointer<QWidget> dialogParent;
    std::function<std::optional<QString>(QWidget*, const QString&)> choose;
};

void openIn(const Target& target, const MimeApplications::Application& application)
{
    const QStringList files = openTargets(target.clicked, target.selection);
    if (target.ownActions) FileMenuActions().openWith(application, files);
    else if (target.actions) target.actions->openWith(application, files);
}

void chooseOther(const Target& target)
{
    const QString message = chooserMessage(target.clicked);
    const std::optional<QString> chosen =
        target.choose ? target.choose(target.dialogParent, message) : chooseWithDialog(target.dialogParent, message);
    if (!chosen || chosen->isEmpty()) return;  // cancelled: nothing opened, nothing recorded
    const QString path = *chosen;
    // The chosen entry is read off the GUI thread; the answer needs only the
    // target, not the menu, which has closed by then.
    OffGuiThread::run<std::optional<MimeApplications::Application>>(
        QCoreApplication::instance(), [path] { return applicationAt(path); },
        [target](std::optional<MimeApplications::Application> application) {
            if (application) openIn(target, *application);
        });
}

void populate(QMenu& submenu, const std::vector<Item>& entries, const Target& target)
{
    submenu.clear();
    QMenu* menu = &submenu;
    for (const Item& entry : entries) {
        switch (entry.role) {
        case Item::Role::separator: submenu.addSeparator(); break;
        case Item::Role::placeholder: submenu.addAction(entry.title)->setEnabled(false); break;
        case Item::Role::application: {
            QAction* action = submenu.addAction(entry.title);
            const MimeApplications::Application application = *entry.application;
            QObject::connect(action, &QAction::triggered, menu, [target, application] { openIn(target, application); });
            break;
        }
        case Item::Role::other: {
            QAction* action = submenu.addAction(entry.title);
            QObject::connect(action, &QAction::triggered, menu, [target] { chooseOther(target); });
            break;
        }
        }
    }
}

} // namespace

QList<MimeApplications::Application> sorted(QList<MimeApplications::Application> applications)
{
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(applications.begin(), applications.end(),
                     [&](const auto& a, const auto& b) { return collator.compare(a.name, b.name) < 0; });
    return applications;
}

bool isDefault(const MimeApplications::Application& application,
               const std::optional<MimeApplications::Application>& defaultApplication)
{
    return defaultApplication &&
           QDir::cleanPath(defaultApplication->desktopPath) == QDir::cleanPath(application.desktopPath);
}

std::vector<Item> items(const Lookup& lookup)
{
    std::vector<Item> out;
    const auto applications = sorted(lookup.applications);
    if (applications.isEmpty())
        out.push_back({Item::Role::placeholder, say("No Compatible Applications"), false, std::nullopt});
    for (const auto& application : applications) {
        const QString title = isDefault(application, lookup.defaultApplication)
                                  ? StringTable::formatted(QStringLiteral("%@ (default)"), {application.name})
                                  : application.name;
        out.push_back({Item::Role::application, title, true, application});
    }
    out.push_back({});
    out.push_back({Item::Role::other, say("Other…"), true, std::nullopt});
    return out;
}

QStringList openTargets(const QString& clicked, const QStringList& selection)
{
    if (selection.size() >= 2 && selection.contains(clicked)) return selection;
    return {clicked};
}

Lookup lookUp(const QString& path, const MimeApplications::Folders& folders)
{
    const QStringList types = MimeApplications::mimeTypesOf(path);
    return {MimeApplications::applicationsFor(types, folders), MimeApplications::defaultFor(types, folders)};
}

std::optional<MimeApplications::Application> applicationAt(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isFile()) return std::nullopt;
    if (info.suffix() == QLatin1String("desktop")) {
        const auto keys = DesktopEntry::read(path);
        if (!keys || keys->value(QStringLiteral("Exec")).trimmed().isEmpty()) return std::nullopt;
        const QString name = keys->value(QStringLiteral("Name"), info.completeBaseName());
        return MimeApplications::Application{info.fileName(), info.absoluteFilePath(), name,
                                             keys->value(QStringLiteral("Exec")), keys->value(QStringLiteral("Icon"))};
    }
    if (!info.isExecutable()) return std::nullopt;
    return MimeApplications::Application{info.fileName(), info.absoluteFilePath(), info.fileName(),
                                         quotedExecWord(info.absoluteFilePath()) + QStringLiteral(" %F"), QString()};
}

QString chooserMessage(const QString& clicked)
{
    return StringTable::formatted(QStringLiteral("Choose an application to open “%@”"), {QFileInfo(clicked).fileName()});
}

void fill(QMenu& submenu, const QString& clicked, const QStringList& targets, QWidget* dialogParent)
{
    fill(submenu, clicked, targets, dialogParent, Services{});
}

void fill(QMenu& submenu, const QString& clicked, const QStringList& targets, QWidget* dialogParent,
          const Services& services)
{
    const Target target{services.actions == nullptr, services.actions, clicked, targets, dialogParent,
                        services.chooseApplication};

    std::vector<Item> waiting{{Item::Role::placeholder, say("Looking for Applications…"), false, std::nullopt},
                              {},
                              {Item::Role::other, say("Other…"), true, std::nullopt}};
    populate(submenu, waiting, target);
    submenu.setProperty(lookingUpProperty, true);

    auto find = services.lookUp;
    OffGuiThread::run<Lookup>(
        &submenu, [find, clicked] { return find ? find(clicked) : lookUp(clicked); },
        [menu = QPointer<QMenu>(&submenu), target](Lookup lookup) {
            if (!menu) return;
            populate(*menu, items(lookup), target);
            menu->setProperty(lookingUpProperty, false);
        });
}

} // namespace OpenWithMenu
