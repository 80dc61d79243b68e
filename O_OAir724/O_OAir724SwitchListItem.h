#pragma once

#include "O_OListViewAbstractButton.h"

class O_OAir724SwitchItem;

// One row of the Air724 task switcher: a file name that turns blue while it
// is the selected row. The run/stop pair stays hidden in the workspace.
class O_OAir724SwitchListItem : public O_OListViewAbstractButton
{
    Q_OBJECT
public:
    explicit O_OAir724SwitchListItem(QQuickItem* parent = nullptr);

    void setIsError(bool value);
    void setIsSearched(bool value);
    // The background the state gives right now.
    QColor rowColor() const;

    O_OAir724SwitchItem* item = nullptr;
    bool isError = false;
    bool isSearched = false;

public slots:
    void reused() override;

signals:
    void isErrorChanged();
    void isSearchedChanged();

private:
    void refreshBackground();
};
