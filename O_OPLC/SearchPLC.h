#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQuick/private/qquicktext_p.h>

#include "O_OButtonImage2.h"
#include "O_OTextField.h"

class O_OButtonImage2;
class O_OTextField;
class QQuickItem;
class QQuickText;

// Controller of the search row above the task tables ("qrc:/SearchPLCQml.qml"):
// every change of its text field marks the matching cells of every task
// table, and so the matching tasks in the task switcher.
class SearchPLC : public QObject
{
    Q_OBJECT
    // The row layout; its type has no C++ header.
    Q_PROPERTY(QQuickItem* root READ get_root WRITE set_root NOTIFY rootChanged)
    Q_PROPERTY(QQuickText* searchText READ get_searchText WRITE set_searchText NOTIFY searchTextChanged)
    Q_PROPERTY(O_OTextField* searchTextField READ get_searchTextField WRITE set_searchTextField
                       NOTIFY searchTextFieldChanged)
    Q_PROPERTY(O_OButtonImage2* upButton READ get_upButton WRITE set_upButton NOTIFY upButtonChanged)
    Q_PROPERTY(O_OButtonImage2* downButton READ get_downButton WRITE set_downButton NOTIFY downButtonChanged)
public:
    explicit SearchPLC(QObject* parent = nullptr);

    QQuickItem* get_root() const { return m_root; }
    QQuickText* get_searchText() const { return m_searchText; }
    O_OTextField* get_searchTextField() const { return m_searchTextField; }
    O_OButtonImage2* get_upButton() const { return m_upButton; }
    O_OButtonImage2* get_downButton() const { return m_downButton; }

    // Searches every task table for the field's text at each change of it.
    void search();
    // Marks the cells holding text in every task table, on the GUI thread
    // where the tables live.
    static void searchTables(const QString& text);

public slots:
    void set_root(QQuickItem* value);
    void set_searchText(QQuickText* value);
    void set_searchTextField(O_OTextField* value);
    void set_upButton(O_OButtonImage2* value);
    void set_downButton(O_OButtonImage2* value);

signals:
    void rootChanged();
    void searchTextChanged();
    void searchTextFieldChanged();
    void upButtonChanged();
    void downButtonChanged();

private:
    QPointer<QQuickItem> m_root;
    QPointer<QQuickText> m_searchText;
    QPointer<O_OTextField> m_searchTextField;
    QPointer<O_OButtonImage2> m_upButton;
    QPointer<O_OButtonImage2> m_downButton;
};
