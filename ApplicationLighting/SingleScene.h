#pragma once
// The scene editor of one box: the four scene copies, the module clock and
// the scenes' time fields. It is built the first time it is shown; it sends
// nothing itself, the link writes what its signals carry.

#include <QList>
#include <QPair>
#include <QQuickItem>

class ElectricBox;
class O_OLineEdit2;

class SingleScene : public QQuickItem
{
    Q_OBJECT
public:
    static constexpr int sceneCount = 4;

    SingleScene(ElectricBox* box, QQuickItem* parent = nullptr);

    bool built = false;
    ElectricBox* box = nullptr;
    // Index s holds scene s + 1.
    QList<ElectricBox*> sceneCopies;
    O_OLineEdit2* deviceTime = nullptr;
    // Per scene: activation field, closing field.
    QList<QPair<O_OLineEdit2*, O_OLineEdit2*>> timeFields;

signals:
    void sceneSetted(int scene, ElectricBox* electricBoxScene);
    void sceneTimeSetted(int scene, ushort start, ushort end);

private:
    void build();
    QQuickItem* buildDeviceTimeRow();
    QQuickItem* buildSceneRow();
    QQuickItem* buildTimeRows();
};
