// The first card of the file information drawer: who the file is. A 44 pt
// tile with the desktop's icon for the file, the name (masked when the
// privacy shield is on and masks titles), the kind badge and, once the
// drawer has a snapshot of the same file, its short size.
//
// The icon is first guessed from the name alone (no disk access) and then
// replaced by the icon of the file's detected type, which a pool thread reads
// (the type check may open the file); a read for an earlier row is dropped.
// One card lives as long as its drawer. GUI thread.
#pragma once

#include "components/ResultRow.h"

#include <QFrame>
#include <QIcon>
#include <QStringList>
#include <optional>

class QLabel;

class FileIdentityCard : public QFrame {
    Q_OBJECT
public:
    FileIdentityCard(const ResultRow& row, bool isPrivacyShieldActive, QWidget* parent = nullptr);

    void setRow(const ResultRow& row);
    void setPrivacyShieldActive(bool active);
    // The short size of the shown file; none hides it.
    void setSizeText(const std::optional<QString>& size);
    // Shows the name again under the shield store's current title masking.
    void refreshName();

    QString nameText() const;
    QString kindText() const;
    std::optional<QString> sizeText() const;
    // True once the icon of the file's detected type is on show.
    bool showsDetectedIcon() const { return m_detected; }

    // The name the card shows: masked only with the shield on and title
    // masking on.
    static QString shownName(const QString& name, bool isPrivacyShieldActive, bool maskTitles);
    // The theme icon names for a file's type, best first; reads the file
    // when its name does not settle the type. Any thread.
    static QStringList detectedIconNames(const QString& path);

Q_SIGNALS:
    // The icon of the file's detected type arrived.
    void iconDetected();

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void readIcon();
    void applyColours();

    ResultRow m_row;
    bool m_shield;
    bool m_detected = false;
    quint64 m_iconGeneration = 0;
    class IdentityIconTile* m_tile = nullptr;
    class IdentityName* m_name = nullptr;
    class KindBadge* m_badge = nullptr;
    QLabel* m_size = nullptr;
};
