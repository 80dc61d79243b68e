#pragma once
// The seven global values of a rig model, names on the left and an editor
// on the right. It keeps no values: the model editor fills it with setData
// and stores what textEdit reports.

#include <QList>
#include <QQuickItem>
#include <QString>

class XM_RIG_TableGlobal : public QQuickItem
{
    Q_OBJECT
public:
    static const QList<QString> texts;
    static constexpr int keepGoing = 65535; // "继续" in the warning register

    explicit XM_RIG_TableGlobal(QQuickItem* parent = nullptr);

    void setData(const QList<int>& values);

    // One per row of texts: the radio row layout (rows 0, 4, 6), the line
    // edit (rows 1-3), null for row 5, which has no editor.
    QList<QQuickItem*> items;

signals:
    void textEdit(int tableIndex, int data);

private:
    QQuickItem* buildChoice(int row);
    QQuickItem* buildNumber(int row, QQuickItem*& valueItem);
};
