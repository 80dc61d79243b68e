#pragma once

#include "O_OListViewAbstractButton.h"
#include "O_OTaskTableModel.h"

#include <QMetaObject>
#include <QPointer>

class O_OPLCSwitchItem;

// One entry of the task switcher: the table's label, its run/stop pair and
// the table's error and search marks as background.
class O_OPLCSwitchListItem : public O_OListViewAbstractButton
{
    Q_OBJECT
public:
    explicit O_OPLCSwitchListItem(QQuickItem* parent = nullptr);

    O_OPLCSwitchItem* item = nullptr;
    bool isBound = false;
    bool isError = false;
    bool isSearched = false;
    void setIsError(bool value);
    void setIsSearched(bool value);
    // The task table whose marks the entry shows, if any.
    O_OTaskTableModel* boundTable() const { return table; }
    // The label of entry index under a numbering.
    static QString label(int index, int taskType);

    // Sets up the pair at the first showing: the stored default, and the
    // forwarding of presses on it.
    void buttonChecked();

public slots:
    void reused() override;

signals:
    void isErrorChanged();
    void isSearchedChanged();

private:
    void refreshBackground();
    void bindTable();
    QPointer<O_OTaskTableModel> table;
    QMetaObject::Connection errorConnection;
    QMetaObject::Connection searchConnection;
    bool pairConnected = false;
};
