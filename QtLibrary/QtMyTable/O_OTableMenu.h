#pragma once

#include <QObject>
#include <QPointer>

class O_OTaskMenu;
class QQuickItem;

// The settings menu view's controller: tells the view the program's
// numbering, so that the run/stop group takes the height of 21 or 65 rows.
// It follows the settings menu, which takes the numbering on the GUI thread
// from the program document.
class O_OTableMenu : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QQuickItem* root READ root WRITE set_root NOTIFY rootChanged)
    Q_PROPERTY(int taskType READ taskType WRITE set_taskType NOTIFY taskTypeChanged)
public:
    explicit O_OTableMenu(QObject* parent = nullptr);

    QQuickItem* root() const;
    int taskType() const;

public slots:
    void set_root(QQuickItem* root);
    void set_taskType(int taskType);

signals:
    void rootChanged();
    void taskTypeChanged();

private:
    QPointer<QQuickItem> m_root;
    int m_taskType = 67;
};
