#pragma once
// The parameter table of one channel: a column of named rows showing the
// channel's record, editing the writable ones in place and announcing each
// edit in the register's integer unit through textEdit. Mode 0 is a channel
// table of the rig screen (edits confirmed with OK), mode 1 the parameter
// editor of the model editor (every keystroke reported).

#include "XM_RIG_Device.h"

#include <QColor>
#include <QList>
#include <QMap>
#include <QQuickItem>

class O_OLayout;
class O_OLineEdit2;
class O_OTextCenterAuto;
class QQuickRectangle;

class XM_RIG_Table : public QQuickItem
{
    Q_OBJECT
public:
    static constexpr int rowCount = XM_RIG_Device::parameterCount;
    static constexpr int currentLimit = 2000000; // µA, the controller's largest alarm value

    // Row numbers: the parameter index of the channel record.
    enum Row {
        CurrentNow = 0, CurrentMax = 1, StaticLimit = 4, StaticFilter = 5, DynamicLimit = 6,
        ClutchCycles = 7, DynamicFilter = 8, AgingTime = 9, RunTime = 10, DelayPower = 11,
        DelayCollect = 12, ClutchCount = 13, WorkMode = 14, Status = 15, Voltage = 22
    };

    XM_RIG_Table(int mode, QQuickItem* parent = nullptr);
    ~XM_RIG_Table() override;

    static const QList<QString> texts;
    static const QList<QColor> colors;
    static QColor statusColor(int status);

    void setData(XM_RIG_Device::AllSender* record, bool wide, int index);
    // The same from the copies a zone device sends with receive().
    void setData(const XM_RIG_Device::ChannelValues& values, bool wide, int index);
    void setDefault();
    void setAiOrClutch(bool ai);
    void setAiUnit(bool microAmp);
    QMap<int, int> getWriteData() const;
    XM_RIG_Device::AllSender* getData() const;
    void setWriteData(QMap<int, int>& data);

    int mode = 0;
    QQuickRectangle* background = nullptr;
    QList<QQuickItem*> items32;
    QList<QQuickItem*> items16;
    QList<O_OTextCenterAuto*> unitTexts;
    bool isMicroAmp = true;
    QList<QQuickItem*> aiRows;
    QList<QQuickItem*> clutchRows;
    bool isAi = true;
    O_OTextCenterAuto* dynamicLimitName = nullptr;

signals:
    void textEdit(int tableIndex, int data);

private:
    bool isBuilt(int row) const;
    QQuickItem* valueItem(int row) const;
    QQuickItem* buildCell(int row);
    QQuickItem* buildTextCell(int row);
    QQuickItem* buildEditCell(int row);
    void buildEditButtons(int row, O_OLineEdit2* edit, O_OLayout* buttons);
    QQuickItem* buildChoiceCell(int row);
    void confirmEdit(int row, O_OLineEdit2* edit, QQuickItem* buttons);
    int editValue(int row, O_OLineEdit2* edit);
    int cellValue(int row) const;
    QString display(int row, quint32 value) const;
    void show32(const QList<uint>& values, int position, bool single);
    void show16(const QList<ushort>& values, int position);
    void setValues(const QList<uint>& values32, const QList<ushort>& values16, bool wide, int index);
};
