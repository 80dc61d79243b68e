#pragma once
// The scene editor of one box: the four scene copies, the module clock and
// the scenes' time fields. It is built the first time it is shown; it sends
// nothing itself, the link writes what its signals carry.

#include <QList>
#include <QPair>
#include <QQuickItem>

class ElectricBox;
class O_OLineEdit2;
class QTimer;

class SingleScene : public QQuickItem
{
    Q_OBJECT
public:
    static constexpr int sceneCount = 4;
    // Times go to the box this long after the last key in their row.
    static constexpr int defaultTimeSendDelayMs = 2000;

    SingleScene(ElectricBox* box, QQuickItem* parent = nullptr);

    bool built = false;
    ElectricBox* box = nullptr;
    // Index s holds scene s + 1.
    QList<ElectricBox*> sceneCopies;
    O_OLineEdit2* deviceTime = nullptr;
    // Per scene: activation field, closing field.
    QList<QPair<O_OLineEdit2*, O_OLineEdit2*>> timeFields;
    // Per scene: the row of cancel and confirm, shown after a lamp click.
    QList<QQuickItem*> buttonRows;
    QList<QTimer*> timeTimers;
    // Tests shorten it before the editor is built.
    int timeSendDelayMs = defaultTimeSendDelayMs;

signals:
    void sceneSetted(int scene, ElectricBox* electricBoxScene);
    void sceneTimeSetted(int scene, ushort start, ushort end);

private:
    void build();
    QQuickItem* buildDeviceTimeRow();
    QQuickItem* buildSceneRow();
    QQuickItem* buildTimeRows();
};
