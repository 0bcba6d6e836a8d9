// The Help menu: the welcome window, the feature guide, the keyboard
// shortcuts, the permission assistant, updates and the issue report page.
// Built once by MainMenuBuilder; GUI thread.
#pragma once

#include <QString>
#include <QUrl>
#include <optional>

class MainMenuBuilder;
class QMenu;

class HelpMenu {
public:
    // The defaults key of the issue report page's address.
    static inline const QString issueReportKey = QStringLiteral("issueReportURL");

    static QMenu* make(MainMenuBuilder& builder);
    // The page "Report an Issue" opens for a stored address: only an https
    // address with a host. The setting can come from a launch argument, and
    // a browser handed file:, javascript: or a custom scheme would do
    // something else entirely, so anything else opens nothing.
    static std::optional<QUrl> issueReportURL(const QString& setting);
    // The report address in force: the stored one, else the build's; empty
    // when neither is a valid report page (the crash prompt then offers no
    // report button).
    static QString issueReportAddress();
};
