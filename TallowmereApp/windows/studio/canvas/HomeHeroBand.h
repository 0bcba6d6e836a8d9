// The first band of the home: the greeting for the hour, the line stating
// how much of the library is searchable (the search hint while the privacy
// shield is on), and, while chosen folders are missing or unreadable, the
// pill that offers to grant access. Granting walks the unreadable folders
// through the application; when none was granted the settings open at the
// folders tab. GUI thread.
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

    QString greeting() const;
    QString statusText() const;
    // The pill, null while every chosen folder can be read.
    HomeHealthBannerPill* pill() const;

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void grantAccess();

    StudioWindowContext& m_context;
    PrivacyShieldStore& m_shield;
    std::function<double()> m_now;
    QLabel* m_greeting;
    QLabel* m_status;
    HomeHealthBannerPill* m_pill;
};
