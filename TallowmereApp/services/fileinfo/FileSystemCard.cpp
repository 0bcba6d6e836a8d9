// The drawer's file-system card (see the header).
#include "fileinfo/FileSystemCard.h"

#include "Platform/Calendar.h"
#include "Platform/DateTimeText.h"
#include "components/ActivitySpinner.h"
#include "components/AppTypography.h"
#include "components/ElidedLabel.h"
#include "components/StringTable.h"
#include "components/ToastManager.h"
#include "fileinfo/ChecksumTask.h"
#include "fileinfo/DrawerCapsuleButton.h"
#include "fileinfo/DrawerClipboard.h"
#include "prefs/PrivacyShieldStore.h"
#include "previews/PreviewPane.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

namespace {

// The location and checksum rows' labels sit in a narrower column than the other rows'.
constexpr int rowLabelWidth = 90;

QFont monospaced() { return AppTypography::system(11, QFont::Normal, AppTypography::Design::monospaced, true); }

QString dateText(double instant) { return DateTimeText::mediumDateShortTime(instant, Calendar::current()); }

} // namespace

FileSystemCard::FileSystemCard(const FileMetadataSnapshot& snapshot, const ResultRow& row, bool isPrivacyShieldActive, QWidget* parent)
    : DrawerCard(QStringLiteral("File System & Storage"), QStringLiteral("folder"), parent), m_row(row),
      m_shield(isPrivacyShieldActive)
{
    setObjectName(QStringLiteral("fileSystemCard"));
    addSpecRow(QStringLiteral("Exact File Size"), snapshot.exactBytesString);
    if (snapshot.creationDate) addSpecRow(QStringLiteral("Created"), dateText(*snapshot.creationDate));
    if (snapshot.modificationDate) addSpecRow(QStringLiteral("Modified"), dateText(*snapshot.modificationDate));
    if (snapshot.posixPermissions) addSpecRow(QStringLiteral("Permissions"), permissionsText(*snapshot.posixPermissions));
    addRow(makeLocationRow());
    addRow(makeHashRow());
    showHashState();
}

FileSystemCard::~FileSystemCard()
{
    // The card going ends the read; nothing is left to show its answer.
    if (m_hashTask) m_hashTask->cancel();
}

QString FileSystemCard::permissionsText(const QString& octal) { return octal + QStringLiteral(" (POSIX)"); }

QString FileSystemCard::shortHash(const QString& hash) { return hash.left(16) + QStringLiteral("…"); }

QString FileSystemCard::folderPath() const { return QFileInfo(m_row.url).path(); }

QString FileSystemCard::locationText(const QString& filePath, bool isPrivacyShieldActive, bool maskPaths)
{
    if (!(isPrivacyShieldActive && maskPaths)) return QFileInfo(filePath).path();
    ResultRow row;
    row.url = filePath;
    return PreviewPane::displayFolder(row, true);
}

QWidget* FileSystemCard::makeLabelledRow(const QString& label, QWidget* value, Qt::Alignment alignment)
{
    auto* row = new QWidget(this);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(6);
    auto* name = new QLabel(StringTable::localized(label), row);
    name->setFont(AppTypography::system(11));
    name->setFixedWidth(rowLabelWidth);
    name->setForegroundRole(QPalette::PlaceholderText);
    name->setAlignment(Qt::AlignLeft | alignment);
    line->addWidget(name, 0, alignment);
    value->setParent(row);
    line->addWidget(value, 1, alignment);
    return row;
}

QWidget* FileSystemCard::makeLocationRow()
{
    // A folder's names may be longer than the drawer's value column, so the
    // label may break a line after any character (a zero-width space between
    // each pair); the readable text stays the folder path.
    const QString folder = locationText(m_row.url, m_shield, PrivacyShieldStore::shared().maskPaths());
    QString breakable;
    breakable.reserve(folder.size() * 2);
    for (qsizetype k = 0; k < folder.size(); ++k) {
        breakable.append(folder.at(k));
        const bool pairContinues = folder.at(k).isHighSurrogate();
        if (k + 1 < folder.size() && !pairContinues) breakable.append(QChar(0x200B));
    }
    auto* value = new QLabel(breakable);
    value->setAccessibleName(folder);
    value->setObjectName(QStringLiteral("locationValue"));
    value->setTextFormat(Qt::PlainText);  // a folder name is never markup
    value->setFont(monospaced());
    // As many lines as the folder needs, read from the top: a cap of two
    // lines centred a longer folder on its row and cut its first line.
    value->setWordWrap(true);
    value->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    value->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(value, &QWidget::customContextMenuRequested, this, [this, value](const QPoint& at) {
        auto* menu = new QMenu(this);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->addAction(say("Copy Folder Path"), this, &FileSystemCard::copyFolderPath);
        menu->popup(value->mapToGlobal(at));
    });
    return makeLabelledRow(QStringLiteral("Location"), value, Qt::AlignTop);
}

