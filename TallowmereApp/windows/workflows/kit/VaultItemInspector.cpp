#include "workflows/kit/VaultItemInspector.h"

#include "components/StringTable.h"
#include "components/SymbolPillButton.h"

#include "Platform/Calendar.h"
#include "Platform/DateTimeText.h"
#include "components/AppTypography.h"
#include "components/ComponentPainter.h"
#include "components/DesignTokens.h"
#include "components/Formatters.h"
#include "components/ResultRow.h"
#include "components/SymbolIcons.h"
#include "components/SymbolPillButton.h"
#include "components/ThumbnailView.h"
#include "Platform/AppPaths.h"

#include <QDir>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

using ComponentPainter::color;

namespace {

// The panel behind the picture: the faint fill, the picture or the symbol
// of a locked collection, the hairline border; a double click asks for the
// preview window.
class VaultPreviewPanel : public QWidget {
public:
    VaultPreviewPanel(std::optional<QString> fileURL, std::function<void()> onQuickLook)
        : m_locked(!fileURL), m_onQuickLook(std::move(onQuickLook))
    {
        setFixedHeight(VaultItemInspector::previewHeight);
        setToolTip(say("Double-click to Quick Look"));
        setAccessibleName(QString());
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        if (fileURL) {
            auto* thumbnail = new ThumbnailView(*fileURL, VaultItemInspector::thumbnailSide, false, std::nullopt);
            thumbnail->setAttribute(Qt::WA_TransparentForMouseEvents);
            column->addWidget(thumbnail, 0, Qt::AlignCenter);
        }
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QPainterPath shape = ComponentPainter::rounded(QRectF(rect()), 10);
        painter.fillPath(shape, color(SystemColors::primary(), 0.04));
        if (m_locked)
            ComponentPainter::symbol(painter, QStringLiteral("questionmark.folder"), QRectF(rect()), 28,
                                     color(Tokens::tokenIconMono()));
    }
    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && m_onQuickLook) m_onQuickLook();
    }
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        // Everything drawn stays inside the rounded panel.
        setMask(QRegion(ComponentPainter::rounded(QRectF(rect()), 10).toFillPolygon().toPolygon()));
    }

private:
    bool m_locked;
    std::function<void()> m_onQuickLook;
};

// The hairline border drawn over the panel and its picture.
class PanelBorder : public QWidget {
public:
    explicit PanelBorder(QWidget* panel) : QWidget(panel)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        panel->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize) {
            setGeometry(static_cast<QWidget*>(watched)->rect());
            raise();
        }
        return false;
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(color(SystemColors::primary(), 0.08), 0.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(ComponentPainter::rounded(QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25), 10));
    }
};

QLabel* label(const QString& text, const QFont& font, const QColor& colour, bool wraps = false)
{
    auto* made = new QLabel(text);
    made->setTextFormat(Qt::PlainText);
    made->setFont(font);
    QPalette palette = made->palette();
    palette.setColor(QPalette::WindowText, colour);
    made->setPalette(palette);
    made->setWordWrap(wraps);
    return made;
}

// The kit's own pill, light or dark, never the desktop's grey push button.
SymbolPillButton* actionButton(const QString& title, const QString& symbol, std::function<void()> action, bool destructive)
{
    auto* button = new SymbolPillButton(symbol, title, 13);
    button->setDestructive(destructive);
    button->setMinimumHeight(28);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    button->setFocusPolicy(Qt::NoFocus);
    QObject::connect(button, &QAbstractButton::clicked, button, [action] {
        if (action) action();
    });
    return button;
}

} // namespace

QString VaultItemInspector::originalFolder(const VaultItem& item)
{
    QString folder = item.originalPath.section(u'/', 0, -2);
    return folder.isEmpty() ? QStringLiteral("/") : folder;
}

QString VaultItemInspector::restoreTitle(const VaultItem& item)
{
    if (!item.isOriginalPathKnown()) return say("Restore To…");
    const QString folder = originalFolder(item);
    const QString name = folder == QLatin1String("/") ? folder : folder.section(u'/', -1);
    return StringTable::formatted(QStringLiteral("Restore to %@"), {name});
}

