#pragma once

#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUndoStack>

class Designer;
class O_ODragBorder1;
class O_OTableBaseModel;
class QQmlComponent;
class QQmlEngine;
class QQuickItem;
class QQuickMouseArea;
class QQuickMouseEvent;
class QQuickRectangle;
class QuickWindow;

// The page designer's canvas. A page is one QML text whose elements are
// bracketed by comment markers; every structural edit rewrites that text and
// rebuilds the page's items from it in the canvas's own engine, then lays a
// selection frame over every top-level element.
//
// Marker forms, for an element with id N:
//   "/*{N*/" Type{id:N;objectName:'N';x:..;y:..;z:..;width:..;height:..;
//   "/*(N*/" script "/*N)*/" children "}" "/*N}*/"
// Inside a row or column layout the geometry is replaced by
//   "/*L(N*/" Ui::LayoutLaa "/*N)L*/".
class DesignerDropArea : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QQuickItem* root READ getRoot WRITE set_root NOTIFY rootChanged)
    Q_PROPERTY(QObject* quickDropArea READ getQuickDropArea WRITE set_quickDropArea NOTIFY quickDropAreaChanged)
    Q_PROPERTY(QQuickItem* uiItem READ getUiItem WRITE set_uiItem NOTIFY uiItemChanged)
public:
    explicit DesignerDropArea(QObject* parent = nullptr);
    ~DesignerDropArea() override;

    QQuickItem* getRoot() const { return root; }
    QObject* getQuickDropArea() const { return quickDropArea; }
    QQuickItem* getUiItem() const { return uiItem; }

    bool eventFilter(QObject* watched, QEvent* event) override;

    // --- Page text: finders with their delete and replace companions. A
    // delete or replace changes only the span its finder found.
    static QString getId(const QString& id, const QString& text);
    QString getId(const QString& id) const { return getId(id, uiDatas); }
    static QString getIdLayout(const QString& id, const QString& text);
    static QString getIdGeometry(const QString& id, const QString& text);
    static QString& deleteId(const QString& id, QString& text);
    QString& deleteId(const QString& id) { return deleteId(id, uiDatas); }
    static QString& deleteIdLayout(const QString& id, QString& text);
    static QString& deleteIdGeometry(const QString& id, QString& text);
    static QString& replaceId(const QString& id, const QString& after, QString& text);
    QString& replaceId(const QString& id, const QString& after) { return replaceId(id, after, uiDatas); }
    static QString& replaceIdLayout(const QString& id, const QString& after, QString& text);
    static QString& replaceIdGeometry(const QString& id, const QString& after, QString& text);

    // --- Geometry writers.
    // A number truncated toward zero and kept to its low 16 bits.
    static qint16 toShort(double value);
    static QString setGeometry(qint16 x, qint16 y, qint16 z, qint16 width, qint16 height);
    static QString setGeometry(QQuickItem* item);
    static QString setLayoutChildGeometry(QQuickItem* layoutItem, QQuickItem* child);
    // Adds (dx, dy) to the x and y of the element's own geometry in `block`.
    // False, with `block` unchanged, when the element has no such geometry.
    static bool moveBlock(QString& block, const QString& id, double dx, double dy);

    // --- Script regions.
    static QString getScript(const QString& id, const QString& text);
    // False, with `text` unchanged, when a region marker is missing or the
    // script holds a comment sequence that would cut into the markers.
    static bool setScript(const QString& id, const QString& script, QString& text);
    static bool isScriptSafe(const QString& script);

    // --- Ids and element maps.
    static QStringList getIdList(const QString& text);
    static QString nextId(const QString& candidate);
    static QString& removeTheSameId(const QString& id, QString& text, const QStringList& list);
    static QString& removeTheSameId(QString& text);
    static QMap<QString, QString> takeUis(const QString& text);
    QMap<QString, QString> takeSelectedUis();

    // --- Canvas.
    QString getUiDatas() const { return uiDatas; }
    void setUiDatas(const QString& text) { uiDatas = text; }
    // Replaces the page text by a buildable one and forgets the history of the
    // page shown before; false, with nothing changed, when `text` does not build.
    bool openPage(const QString& text);
    bool refresh();
    // The page's items built again from its text with the selection kept,
    // so that a change made to the text itself (a script) shows at once. A
    // text that does not build (a script half typed) leaves the canvas as
    // it is: false.
    bool showEditedText();
    void initMouse();
    void selected(O_ODragBorder1* frame);
    void selected(QQuickItem* item);
    void selected(const QString& id);
    void selected(const QList<QString>& ids);
    void selectRectUi();
    void selectedAll();
    void clearSelected();
    void dragHide();
    QList<QString> getSelectList() const;
    void dragMovedSaveItem(QQuickItem* item);
    void dragMovedSaveItemRefresh(QQuickItem* item);
    void setTableBaseModel();
    void setAttributeFromItem();
    void setAttributeToItem();
    bool setScript(QQuickItem* item, const QString& script);
    QString getScript(QQuickItem* item) const;
    void runScript();
    void undo();
    void redo();
    void gridLayout() {}
    void horizontalSpliter() {}
    void verticalSpliter() {}

    // A page made here: its elements are bracketed by the markers above.
    // A page made elsewhere is shown and runs, but none of its elements can
    // be selected, and nothing dropped or pasted finds its place in it.
    bool isDesignerPage() const;
    static QString notDesignerPageText();

    // --- Edit commands.
    // False when nothing was put on the clipboard; a refused clipboard is
    // said.
    bool copy();
    void cut();
    void paste();
    void deleted();
    void layout(int type);
    void rowLayout();
    void columnLayout();
    void breakLayout();

    // Pushes one history step: the page as it is now after the step, and
    // `idsBefore` with `textBefore` as it was.
    // Steps the history keeps: each holds two whole page texts.
    static constexpr int historyLimit = 100;
    // One step; steps of one editing of one attribute cell (the same
    // non-zero `cellEdit`) pushed one after another merge into one.
    void pushStep(const QList<QString>& idsBefore, const QString& textBefore, bool redoOnPush,
                  quint64 cellEdit = 0);
    // The save countdown of the page's designer, when there is one.
    void uiChanged();

    QQuickItem* root = nullptr;
    QObject* quickDropArea = nullptr;
    QQuickItem* uiItem = nullptr;
    QQuickMouseArea* mouseArea = nullptr;
    QQuickRectangle* selectRect = nullptr;
    QQmlEngine* engine = nullptr;
    QQmlComponent* component = nullptr;
    QString uiDatas;
    QQuickItem* uiRoot = nullptr;
    QList<O_ODragBorder1*> dragBorders;
    QList<O_ODragBorder1*> dragBordersSpare;
    O_ODragBorder1* currentDragBorder = nullptr;
    qint16 lastX = 0;
    qint16 lastY = 0;
    qint16 deltaX = 0;
    qint16 deltaY = 0;
    qint16 lastWidth = 0;
    qint16 lastHeight = 0;
    qint16 deltaWidth = 0;
    qint16 deltaHeight = 0;
    bool moved = false;
    O_OTableBaseModel* tableBaseModel = nullptr;
    QuickWindow* runWindow = nullptr;
    QQuickItem* runItem = nullptr;
    QUndoStack undoStack;
    // The rubber band of this canvas: whether it is being drawn and where.
    bool pressed = false;
    int oldX = 0;
    int oldY = 0;
    // The page's designer, set when it takes this canvas.
    QPointer<Designer> designer;
    // The Undo and Redo images that the history colours, when a tool bar
    // has given them.
    QPointer<QQuickItem> undoImage;
    QPointer<QQuickItem> redoImage;
    // The delay between the end of a copy drag and its paste.
    int pasteDelay = 10;
    // While set, the attribute cells keep what they show.
    bool keepCells = false;

