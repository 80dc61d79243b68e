#pragma once

#include "O_OListViewItem.h"

#include <QList>
#include <QObject>
#include <QPointer>

class O_ODeviceUi;
class O_OTextCenterAuto;
class QQuickItem;
class QQuickListView;

// The ink-jet PLC's device page: a list of the 40 register values (6000 to
// 6039) that the device sends by itself.
class ApplicationPLCHistoryInkJet : public QObject
{
    Q_OBJECT
    Q_PROPERTY(O_ODeviceUi* device MEMBER device WRITE set_device NOTIFY deviceChanged)
    Q_PROPERTY(QQuickItem* root MEMBER root WRITE set_root NOTIFY rootChanged)
public:
    static constexpr ushort firstRegister = 6000;
    static constexpr int valueCount = 40;

    explicit ApplicationPLCHistoryInkJet(QObject* parent = nullptr);

    O_ODeviceUi* device = nullptr;
    QQuickItem* root = nullptr;
    QQuickListView* listView = nullptr;

    void createUi();

signals:
    void deviceChanged();
    void rootChanged();

public slots:
    void set_device(O_ODeviceUi* value);
    void set_root(QQuickItem* value);

private:
    void listenToDevice();
    void showValues(QObject* receiver, ushort address, ushort num, const QList<short>& values);
    void buildList();
};

// One row of the ink-jet page: a caption and a value.
class ApplicationPLCHistoryInkJetListItem : public O_OListViewItem
{
    Q_OBJECT
public:
    explicit ApplicationPLCHistoryInkJetListItem(QQuickItem* parent = nullptr);

    O_OTextCenterAuto* caption = nullptr;
    O_OTextCenterAuto* value = nullptr;
};
