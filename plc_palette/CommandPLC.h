#pragma once

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QQuickItem>

#include "O_OButtonCenterText.h"
#include "CommandVersion.h"

class CommandVersion;
class O_OButtonCenterText;
class O_OTaskTableHost;
class QQuickItem;
class QTimer;

// Controller of the command palette ("qrc:/CommandPLCQml.qml"): one button
// per command kind; a press adds a line of that kind to the shown task, and
// the kinds the shown table cannot hold are greyed. The tables are those of
// the PLC page unless a page of its own hands the palette its host; a page
// with a read mode greys every button while it reads.
class CommandPLC : public QObject
{
    Q_OBJECT
    // The palette's column; the layout type has no C++ header.
    Q_PROPERTY(QQuickItem* root READ get_root WRITE set_root NOTIFY rootChanged)
    Q_PROPERTY(QStringList names READ get_names WRITE set_names NOTIFY namesChanged)
    Q_PROPERTY(QQuickItem* gridView READ get_gridView WRITE set_gridView NOTIFY gridViewChanged)
    Q_PROPERTY(int cellWidth READ get_cellWidth WRITE set_cellWidth NOTIFY cellWidthChanged)
    Q_PROPERTY(int cellHeight READ get_cellHeight WRITE set_cellHeight NOTIFY cellHeightChanged)
    Q_PROPERTY(CommandVersion* commandVersion READ get_commandVersion WRITE set_commandVersion
                       NOTIFY commandVersionChanged)
public:
    // The grid must hold more buttons than this before they can be greyed.
    static constexpr int leastButtons = 21;
    static constexpr int retryMs = 200;

    explicit CommandPLC(QObject* parent = nullptr);

    // Makes the palette's documents loadable; more calls do no harm.
    static void initResources();

    QQuickItem* get_root() const { return m_root; }
    QStringList get_names() const { return m_names; }
    QQuickItem* get_gridView() const { return m_gridView; }
    int get_cellWidth() const { return m_cellWidth; }
    int get_cellHeight() const { return m_cellHeight; }
    CommandVersion* get_commandVersion() const { return m_commandVersion; }

    // The tables, numbering and shown task the palette adds to; null goes
    // back to the PLC page's.
    void setTableHost(O_OTaskTableHost* host);
    O_OTaskTableHost* tableHost() const;
    // While false no button takes a press: the page shows its program to be
    // read. True from the start.
    void setEditing(bool editing);
    bool isEditing() const { return m_editing; }

    Q_INVOKABLE void addItem(int index, O_OButtonCenterText* item);
    // The button's controller under an index; null once the button is gone.
    O_OButtonCenterText* button(int index) const { return buttons.value(index); }
    int buttonCount() const { return buttons.size(); }

public slots:
    void set_root(QQuickItem* value);
    void set_names(const QStringList& value);
    void set_gridView(QQuickItem* value);
    void set_cellWidth(int value);
    void set_cellHeight(int value);
    void set_commandVersion(CommandVersion* value);

    void buttonClicked(const QString& name);
    void enbaleLimitButton();

signals:
    void rootChanged();
    void namesChanged();
    void gridViewChanged();
    void cellWidthChanged();
    void cellHeightChanged();
    void commandVersionChanged();

private:
    void addKind(int kind);
    void applyLimits();

    QPointer<QQuickItem> m_root;
    QStringList m_names;
    QPointer<QQuickItem> m_gridView;
    int m_cellWidth = 50;
    int m_cellHeight = 50;
    QPointer<CommandVersion> m_commandVersion;
    QMap<int, QPointer<O_OButtonCenterText>> buttons;
    QPointer<QTimer> waitForButtons;
    QPointer<O_OTaskTableHost> m_host;
    bool m_editing = true;
};
