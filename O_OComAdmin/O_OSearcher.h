#pragma once

#include "O_OComAdminBase.h"

#include <QVariant>

// Runs a batch of probe requests on one link and reports each device that
// answers: searchOne per answer, searchComplete when the batch is done.
class O_OSearcher : public O_OComAdminBase
{
    Q_OBJECT
public:
    explicit O_OSearcher(QObject* parent = nullptr);
    ~O_OSearcher() override;

    Sender* searchModel = nullptr; // the model of the probe requests; owned

    void startSearch();
    void stopSearch();
    void setSenderModel(Sender* model);
    virtual QList<Sender*> generateSender() { return {}; }
    void popAndWrite() override;

signals:
    void popUpMsg(const QString& message);
    void searchComplete();
    void searchOne(QVariant var);
};

// A searcher of Modbus RTU slaves: reports the address of each slave that
// answers a read.
class O_OSearcherModbus : public O_OSearcher
{
    Q_OBJECT
public:
    explicit O_OSearcherModbus(QObject* parent = nullptr);

    QList<QString> addressList; // hex text

    bool createCondition() override { return createModbusCondition(); }
    void dealWithDatas() override { dealWithModbus(); }
    bool dealWithModbus03() override;

    void addAddress(uchar address);
    void addAddress(const QList<uchar>& addresses);
    void addAddress(const QString& address);
    void addAddress(const QList<QString>& addresses);
    void removeAddress(uchar address);
    void removeAddress(const QString& address);
    void addressClear();
};
