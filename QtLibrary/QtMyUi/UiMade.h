#pragma once

#include <QList>
#include <QPointer>

class QObject;

// What the QML factory (Ui) made for one holder, kept as a member of the
// holder: destroyed with the holder's members, so before its items are taken
// apart, the last made first. Objects already gone are skipped.
//
// A made object's QML contexts are its own, outside the document of any item
// above it. When a document's item above the holder is destroyed, Qt marks
// everything below it deleted, so the made object's ids read null, but stops
// only that document's bindings. The holder's teardown then moves the made
// object (a page its stack disabled lets its children go, and they turn
// enabled again) and the style's bindings run against the null ids: a
// TypeError at every close. Destroyed first, the object takes its contexts,
// and with them its bindings.
class UiMade
{
public:
    UiMade() = default;
    ~UiMade();
    UiMade(const UiMade&) = delete;
    UiMade& operator=(const UiMade&) = delete;

    // Keeps `object` (null is let through) and hands it back.
    QObject* keep(QObject* object);

private:
    QList<QPointer<QObject>> objects;
};
