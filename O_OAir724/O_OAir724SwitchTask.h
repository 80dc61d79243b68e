#pragma once

#include <QFileDialog>
#include <QMap>
#include <QQuickItem>
#include <QString>
#include <QVector>

class O_OAir724CodeEditor;
class O_OAir724SwitchListItem;
class QQuickListView;
class QQuickMouseArea;
class O_OSwitchD1Text;

// The left pane of the Lua tab's editors: the open project's script files
// above, its resource files below, each a list whose selected row is the file
// the editors show; a header with Struct, Add and Remove. At most one row of
// the two lists is selected. GUI thread only.
class O_OAir724SwitchTask : public QQuickItem
{
    Q_OBJECT
public:
    explicit O_OAir724SwitchTask(QQuickItem* parent = nullptr);

    // The names the rows show: "filePaths" names the script list,
    // "filePathsRes" the resource list, anything else an empty one.
    static const QVector<QString>& names(const QString& listName);

    void refreshModel();
    void refreshModelRes();
    // The run/stop pair of the first 65 script rows; any other count is
    // ignored.
    void refreshAir724RunStop(const QList<unsigned char>& flags);
    bool eventFilter(QObject* watched, QEvent* event) override;

    O_OAir724SwitchListItem* row(QQuickListView* view, int index) const;

    QQuickListView* scriptView = nullptr;
    QQuickListView* resourceView = nullptr;
    QQuickItem* resourcePane = nullptr;
    QQuickMouseArea* scriptMouseArea = nullptr;
    QQuickMouseArea* resourceMouseArea = nullptr;
    O_OSwitchD1Text* structCell = nullptr;
    O_OSwitchD1Text* addCell = nullptr;
    O_OSwitchD1Text* removeCell = nullptr;
    QFileDialog addFileDialog;

private:
    QQuickListView* makeList(const char* listName);
    QQuickMouseArea* makeMouseArea(QQuickItem* container, QQuickListView* view);
    void connectToFiles();
    void keepCurrentRow(QQuickListView* view, int count);
    void selected(QQuickListView* view, QQuickListView* other);
    void clearSelection(QQuickListView* view);
    void showStruct();
    void removeCurrent();
};