QWidget* FileSystemCard::makeHashRow()
{
    auto* states = new QWidget;
    auto* line = new QHBoxLayout(states);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(6);

    // Cut at its tail rather than widening the card past the drawer: the
    // tooltip and the copy button give the whole checksum.
    m_hashText = new ElidedLabel({}, monospaced(), SystemColors::primary(), 1.0, Qt::ElideRight, states);
    m_hashText->setObjectName(QStringLiteral("hashValue"));
    m_hashText->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    line->addWidget(m_hashText, 0, Qt::AlignVCenter);
    DrawerCapsuleButton::Look plain;
    plain.symbolPixels = 10.5;
    plain.capsule = false;
    plain.horizontalInset = 2;
    plain.verticalInset = 2;
    plain.ink = &Tokens::tokenIconMono();
    m_copyHash = new DrawerCapsuleButton(QStringLiteral("doc.on.doc"), {}, plain, states);
    m_copyHash->setObjectName(QStringLiteral("copyHash"));
    m_copyHash->setToolTip(say("Copy full SHA-256"));
    m_copyHash->setAccessibleName(say("Copy full SHA-256"));
    connect(m_copyHash, &QAbstractButton::clicked, this, &FileSystemCard::copyHash);
    line->addWidget(m_copyHash, 0, Qt::AlignVCenter);

    m_hashing = new QWidget(states);
    auto* hashingLine = new QHBoxLayout(m_hashing);
    hashingLine->setContentsMargins(0, 0, 0, 0);
    hashingLine->setSpacing(6);
    auto* spinner = new ActivitySpinner(ActivitySpinner::Size::small, m_hashing);
    hashingLine->addWidget(spinner, 0, Qt::AlignVCenter);
    auto* hashingText = new QLabel(say("Hashing…"), m_hashing);
    const QFont font = AppTypography::system(11);
    hashingText->setFont(font);
    hashingText->setForegroundRole(QPalette::PlaceholderText);
    hashingLine->addWidget(hashingText, 0, Qt::AlignVCenter);
    line->addWidget(m_hashing, 0, Qt::AlignVCenter);

    m_calculate = new QPushButton(say("Calculate"), states);
    m_calculate->setObjectName(QStringLiteral("calculateHash"));
    m_calculate->setFont(font);
    m_calculate->setAutoDefault(false);
    connect(m_calculate, &QPushButton::clicked, this, &FileSystemCard::calculate);
    line->addWidget(m_calculate, 0, Qt::AlignVCenter);
    line->addStretch(1);
    return makeLabelledRow(QStringLiteral("SHA-256"), states, Qt::AlignVCenter);
}

QString FileSystemCard::hashRowText() const
{
    if (m_computedHash) return shortHash(*m_computedHash);
    if (m_isCalculatingHash) return say("Hashing…");
    return say("Calculate");
}

void FileSystemCard::showHashState()
{
    const bool computed = m_computedHash.has_value();
    m_hashText->setText(computed ? shortHash(*m_computedHash) : QString());
    m_hashText->setToolTip(computed ? *m_computedHash : QString());
    m_hashText->setVisible(computed);
    m_copyHash->setVisible(computed);
    m_hashing->setVisible(!computed && m_isCalculatingHash);
    m_calculate->setVisible(!computed && !m_isCalculatingHash);
    Q_EMIT hashStateChanged();
}

void FileSystemCard::calculate()
{
    m_isCalculatingHash = true;
    // One read at a time: the one running is stopped, not left to finish.
    delete m_hashTask.data();  // its destructor stops the read
    const QString path = m_row.url;
    auto* task = new ChecksumTask(path, this);
    m_hashTask = task;
    connect(task, &ChecksumTask::finished, this, [this, path](const QString& hash) { hashFinished(path, hash); });
    connect(task, &ChecksumTask::failed, this, [this, path](const QString& message) { hashFailed(path, message); });
    showHashState();
}

void FileSystemCard::hashFinished(const QString& path, const QString& hash)
{
    if (path != m_row.url) return;
    m_computedHash = hash;
    m_isCalculatingHash = false;
    m_hashTask->deleteLater();
    showHashState();
}

void FileSystemCard::hashFailed(const QString& path, const QString& message)
{
    if (path != m_row.url) return;
    m_isCalculatingHash = false;
    m_hashTask->deleteLater();
    showHashState();
    // "Calculate" is back for a retry; the user is told why it stopped.
    ToastManager::shared().show(StringTable::formatted(QStringLiteral("Could not calculate SHA-256: %@"), {message}),
                                QStringLiteral("exclamationmark.triangle"));
}

void FileSystemCard::copyHash()
{
    if (!m_computedHash) return;
    DrawerClipboard::copy(*m_computedHash, m_shield, QStringLiteral("Copied SHA-256 Checksum"), QStringLiteral("checkmark"));
}

void FileSystemCard::copyFolderPath()
{
    // The real folder, also while the row shows it masked.
    DrawerClipboard::copy(folderPath(), m_shield, QStringLiteral("Copied Folder Path"), QStringLiteral("checkmark.circle.fill"));
}
