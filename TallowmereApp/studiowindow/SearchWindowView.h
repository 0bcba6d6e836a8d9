// The browsing window's root view: sidebar, centre column and right drawer with dividers between them, the shelf overlay and the toasts above.
#pragma once

#include <QWidget>

struct StudioWindowContext;

class SearchWindowView : public QWidget {
    Q_OBJECT
public:
    SearchWindowView(StudioWindowContext& context, QWidget* parent = nullptr);

private:
    StudioWindowContext& m_context;
};