QString VaultItemInspector::restoreHelp(const VaultItem& item)
{
    if (!item.isOriginalPathKnown()) return say("Choose a folder to put it in");
    return StringTable::formatted(QStringLiteral("Move it back to %@"), {originalFolder(item)});
}

QString VaultItemInspector::cameFrom(const VaultItem& item)
{
    if (!item.isOriginalPathKnown()) return say("Unknown");
    const QString folder = originalFolder(item);
    const QString home = AppPaths::home();
    if (folder == home) return QStringLiteral("~");
    if (folder.startsWith(home + u'/')) return QStringLiteral("~") + folder.mid(home.size());
    return folder;
}

QString VaultItemInspector::notice()
{
    return say("Kept inside Tallow and locked behind your Mac login, but not encrypted. Restore files before "
               "uninstalling.");
}

VaultItemInspector::VaultItemInspector(const VaultItem& item, std::optional<QString> fileURL, Actions actions,
                                       QWidget* parent)
    : QWidget(parent), m_item(item), m_fileURL(std::move(fileURL)), m_actions(std::move(actions))
{
    setObjectName(QStringLiteral("vaultItemInspector"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);

    m_preview = new VaultPreviewPanel(m_fileURL, m_actions.onQuickLook);
    m_preview->setObjectName(QStringLiteral("vaultInspectorPreview"));
    new PanelBorder(m_preview);
    column->addWidget(m_preview);

    auto* identity = new QVBoxLayout;
    identity->setSpacing(2);
    QLabel* name = label(m_item.fileName, AppTypography::system(13, QFont::DemiBold), color(SystemColors::primary()), true);
    name->setObjectName(QStringLiteral("vaultInspectorName"));
    name->setMaximumHeight(name->fontMetrics().lineSpacing() * 2 + 2);
    identity->addWidget(name);
    identity->addWidget(label(Formatters::byteCount(m_item.fileSize),
                              AppTypography::system(11, QFont::Normal, AppTypography::Design::standard, true),
                              color(SystemColors::secondary())));
    column->addLayout(identity);

    static const Calendar calendar = Calendar::current();
    const std::pair<QString, QString> rows[] = {
        {say("Came from"), cameFrom(m_item)},
        {say("Added"), DateTimeText::mediumDateShortTime(m_item.addedAt, calendar)},
        {say("Opens with"), say("Touch ID or your Mac password")},
    };
    auto* information = new QVBoxLayout;
    information->setSpacing(8);
    for (const auto& [title, value] : rows) {
        auto* row = new QVBoxLayout;
        row->setSpacing(2);
        row->addWidget(label(title, AppTypography::system(11), color(SystemColors::secondary())));
        QLabel* shown = label(value, AppTypography::system(12), color(SystemColors::primary()), true);
        shown->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        shown->setMaximumHeight(shown->fontMetrics().lineSpacing() * 2 + 2);
        row->addWidget(shown);
        information->addLayout(row);
        m_information << title + QStringLiteral(": ") + value;
    }
    column->addLayout(information);

    auto* buttons = new QVBoxLayout;
    buttons->setSpacing(8);
    m_quickLook = actionButton(say("Quick Look"), QStringLiteral("eye"), m_actions.onQuickLook, false);
    m_restore = actionButton(restoreTitle(m_item), QStringLiteral("arrow.uturn.backward"), m_actions.onRestore, false);
    m_restore->setToolTip(restoreHelp(m_item));
    m_delete = actionButton(say("Delete Permanently…"), QStringLiteral("trash"), m_actions.onDelete, true);
    buttons->addWidget(m_quickLook);
    buttons->addWidget(m_restore);
    buttons->addWidget(m_delete);
    column->addLayout(buttons);

    QLabel* note = label(notice(), AppTypography::system(11), color(SystemColors::tertiary()), true);
    column->addWidget(note);
}

QStringList VaultItemInspector::informationTexts() const { return m_information; }
