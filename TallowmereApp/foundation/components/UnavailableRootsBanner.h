// The one-line orange banner saying that some chosen folders cannot be read
// and offering to fix it in place: an "Unlock" button for each of the first
// two folders and a "Settings…" link to the permission assistant. It draws
// nothing and takes no room without unavailable folders. The host wires the
// two actions (the application controller's folder unlock and the
// assistant). GUI thread.
#pragma once

#include <QWidget>
#include <functional>

class ElidedLabel;

class UnavailableRootsBanner : public QWidget {
    Q_OBJECT
public:
    UnavailableRootsBanner(QStringList unavailableRoots, std::function<void(const QString& folder)> unlock,
                           std::function<void()> openSettings, QWidget* parent = nullptr);
    // "2 folders need permission: Documents, Desktop."
    static QString message(const QStringList& roots);
    // The folders that get an unlock button: the first two.
    static QStringList unlockable(const QStringList& roots);
    // The sentence as it shows at the banner's present width (cut at its end
    // when the banner is narrower than the whole line); empty without folders.
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QStringList m_roots;
    ElidedLabel* m_text = nullptr;
};
