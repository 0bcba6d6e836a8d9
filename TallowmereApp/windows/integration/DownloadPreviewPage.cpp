// DownloadPreviewPage: see DownloadPreviewPage.h.
#include "integration/DownloadPreviewPage.h"

#include "components/AppTypography.h"
#include "components/DesignTokens.h"
#include "components/Formatters.h"
#include "components/OffGuiThread.h"
#include "components/StringTable.h"
#include "integration/DownloadInlinePreviewView.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QShowEvent>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <algorithm>

std::vector<DownloadPreviewPage::Entry> DownloadPreviewPage::list(const QString& folder)
{
    std::vector<Entry> entries;
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::NoSort);
    for (const QFileInfo& file : files) {
        if (file.isHidden() || !file.isFile()) continue;
        entries.push_back({file.absoluteFilePath(), file.size(),
                           double(file.lastModified().toMSecsSinceEpoch()) / 1000.0});
    }
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return a.modified != b.modified ? a.modified > b.modified : a.path < b.path;
    });
    if (entries.size() > size_t(listLimit)) entries.resize(size_t(listLimit));
    return entries;
}

DownloadPreviewPage::DownloadPreviewPage(const QString& folder, std::function<void(const QString&)> quickLook,
                                         QWidget* parent)
    : QWidget(parent), m_folder(folder), m_quickLook(std::move(quickLook))
{
    setObjectName(QStringLiteral("downloadPreviewPage"));
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("downloadPreviewList"));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setUniformItemSizes(true);
    m_list->setSpacing(3);
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0 && row < int(m_entries.size())) select(m_entries[size_t(row)].path);
    });

    m_inspector = new QStackedWidget(this);
    m_inspector->setFixedWidth(300);
    m_empty = new QLabel(StringTable::localized(QStringLiteral("No files in Downloads")), m_inspector);
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setTextFormat(Qt::PlainText);
    m_details = new QWidget(m_inspector);
    auto* column = new QVBoxLayout(m_details);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(16);
    m_name = new QLabel(m_details);
    m_name->setTextFormat(Qt::PlainText);
    m_name->setWordWrap(true);
    m_name->setFont(AppTypography::system(13, QFont::DemiBold));
    m_name->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_facts = new QLabel(m_details);
    m_facts->setTextFormat(Qt::PlainText);
    m_facts->setFont(AppTypography::system(12));
    column->addSpacing(previewHeight);  // the preview sits here (see select)
    column->addWidget(m_name);
    column->addWidget(m_facts);
    column->addStretch(1);
    m_inspector->addWidget(m_empty);
    m_inspector->addWidget(m_details);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(m_list, 1);
    row->addWidget(m_inspector);
}

void DownloadPreviewPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous()) reload();
}

void DownloadPreviewPage::reload()
{
    const QString folder = m_folder;
    OffGuiThread::run<std::vector<Entry>>(this, [folder] { return list(folder); },
                                          [this](std::vector<Entry> entries) { fill(entries); });
}

void DownloadPreviewPage::fill(const std::vector<Entry>& entries)
{
    const QString chosen = m_preview ? m_preview->path() : QString();
    m_entries = entries;
    const QSignalBlocker blocker(m_list);
    m_list->clear();
    int chosenRow = -1;
    for (size_t at = 0; at < m_entries.size(); ++at) {
        const QString name = QFileInfo(m_entries[at].path).fileName();
        // File names are shown as plain text (QListWidget never reads markup).
        m_list->addItem(name);
        if (m_entries[at].path == chosen) chosenRow = int(at);
    }
    if (m_entries.empty()) {
        m_inspector->setCurrentWidget(m_empty);
    } else {
        if (chosenRow < 0) chosenRow = 0;
        m_list->setCurrentRow(chosenRow);
        select(m_entries[size_t(chosenRow)].path);
    }
    Q_EMIT listed(int(m_entries.size()));
}

void DownloadPreviewPage::select(const QString& path)
{
    m_inspector->setCurrentWidget(m_details);
    if (!m_preview) {
        m_preview = new DownloadInlinePreviewView(
            path, true,
            [this] {
                if (m_quickLook && m_preview) m_quickLook(m_preview->path());
            },
            m_details);
        m_preview->setFixedHeight(previewHeight);
        auto* column = static_cast<QVBoxLayout*>(m_details->layout());
        // In place of the spacing that held its room.
        delete column->takeAt(0);
        column->insertWidget(0, m_preview);
    } else if (m_preview->path() != path) {
        m_preview->setPath(path);
    }
    const QFileInfo file(path);
    m_name->setText(file.fileName());
    m_name->setToolTip(file.fileName());
    const auto entry = std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.path == path; });
    if (entry != m_entries.end())
        m_facts->setText(Formatters::byteCount(entry->size) + QStringLiteral(" · ") +
                         Formatters::abbreviatedDate(entry->modified));
    else
        m_facts->clear();
}
