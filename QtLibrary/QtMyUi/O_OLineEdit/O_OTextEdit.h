#pragma once

#include <QtQuick/private/qquickflickable_p.h>

class QQuickScrollBar;
class QQuickTextArea;

// A scrolled multi-line editor: a text area as the flickable's content,
// scrolled so that the cursor stays visible. The policies are scroll-bar
// policies: 0 as needed, 1 always off, 2 always on.
class O_OTextEdit : public QQuickFlickable
{
    Q_OBJECT
public:
    O_OTextEdit(int horizontalPolicy, int verticalPolicy, QQuickItem* parent = nullptr);

    // Scrolls the least that brings the cursor rectangle into view.
    void ensureVisible();

    QQuickTextArea* textArea = nullptr;
    QQuickScrollBar* horizontalBar = nullptr;
    QQuickScrollBar* verticalBar = nullptr;
};
