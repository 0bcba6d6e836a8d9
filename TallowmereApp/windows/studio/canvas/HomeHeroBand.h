// The first band of the home: the greeting for the hour, the line stating
// how much of the library is searchable (the search hint while the privacy
// shield is on), and, while chosen folders are missing or unreadable, the
// pill that names what is wrong and offers the repair: granting access
// walks the unreadable folders through the application (when none was
// granted the settings open at the folders tab); one folder that is gone
// can be located; otherwise the folders settings open. GUI thread.
#pragma once

#include <QWidget>
#include <functional>

class HomeHealthBannerPill;
class PrivacyShieldStore;
class QLabel;
struct StudioWindowContext;

class HomeHeroBand : public QWidget {
    Q_OBJECT
public:
    // `now` gives the current time in seconds since 1970.
    HomeHeroBand(StudioWindowContext& context, PrivacyShieldStore& shield, std::function<double()> now,
                 QWidget* parent = nullptr);

    void refresh();

    // "1 folder needs access permission", "N folders need access permission".
    static QString accessMessage(qint64 folders);

    // What the pill says and offers for the unavailable folders: those the
    // indexer cannot read (that are there) and those that are gone.
    struct AccessNotice {
        enum class Repair { grantAccess, locate, folderSettings, rebuildIndex };
        QString message;
        QString actionTitle;
        Repair repair = Repair::grantAccess;
    };
    static AccessNotice accessNotice(const QStringList& unreadable, const QStringList& gone);

    QString greeting() const;
    QString statusText() const;
    // The pill, null while every chosen folder can be read and the index
    // is not damaged.
    HomeHealthBannerPill* pill() const;

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void grantAccess();
    void repair();

    AccessNotice m_notice;
    QString m_locateFolder;

    StudioWindowContext& m_context;
    PrivacyShieldStore& m_shield;
    std::function<double()> m_now;
    QLabel* m_greeting;
    QLabel* m_status;
    HomeHealthBannerPill* m_pill;
};
