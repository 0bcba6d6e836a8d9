// The third band of the home: where downloaded files came from, one card
// per origin with the files the privacy shield leaves visible, a Show All
// link to the origins screen, and a refresh button (a spinner while a scan
// runs). With no origin it shows an empty state offering "Find Origins"
// (not while the shield is on) or, during a scan, a waiting state.
// GUI thread.
#pragma once

#include "tags/DiscoveredSourceCluster.h"

#include <QWidget>
#include <vector>

class HomeOriginFolderCard;
class HomeSectionHeader;
class HomeStatePanel;
class OriginCardColumns;
class OriginsStore;
class PrivacyShieldStore;
class QAbstractButton;
class QGridLayout;
class QHBoxLayout;
class QVBoxLayout;
struct StudioWindowContext;

class HomeOriginsBand : public QWidget {
    Q_OBJECT
public:
    // One shown origin: the store's cluster, how many of its files show,
    // their summed size and up to three thumbnails (none under the shield).
    struct Entry {
        DiscoveredSourceCluster cluster;
        qint64 count = 0;
        qint64 bytes = 0;
        QStringList previews;
    };
    // The entries for the store's clusters in order: under the shield
    // without files in or below cloaked folders (a file's own path is never
    // a cloaked folder, so matching it exactly would hide nothing);
    // clusters left empty are skipped.
    static std::vector<Entry> entries(const QList<DiscoveredSourceCluster>& clusters, const PrivacyShieldStore& shield);

    HomeOriginsBand(StudioWindowContext& context, OriginsStore& origins, PrivacyShieldStore& shield,
                    QWidget* parent = nullptr);

    void refresh();
    // A scan the user asked for, of the chosen folders.
    void scanOrigins();

    // For tests.
    HomeSectionHeader* header() const { return m_header; }
    QAbstractButton* showAllButton() const { return m_showAll; }
    QAbstractButton* refreshButton() const { return m_refresh; }
    QWidget* spinner() const { return m_spinner; }
    HomeStatePanel* statePanel() const { return m_state; }
    const std::vector<HomeOriginFolderCard*>& cards() const { return m_cards; }

private:
    StudioWindowContext& m_context;
    OriginsStore& m_origins;
    PrivacyShieldStore& m_shield;
    HomeSectionHeader* m_header;
    QHBoxLayout* m_controls;
    QAbstractButton* m_showAll = nullptr;
    QAbstractButton* m_refresh = nullptr;
    QWidget* m_spinner = nullptr;
    QVBoxLayout* m_body;
    QWidget* m_cardArea;
    OriginCardColumns* m_cardColumns;
    HomeStatePanel* m_state = nullptr;
    std::vector<HomeOriginFolderCard*> m_cards;
};
