#pragma once

#include "O_OUiEngine.h"

#include <QList>
#include <QPoint>
#include <QPointer>

class O_OLvglData;
class O_OLvglDataRoot;
class O_OLvglDragBorder;
class O_OLvglDropArea;
class QQuickItem;
class QQuickMouseEvent;
class QUndoStack;

// The editing core of the LVGL designer: the design, the page shown, the
// selection, the following of a pressed frame and the undo stack on which
// every drag, paste and delete is recorded. GUI thread only.
class O_OLvglEngine : public O_OUiEngine
{
    Q_OBJECT
public:
    explicit O_OLvglEngine(QObject* parent = nullptr);
    ~O_OLvglEngine() override;

    // The engine constructed last (null once it is gone): the one the
    // design's nodes and the undo commands work with.
    static O_OLvglEngine* current();

    // The canvas new frames go on; set by the canvas that shows this engine.
    QQuickItem* canvas() const;
    void setCanvas(O_OLvglDropArea* dropArea);
    O_OLvglDropArea* dropArea() const;

    void select(QQuickItem* rect);
    void select(const QList<O_OLvglData*>& datas, bool mark);
    void deselect(const QList<O_OLvglData*>& datas, bool unmark);
    void clearSelect();
    // False when nothing was put on the clipboard.
    bool copy();
    void cut();
    void paste();
    void pasteWithClipboard(short x, short y);
    void pasteWithClipboard(const QPoint& point);
    void pasteWithJson(short x, short y, const QByteArray& json);
    void pasteWithJson(const QPoint& point, const QByteArray& json);
    void paste(short x, short y, const QList<O_OLvglData*>& datas);
    void paste(const QPoint& point, const QList<O_OLvglData*>& datas);
    void paste(const QList<O_OLvglData*>& datas);
    void deleted();
    void deleted(const QList<O_OLvglData*>& datas);
    void undo();
    void redo();
    void broadcastDragBorder(O_OLvglData* data);
    void disconnectDrag(O_OLvglDragBorder* border);
    void emitDataSelectedChanged();
    void setTheZ();
    void move();
    void selectedAll();
    void layout(int kind);
    void breakLayout();
    void showSimulator();

    // Loads a design text in place of the current design. The selection and
    // the undo history go first: they must not outlive the widgets they name.
    bool load(const QByteArray& text, QString* error = nullptr);
    // True when the widget stands on one of the design's pages.
    bool inDesign(const O_OLvglData* data) const;

    // A value typed into the attribute panel: the frame (its widget follows)
    // takes `value` for one of its dimensions (O_OUiDragBorder::Dimension),
    // as one undo step, as a drag would leave it. A width or height below 1
    // is refused: false.
    bool setFrameValue(O_OLvglDragBorder* frame, int dimension, int value);
    // A new id for the frame's widget: refused (false, with why) when empty,
    // not a name the exported script can carry, or another widget's.
    bool renameWidget(O_OLvglData* data, const QString& id, QString* why);

    O_OLvglDataRoot* root = nullptr;
    O_OLvglData* currentPage = nullptr;
    QUndoStack* undoStack = nullptr;
    QList<O_OLvglData*> selection;
    O_OLvglDragBorder* currentBorder = nullptr;
    qreal pressX = 0;
    qreal pressY = 0;
    qreal pressW = 0;
    qreal pressH = 0;
    qreal currentX = 0;
    qreal currentY = 0;
    qreal deltaX = 0;
    qreal deltaY = 0;
    qreal currentW = 0;
    qreal currentH = 0;
    qreal deltaW = 0;
    qreal deltaH = 0;

signals:
    void pageChanged();
    void dataSelectedChanged(O_OLvglDragBorder* dragBorder);

public slots:
    void updateLvglContext(const QString& id, QObject* obejct);
    void setTheX();
    void setTheY();
    void setTheW();
    void setTheH();

private:
    void framePressed(O_OLvglData* data, O_OLvglDragBorder* frame, QQuickMouseEvent* mouse);
    void frameReleased();
    void follow(qreal value, qreal& last, qreal& delta, int property);

    QPointer<O_OLvglDropArea> canvasArea;
};
