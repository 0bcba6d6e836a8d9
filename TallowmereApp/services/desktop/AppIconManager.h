// The application icon's themes: the default icon or one of nine colour
// variants, each a picture named by AppIconTheme's filename() in an
// "AlternateIcons" folder: the installation's share/tallowmere/AlternateIcons
// (beside the program: ../share/tallowmere/AlternateIcons) or, in development
// builds only, Resources/AlternateIcons under the current directory. It sets
// the running application's window icon and follows changes of the
// preference. Pictures are kept once loaded; failures are not, so a picture
// added later is found. Main thread.
#pragma once

#include "prefs/PreferenceValues.h"

#include <QHash>
#include <QIcon>
#include <QObject>
#include <QStringList>
#include <optional>

class AppIconManager : public QObject {
    Q_OBJECT
public:
    static AppIconManager& shared();
    explicit AppIconManager(QStringList searchFolders = defaultFolders(), QObject* parent = nullptr);

    std::optional<QIcon> image(AppIconTheme theme);
    void applyTheme(AppIconTheme theme);
    static QStringList defaultFolders();
    // The application's own icon (the default theme).
    static QIcon applicationIcon();
    int loads() const { return m_loads; }

private:
    QString resourcePath(const QString& name) const;

    QStringList m_folders;
    QHash<int, QIcon> m_cache;
    int m_loads = 0;
};
