#pragma once
// The rig's summary: counters of products, qualified products, channels
// and channels holding a product, and the pass rate. It shows the channel
// and product-holding counts; the rig screen writes those two itself.

#include <QQuickItem>
#include <QStringList>

class XM_RIG_TableInfo : public QQuickItem
{
    Q_OBJECT
public:
    static const QStringList titles;

    explicit XM_RIG_TableInfo(QQuickItem* parent = nullptr);

    void someoneChanged(int code);

    int total = 0;
    int qualified = 0;
    int channel = 0;
    int online = 0;
    double passRate = 0;

signals:
    void totalChanged();
    void qualifiedChanged();
    void channelChanged();
    void onlineChanged();
    void passRateChanged();

private:
    void updatePassRate();
};
