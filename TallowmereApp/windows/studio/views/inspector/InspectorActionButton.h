// One button of the inspector's quick actions bar: an icon and a one-line
// label in the bordered look (or the accent-filled prominent look), at the
// regular or the small control size. The label has alternatives, longest
// first; the button shows the first that fits its width, so a narrow column
// gets "Reveal" for "Reveal in Finder", and an empty last alternative leaves
// the icon alone. The button takes whatever width its row gives it. GUI thread.
#pragma once

#include <QAbstractButton>
#include <QStringList>

class InspectorActionButton : public QAbstractButton {
    Q_OBJECT
public:
    enum class Size { regular, small };

    InspectorActionButton(const QString& symbol, const QStringList& labels, bool isProminent, Size size,
                          QWidget* parent = nullptr);

    const QString& symbol() const { return m_symbol; }
    void setSymbol(const QString& symbol);
    const QStringList& labels() const { return m_labels; }
    void setLabels(const QStringList& labels);
    bool isProminent() const { return m_prominent; }
    // The label drawn at the current width ("" for the icon alone).
    QString shownLabel() const { return shownLabel(width()); }
    QString shownLabel(int width) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;

private:
    double contentWidth(const QString& label) const;
    QFont labelFont() const;
    double iconSide() const;
    double spacing() const { return m_size == Size::regular ? 5 : 4; }
    int height_() const { return m_size == Size::regular ? 28 : 22; }

    QString m_symbol;
    QStringList m_labels;
    bool m_prominent;
    Size m_size;
    bool m_hovered = false;
};
