#pragma once
// The group-settings window: scene groups sent to many boxes at once.

#include <QQuickWindow>
#include <QString>

class MultipleSceneWindow : public QQuickWindow
{
    Q_OBJECT
public:
    explicit MultipleSceneWindow(QWindow* parent = nullptr);

    // Writes the groups when changes are pending; nothing to write yet.
    void save(bool now = false);
    // One box has finished its send sequence.
    void sended(const QString& name);

    int currentIndex = 0;
};
