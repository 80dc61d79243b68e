#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QQuickItem>

class QQuickText;

// Texts read side by side (the captions of one tool bar, the labels of one
// form) that share one size: the largest at which every shown member fits
// its box, between the fitting labels' floor and ceiling. Each member keeps
// its own fitting below that size; a member that cannot fit even at the
// floor is elided or shrunk as before, and does not hold the others there.
class O_OTextGroup : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int pixelSize READ pixelSize NOTIFY pixelSizeChanged)
public:
    explicit O_OTextGroup(QObject* parent = nullptr);

    void add(QQuickText* text);
    // From QML: a member that is no text item is ignored.
    Q_INVOKABLE void addText(QQuickItem* text);
    // The group of the tool bar the caption sits in (a Qt Quick Controls
    // tool bar, or an item of a class named so), once the caption is in a
    // window; a caption outside any tool bar keeps its own size.
    static void joinToolBar(QQuickText* caption);

    // The shared size, 0 until the group has a shown member.
    int pixelSize() const { return shared; }

signals:
    // For fields and other members that size their text on their own.
    void pixelSizeChanged(int pixelSize);

private:
    void schedule();
    void update();

    QList<QPointer<QQuickText>> members;
    int shared = 0;
    bool pending = false;
};
