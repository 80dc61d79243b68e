#pragma once
// A distribution box: in map mode a node of the site map with its title,
// connection indicator, lamp grid, scene buttons and scene editor; in plain
// mode only the lamp grid (the scene editor's copies).

#include <QList>
#include <QMap>
#include <QQuickItem>

class DoubleCircle;
class Lamp;
class O_OLayout;
class O_OLayoutMargin;
class O_OTextCenterAuto;
class O_OZoomObject;
class QQuickRectangle;
class SingleScene;

class ElectricBox : public QQuickItem
{
    Q_OBJECT
public:
    static constexpr int gridRows = 6;
    static constexpr int gridColumns = 4;
    static constexpr int gridCells = gridRows * gridColumns;

    ElectricBox(const QMap<int, int>& moduleMap, O_OZoomObject* parentNode, int mode, QQuickItem* parent = nullptr);

    // The six scene buttons' words, scene 1 first, in the UI language.
    static QStringList sceneLabels();

    void createUi(O_OZoomObject* parentNode);
    void setStatus(int address, const QList<bool>& states);
    void setSceneButton(int scene, int flag);

    bool isMapMode() const { return mode == 0; }
    // The item the zoom navigator moves: the box's content.
    QQuickItem* contentItem() const { return content; }
    bool isSceneButtonLit(int scene) const;

    int reserved = 0;
    QQuickRectangle* background = nullptr; // the connection indicator
    int mode = 0;
    SingleScene* sceneEditor = nullptr;
    O_OTextCenterAuto* title = nullptr;
    O_OZoomObject* zoomNode = nullptr;
    QMap<int, int> moduleMap;
    QMap<int, QList<Lamp*>> lamps;
    int visionState = 1;
    int reserved2 = 0;
    QQuickItem* scenePanel = nullptr;
    QList<DoubleCircle*> sceneButtons;

signals:
    void visionChanged();
    void currentSceneChanged();
    void sceneClicked(int scene, int status);
    void sceneButtonVisibleChanged(bool visible);

private:
    void buildTitle(O_OLayout* column);
    QQuickItem* buildLampGrid();
    void buildScenePanel();
    void setVisionState(int state);
    void scenePanelRule();
    void widthRule();
    void sceneButtonClicked(int n);

    QQuickItem* content = nullptr;
    O_OLayout* rootRow = nullptr;
    O_OLayout* column = nullptr;
    QQuickRectangle* hoverShadow = nullptr;
    QQuickItem* titleArea = nullptr;
    O_OLayoutMargin* sceneMargin = nullptr;
};
