// AppIconManager: picture lookup and QApplication::setWindowIcon.
#include "desktop/AppIconManager.h"


#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

// The installed icon theme's "tallowmere" (hicolor), else the picture built
// into the program, so a run from the build tree has its icon too.
static void registerIconResource() { Q_INIT_RESOURCE(icons); }

QIcon AppIconManager::applicationIcon() {
    QIcon themed = QIcon::fromTheme(QStringLiteral("tallowmere"));
    if (!themed.isNull()) return themed;
    // Drawn from the SVG at the sizes windows and docks ask for, so no icon
    // engine plugin is needed.
    registerIconResource();
    QSvgRenderer renderer(QStringLiteral(":/icons/tallowmere.svg"));
    QIcon icon;
    if (!renderer.isValid()) return icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter);
        painter.end();
        icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

AppIconManager& AppIconManager::shared() {
    static AppIconManager* manager = new AppIconManager;
    return *manager;
}

AppIconManager::AppIconManager(QStringList searchFolders, QObject* parent) : QObject(parent), m_folders(std::move(searchFolders)) {}

QStringList AppIconManager::defaultFolders() {
    QStringList folders;
    if (QCoreApplication::instance())
        folders << QCoreApplication::applicationDirPath() + QStringLiteral("/../share/tallowmere/AlternateIcons");
    folders << QStringLiteral("/usr/share/tallowmere/AlternateIcons");
#ifndef NDEBUG
    // Development builds only: icons from the working tree.
    folders << QDir::currentPath() + QStringLiteral("/Resources/AlternateIcons");
#endif
    return folders;
}

QString AppIconManager::resourcePath(const QString& name) const {
    for (const QString& folder : m_folders) {
        const QString path = QDir(folder).filePath(name);
        if (QFileInfo(path).isFile()) return path;
    }
    return {};
}

std::optional<QIcon> AppIconManager::image(AppIconTheme theme) {
    if (auto found = m_cache.find(int(theme)); found != m_cache.end()) return *found;
    const QString path = resourcePath(filename(theme));
    QIcon icon;
    if (!path.isEmpty()) {
        const QImage picture(path);
        ++m_loads;
        if (!picture.isNull() && picture.width() > 0 && picture.height() > 0) icon = QIcon(QPixmap::fromImage(picture));
    }
    if (icon.isNull() && theme == AppIconTheme::defaultTheme) icon = applicationIcon();
    if (icon.isNull()) return std::nullopt;
    m_cache.insert(int(theme), icon);
    return icon;
}

void AppIconManager::applyTheme(AppIconTheme theme) {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    if (theme == AppIconTheme::defaultTheme) {
        QApplication::setWindowIcon(applicationIcon());
        return;
    }
    if (const auto icon = image(theme)) QApplication::setWindowIcon(*icon);
}
