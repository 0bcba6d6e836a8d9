#include "workflows/vault/VaultItemRow.h"

#include "components/AppTypography.h"
#include "components/ComponentPainter.h"
#include "components/DesignTokens.h"
#include "components/ElidedLabel.h"
#include "components/Formatters.h"
#include "components/StringTable.h"
#include "components/ThumbnailView.h"
#include "workflows/kit/WorkflowRowActionButton.h"
#include "workflows/vault/SecretVaultScreenModel.h"
#include "Platform/AppPaths.h"

#include <QContextMenuEvent>
#include <QDir>
#include <QHBoxLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

using ComponentPainter::color;

namespace {

// The 32 pt tile: the search tint, the thumbnail over it, a hairline edge.
class VaultTile : public QWidget {
public:
    VaultTile(const std::optional<QString>& fileURL, std::function<void()> onDoubleClick)
        : m_onDoubleClick(std::move(onDoubleClick))
    {
        setFixedSize(VaultItemRow::tileSide, VaultItemRow::tileSide);
        setToolTip(say("Double-click to Quick Look (Space)"));
        if (fileURL) {
            auto* thumbnail = new ThumbnailView(*fileURL, VaultItemRow::tileSide, false, std::nullopt, this);
            thumbnail->setAttribute(Qt::WA_TransparentForMouseEvents);
            thumbnail->setGeometry(rect());
        }
        setMask(QRegion(ComponentPainter::rounded(QRectF(rect()), 8).toFillPolygon().toPolygon()));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(ComponentPainter::rounded(QRectF(rect()), 8), color(Tokens::tokenSearch()));
    }
    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && m_onDoubleClick) m_onDoubleClick();
    }

private:
    std::function<void()> m_onDoubleClick;
};

// The hairline over the tile and its picture.
class TileEdge : public QWidget {
public:
    explicit TileEdge(QWidget* tile) : QWidget(tile)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setGeometry(tile->rect());
        raise();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(color(SystemColors::primary(), 0.08), 0.5));
        painter.drawPath(ComponentPainter::rounded(QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25), 8));
    }
};

} // namespace

QString VaultItemRow::shownOrigin(const QString& originalPath)
{
    QString shown = originalPath;
    const QString home = AppPaths::home();
    if (!home.isEmpty() && home != QLatin1String("/")) shown.replace(home, QStringLiteral("~"));
    return shown;
}

VaultItemRow::VaultItemRow(SecretVaultScreenModel& model, const VaultItem& item, Actions actions, QWidget* parent)
    : QWidget(parent), m_model(model), m_item(item), m_fileURL(model.fileURL(item)), m_actions(std::move(actions))
{
    setObjectName(QStringLiteral("vaultItemRow"));
    setAccessibleName(item.fileName);
    setAttribute(Qt::WA_Hover);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 6, 10, 6);
    row->setSpacing(10);
    m_tile = new VaultTile(m_fileURL, [this] { tileDoubleClicked(); });
    new TileEdge(m_tile);
    row->addWidget(m_tile);

    m_names = new QVBoxLayout;
    auto* names = m_names;
    names->setSpacing(2);
    names->addWidget(new ElidedLabel(shownOrigin(item.originalPath), AppTypography::system(11),
                                     SystemColors::secondary(), 1.0, Qt::ElideMiddle));
    row->addLayout(names, 1);
    row->addWidget(new ElidedLabel(Formatters::byteCount(item.fileSize),
                                   AppTypography::system(11, QFont::Normal, AppTypography::Design::standard, true),
                                   SystemColors::secondary()));

    m_buttonBox = new QWidget;
    auto* buttons = new QHBoxLayout(m_buttonBox);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(6);
    m_buttons << new WorkflowRowActionButton({std::nullopt, QStringLiteral("eye"), say("Quick Look (Space)"),
                                              [this] { quickLook(); }});
    m_buttons << new WorkflowRowActionButton({say("Restore"), QStringLiteral("arrow.uturn.backward"),
                                              say("Restore to original location in Finder"),
                                              [this] { if (m_actions.restore) m_actions.restore(m_item); }});
    m_buttons << new WorkflowRowActionButton({std::nullopt, QStringLiteral("trash"), say("Delete permanently"),
                                              [this] { if (m_actions.askDelete) m_actions.askDelete(m_item); }});
    for (WorkflowRowActionButton* button : m_buttons) buttons->addWidget(button);
    row->addWidget(m_buttonBox);
    // The buttons' room is kept, so showing them moves nothing.
    QSizePolicy keep = m_buttonBox->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    m_buttonBox->setSizePolicy(keep);
    refreshState();
}

bool VaultItemRow::isSelected() const
{
    const auto active = m_model.activeItem();
    return active && active->id == m_item.id;
}

bool VaultItemRow::isHovered() const { return m_model.hoveredItemID() == m_item.id && !isSelected(); }

bool VaultItemRow::showsButtons() const { return isSelected() || isHovered(); }

void VaultItemRow::refreshState()
{
    // The name is semibold on the active row, medium on the others.
    const bool selected = isSelected();
    if (!m_name || m_nameSelected != selected) {
        delete m_name;
        m_name = new ElidedLabel(m_item.fileName, AppTypography::system(13, selected ? QFont::DemiBold : QFont::Medium),
                                 SystemColors::primary(), 1.0, Qt::ElideMiddle);
        m_names->insertWidget(0, m_name);
        m_nameSelected = selected;
    }
    m_buttonBox->setVisible(showsButtons());
    update();
}

void VaultItemRow::quickLook() { m_model.showInQuickLook(m_model.fileURL(m_item)); }

void VaultItemRow::tileDoubleClicked()
{
    m_model.select(m_item.id);
    quickLook();
}

QMenu* VaultItemRow::makeMenu()
{
    auto* menu = new QMenu(this);
    if (m_fileURL) {
        QAction* look = menu->addAction(say("Quick Look"));
        look->setObjectName(QStringLiteral("vaultQuickLook"));
        connect(look, &QAction::triggered, this, [this] { quickLook(); });
    }
    QAction* restore = menu->addAction(say("Restore to Original Location"));
    restore->setObjectName(QStringLiteral("vaultRestore"));
    connect(restore, &QAction::triggered, this, [this] { if (m_actions.restore) m_actions.restore(m_item); });
    menu->addSeparator();
    QAction* remove = menu->addAction(say("Delete Permanently…"));
    remove->setObjectName(QStringLiteral("vaultDelete"));
    remove->setProperty("destructive", true);
    connect(remove, &QAction::triggered, this, [this] { if (m_actions.askDelete) m_actions.askDelete(m_item); });
    return menu;
}

void VaultItemRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath shape = ComponentPainter::rounded(QRectF(rect()), 8);
    if (isSelected()) painter.fillPath(shape, color(Tokens::tokenItemSelected()));
    else if (isHovered()) painter.fillPath(shape, color(SystemColors::primary(), 0.04));
}

void VaultItemRow::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    m_model.rowHoverEntered(m_item.id);
}

void VaultItemRow::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    m_model.rowHoverExited(m_item.id);
}

void VaultItemRow::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) m_model.select(m_item.id);
    QWidget::mousePressEvent(event);
}

void VaultItemRow::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = makeMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}
