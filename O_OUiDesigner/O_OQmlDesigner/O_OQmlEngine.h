#pragma once

#include "O_OUiEngine.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QList>
#include <QPoint>
#include <QStringList>

class O_OQmlData;
class O_OQmlDragBorder;
struct O_OQmlNodeText;
class O_OQmlDropArea;
class O_OQmlTree;
class QQmlContext;
class QQuickItem;
class QQuickMouseEvent;
class QUndoStack;

// The QML designer's model and controller: the design tree under a fixed root
// Item, the node being edited (the UI root), a pool of nodes, the selection,
// the tracking of a drag of the selected frames, and the undo stack on which
// every change of structure or geometry is a command. GUI thread only.
class O_OQmlEngine : public O_OUiEngine
{
    Q_OBJECT
public:
    static O_OQmlEngine* instance();
    explicit O_OQmlEngine(QObject* parent = nullptr);
    ~O_OQmlEngine() override;

    O_OQmlData* getQmlData();
    O_OQmlData* copyFrom(O_OQmlData* node);
    O_OQmlData* fromQml(const QString& text);
    QString nestedToQml(O_OQmlData* node);
    QString toQml(O_OQmlData* node);

    void select(const QList<O_OQmlData*>& list, bool mark);
    void select(QQuickItem* rect);
    void selectedAll();
    void deselect(const QList<O_OQmlData*>& list, bool unmark);
    void clearSelect();
    void emitDataSelectedChanged();

    // False when the clipboard could not be set.
    bool copy();
    void cut();
    void deleted();
    void paste();
    void paste(short x, short y, const QList<O_OQmlData*>& nodes);
    void paste(const QPoint& point, const QList<O_OQmlData*>& nodes);
    void pasteWithClipboard(short x, short y);
    void pasteWithClipboard(const QPoint& point);
    void pasteWithSelected(short x, short y);
    void pasteWithSelected(const QPoint& point);
    void checkId(const QList<O_OQmlData*>& nodes);
    void pasteWithJson(short x, short y, const QByteArray& bytes);
    void pasteWithJson(short x, short y, const QJsonDocument& document);
    void pasteWithJson(short x, short y, const QJsonArray& array);
    void pasteWithJson(short x, short y, const QString& text);
    void pasteWithJson(const QPoint& point, const QByteArray& bytes);
    void pasteWithJson(const QPoint& point, const QJsonDocument& document);
    void pasteWithJson(const QPoint& point, const QJsonArray& array);
    void pasteWithJson(const QPoint& point, const QString& text);

    void layout(int kind);
    void breakLayout();
    void refresh();
    void undo();
    void redo();

    // Steps the history keeps: each holds the nodes it can bring back.
    static constexpr int historyLimit = 100;

    // Commands count the nodes they hold; the pool never hands out a node
    // that a command on the stack still holds. A node that no command holds
    // any more and that is off the design goes back to the pool, its frame
    // and item freed.
    void hold(const QList<O_OQmlData*>& nodes);
    void unhold(const QList<O_OQmlData*>& nodes);
    // Drops the history: called whenever the design is dropped or reloaded,
    // so no command outlives the nodes it holds.
    void clearHistory();

    QQuickItem* uiItem = nullptr;
    QQmlContext* context = nullptr;
    O_OQmlData* root = nullptr;
    O_OQmlData* uiRoot = nullptr;
    QList<O_OQmlData*> freeDatas;
    QList<O_OQmlData*> usedDatas;
    O_OQmlDragBorder* pressedBorder = nullptr;
    double startX = 0;
    double startY = 0;
    double startW = 0;
    double startH = 0;
    double lastX = 0;
    double lastY = 0;
    double dx = 0;
    double dy = 0;
    double lastW = 0;
    double lastH = 0;
    double dw = 0;
    double dh = 0;
    QList<O_OQmlData*> selectedDatas;
    QUndoStack* undoStack = nullptr;
    O_OQmlDropArea* dropArea = nullptr;
    O_OQmlTree* tree = nullptr;

signals:
    void uiItemChanged();
    void qmlDataSelectedChanged(O_OQmlDragBorder* dragBorder);

public slots:
    void updateQmlContext(QString id, QObject* obejct);

public:
    // Connected to the pressed frame's geometry signals.
    void setTheX();
    void setTheY();
    void setTheW();
    void setTheH();
    void setTheZ();
    void move();
    void disconnectDrag(O_OQmlDragBorder* border);

private:
    struct DragWiring;
    void wireNode(O_OQmlData* node);
    void framePressed(O_OQmlData* node, O_OQmlDragBorder* frame, QQuickMouseEvent* mouse);
    void frameReleased();
    void frameDoubleClicked(O_OQmlData* node);
    void propagate(double value, double& last, double& delta, int property);
    void renameNested(O_OQmlData* node, QList<O_OQmlData*>& known);
    void copySubtree(O_OQmlData* from, O_OQmlData* to);
    O_OQmlData* nodeFromText(const O_OQmlNodeText& text, const QStringList& imports);
    bool canComeBack(O_OQmlData* node) const;
    void freeSubtree(O_OQmlData* node);

    QHash<O_OQmlData*, int> held;
    QHash<O_OQmlData*, QPair<int, int>> dragDefaults;
};
