// The banner over the drawer's footer while a clip batch runs: a gear
// symbol, the status line, the whole percent and Cancel above a progress
// bar. It draws CollectionExports' state. GUI thread.
#pragma once

#include <QWidget>

class CollectionExports;
class QAbstractButton;

class BatchExportBanner : public QWidget {
    Q_OBJECT
public:
    explicit BatchExportBanner(CollectionExports& exports, QWidget* parent = nullptr);
    QAbstractButton* cancelButton() const { return m_cancel; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    CollectionExports& m_exports;
    QAbstractButton* m_cancel;
};