signals:
    // What the canvas refuses, in words for the user.
    void message(const QString& text);
    // The current frame changed (an element selected, or none): the
    // attribute cells show a value only while an element is current.
    void currentDragBorderChanged();
    void rootChanged();
    void quickDropAreaChanged();
    void uiItemChanged();

public slots:
    void set_root(QQuickItem* value);
    void set_quickDropArea(QObject* value);
    void set_uiItem(QQuickItem* value);
    void dragMovedOther();
    void dragMovedSave();

private slots:
    void copyDragActiveChanged();

private:
    void setCurrentDragBorder(O_ODragBorder1* frame);
    // Shows `text` as the page; when it does not build, the page of before
    // comes back with its selection and the result is false.
    bool showText(const QString& text, const QList<QString>& idsBefore, const QString& textBefore);
    void dropRoot();
    // `built` is the page shown, a frame on each of its elements.
    void takeRoot(QQuickItem* built);
    O_ODragBorder1* takeFrame();
    O_ODragBorder1* newFrame();
    void framePressed(O_ODragBorder1* frame, QQuickMouseEvent* mouse);
    void frameAllPressed(O_ODragBorder1* frame);
    void releaseFrames(const QList<O_ODragBorder1*>& frames);
    QList<O_ODragBorder1*> collectSelected(QMap<QString, QString>* blocks);
    // The page text without the given elements' blocks.
    QString withoutBlocks(const QMap<QString, QString>& blocks) const;
    QList<O_ODragBorder1*> selectedFrames() const;
    void setScriptCell(const QString& script, bool announce);
    void dropType(const QString& typeName, const QPointF& position);
    void colourHistoryButtons();
};

Q_DECLARE_METATYPE(DesignerDropArea*)
