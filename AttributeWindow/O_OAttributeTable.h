#pragma once

#include "O_OAttributeTableModel.h"

#include <QObject>
#include <QPointer>
#include <QtQuick/private/qquicktableview_p.h>

// The controller of the attribute panel's QML document: once the document
// hands over its table view, the view shows the program document's panel, or
// the panel a page of its own gives it (setPanel).
class O_OAttributeTable : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QQuickTableView* o_oAttributeTableView READ get_o_oAttributeTableView WRITE set_o_oAttributeTableView
                       NOTIFY o_oAttributeTableViewChanged)
    Q_PROPERTY(O_OAttributeTableModel* model READ get_model WRITE set_model NOTIFY modelChanged)
public:
    explicit O_OAttributeTable(QObject* parent = nullptr);

    QQuickTableView* get_o_oAttributeTableView() const;
    O_OAttributeTableModel* get_model() const;

    // The panel a view set here is given: the program document's.
    static O_OAttributeTableModel* documentPanel();
    // The header band's text of a column: the panel's, or, before there is
    // a panel, what the columns hold ("Attribute", "AttributeValue").
    Q_INVOKABLE QString headerText(int column) const;
    // The view shows `panel` from now on, whenever it comes.
    void setPanel(O_OAttributeTableModel* panel);
    // Makes "qrc:/AttributeWindow/O_OAttributeTableQml.qml" loadable; once
    // is enough, more calls do no harm.
    static void initResources();

public slots:
    void set_o_oAttributeTableView(QQuickTableView* view);
    void set_model(O_OAttributeTableModel* model);

signals:
    void o_oAttributeTableViewChanged();
    void modelChanged();

private:
    void showPanel();

    QPointer<QQuickTableView> m_view;
    QPointer<O_OAttributeTableModel> m_model;
    QPointer<O_OAttributeTableModel> m_given;
};
