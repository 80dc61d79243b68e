#pragma once
// The one-in one-out test page: after "连接" the DTU's Y1 is switched on and
// Y1, X1 and the current through Y1 are polled; the operator switches Y1 by
// pressing its indicator and sets the analog output with "发送". Failures,
// time-outs and a missing link are shown over the page.

#include "DtuTestPage.h"

#include <QList>

class O_OItemDelegateText;
class O_OItemDelegateTextFrame;
class O_OLineEdit2;
class O_OTextCenterAuto;
class QQuickRectangle;

class TestDTU1In1Out : public DtuTestPage
{
    Q_OBJECT
public:
    explicit TestDTU1In1Out(QQuickItem* parent = nullptr);

    // Said over the page when "连接" sends Y1 on: else the tester's first
    // press on Y1, meant to switch it on, switches it off.
    static QString connectSwitchesY1Text();

    O_OItemDelegateTextFrame* connectButton = nullptr;
    QList<QQuickRectangle*> outIndicators; // Y1
    QList<QQuickRectangle*> inIndicators;  // X1
    O_OItemDelegateText* y1Cell = nullptr;
    O_OLineEdit2* aoField = nullptr;
    O_OItemDelegateTextFrame* sendButton = nullptr;
    O_OTextCenterAuto* currentText = nullptr;

protected:
    void imeiBound(const QString& imei) override;

private:
    void buildRows();
    void pressY1();
    void sendAo();
    static void showStates(const QList<QQuickRectangle*>& indicators, const QList<int>& states);
};
