#pragma once

#include <QQuickItem>

class O_OListViewItem;
class O_OTextCenterAuto;
class QQuickColorImage;

// A tool-bar button: the picture above, a fitting label taking 1/n of the
// height at the bottom, over the factory's ItemDelegate.
class O_OButtonTextImage : public QQuickItem
{
    Q_OBJECT
public:
    O_OButtonTextImage(int n, QQuickItem* parent = nullptr);

    // The width the caption needs at the smallest caption size with each
    // word whole on a line of its own.
    qreal captionWordsWidth() const;
    // Keeps the list entry the button fills as wide as it is high, or wider
    // where a word of the caption needs it: a square of a tool bar is too
    // narrow for "Connection", and a command's words show whole.
    void keepEntryWideEnough(O_OListViewItem* entry);

    QObject* background = nullptr;
    QQuickColorImage* image = nullptr;
    O_OTextCenterAuto* text = nullptr;
};
