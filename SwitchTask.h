#pragma once

#include <QMap>
#include <QObject>
#include <QPointer>

class O_OButtonCenterText;
class QEvent;
class QQuickItem;
class QQuickListView;
class QQuickMouseArea;
class QQuickRectangle;
class QQuickText;
class SwitchTaskItem;

// Controller of the older pages' task switcher ("SwitchTaskQml.qml"): the
// narrow column of task rows, one of them checked, chosen by press, drag or
// the Up and Down keys, each choice handed to the programming page
// (`PageProgramPLC::current()`). The header carries the title and the
// "Def"/"Wrk" pair. GUI thread only.
class SwitchTask : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QQuickItem* root READ getRoot WRITE set_root NOTIFY rootChanged)
    Q_PROPERTY(QQuickRectangle* header READ getHeader WRITE set_header NOTIFY headerChanged)
    Q_PROPERTY(QQuickText* headerText READ getHeaderText WRITE set_headerText NOTIFY headerTextChanged)
    Q_PROPERTY(QQuickListView* listView READ getListView WRITE set_listView NOTIFY listViewChanged)
    Q_PROPERTY(QQuickMouseArea* mouseArea READ getMouseArea WRITE set_mouseArea NOTIFY mouseAreaChanged)
    Q_PROPERTY(O_OButtonCenterText* defaultB READ getDefaultB WRITE set_defaultB NOTIFY defaultBChanged)
    Q_PROPERTY(O_OButtonCenterText* workingB READ getWorkingB WRITE set_workingB NOTIFY workingBChanged)
public:
    // Rows of the list: tasks 0 to 21 and the settings menu.
    static constexpr int rowCount = 23;
    static constexpr int rowHeight = 30;
    static constexpr int listCacheBuffer = 10000;

    explicit SwitchTask(QObject* parent = nullptr);

    QQuickItem* getRoot() const;
    QQuickRectangle* getHeader() const;
    QQuickText* getHeaderText() const;
    QQuickListView* getListView() const;
    QQuickMouseArea* getMouseArea() const;
    O_OButtonCenterText* getDefaultB() const;
    O_OButtonCenterText* getWorkingB() const;

    Q_INVOKABLE void addItem(int index, SwitchTaskItem* item);
    // Makes `index` the shown task on the page and lets the palette
    // re-evaluate its buttons; nothing while there is no page.
    void switchTask(int index);
    // Labels the row after its task ("Task:05") or the settings menu.
    void setText(int index, SwitchTaskItem* item);
    void buttonChecked(int index, SwitchTaskItem* item);
    void connectDefaultB();
    void refreshDefaultFromMenu();
    void initMouseArea();
    bool eventFilter(QObject* watched, QEvent* event) override;

    // The row controller under `index`, null when the list holds none.
    SwitchTaskItem* item(int index) const;

    QPointer<QQuickItem> root;
    QPointer<QQuickRectangle> header;
    QPointer<QQuickText> headerText;
    QPointer<QQuickListView> listView;
    QMap<int, SwitchTaskItem*> items;
    int runColumnLeft = 0;
    int runColumnRight = 0;
    QPointer<QQuickMouseArea> mouseArea;
    QPointer<O_OButtonCenterText> defaultB;
    QPointer<O_OButtonCenterText> workingB;

signals:
    void rootChanged();
    void headerChanged();
    void headerTextChanged();
    void listViewChanged();
    void mouseAreaChanged();
    void isDefaultOrWorkingChanged();
    void defaultBChanged();
    void workingBChanged();

public slots:
    void set_root(QQuickItem* value);
    void set_header(QQuickRectangle* value);
    void set_headerText(QQuickText* value);
    void set_listView(QQuickListView* value);
    void set_mouseArea(QQuickMouseArea* value);
    void set_defaultB(O_OButtonCenterText* value);
    void set_workingB(O_OButtonCenterText* value);

private:
    // Chooses the row under the list point (x, y) and checks its "Rn" or
    // "Stp" toggle when the point lies in their columns.
    void chooseAt(qreal x, qreal y);
    void measureRunColumn(SwitchTaskItem* item);
    bool stepRow(int step);
    void followMenu();

    QPointer<QObject> followedMenu;
    QMetaObject::Connection menuHook;
};
