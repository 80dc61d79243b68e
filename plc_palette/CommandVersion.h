#pragma once

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QtQuickTemplates2/private/qquickframe_p.h>

#include "CommandVersionItem.h"

class CommandVersionItem;
class QQuickFrame;

// Controller of the firmware-version bar under the command palette
// ("qrc:/CommandVersionQml.qml"): a click on an entry hands its text to the
// attribute panel, which builds the current command for that version.
class CommandVersion : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QQuickFrame* root READ get_root WRITE set_root NOTIFY rootChanged)
    Q_PROPERTY(QStringList model READ get_model WRITE set_model NOTIFY modelChanged)
public:
    explicit CommandVersion(QObject* parent = nullptr);

    QQuickFrame* get_root() const { return m_root; }
    QStringList get_model() const { return m_model; }
    CommandVersionItem* item(int index) const { return items.value(index); }

    Q_INVOKABLE void addItem(int index, CommandVersionItem* item);
    void setVersion(int index);
    // Shows the bar exactly while the panel holds a Counter line; nothing in
    // the program calls it, so the bar stays hidden.
    void connectCommandVersion();

public slots:
    void set_root(QQuickFrame* value);
    void set_model(const QStringList& value);

signals:
    void rootChanged();
    void modelChanged();

private:
    QPointer<QQuickFrame> m_root;
    QStringList m_model;
    QMap<int, QPointer<CommandVersionItem>> items;
};
