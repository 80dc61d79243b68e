#pragma once

#include "O_OTableBaseModel.h"

#include <QList>
#include <QPointer>
#include <QString>

class O_OTaskMenu;

// One page of the settings menu as a two-column setting table: row names in
// column 0, the values as texts or combo boxes in column 1. The page knows
// which page it is by its object name, the page title, and writes edits back
// into the settings menu. GUI thread only.
class O_OTaskMenuModel : public O_OTableBaseModel
{
    Q_OBJECT
public:
    explicit O_OTaskMenuModel(QObject* parent = nullptr);

    // Registers the page with the menu (the shared one unless a menu was set)
    // under its title, builds its rows and shows the values.
    Q_INVOKABLE void setTaskMenuModel();
    void setMenu(O_OTaskMenu* menu);
    O_OTaskMenu* menu() const;

    void createModel();
    void menuToModel();
    // The page text as the cells show it.
    QString menuToFile() const;
    void fileToMenu(QList<QString>& lines);

    Q_INVOKABLE void layerChanged(int row, int index) override;
    Q_INVOKABLE void textChanged(int row, int column) override;

    QString title;

private:
    int page() const;
    void onNumberingChanged();
    void storeText(int row);

    QPointer<O_OTaskMenu> m_menu;
};
