#pragma once
// The auto-update page's listener: bound to "/Pub/#" on the test broker, it
// takes every message a DTU publishes while nothing of the pair is in flight,
// reads it as one JSON document and reports it. It sends nothing.
// DTUAutoUpdateDeviceKv has the same reply hooks but no listening record, so
// it never receives anything.

#include "O_ODevice.h"

class O_OSender;

class DTUAutoUpdateDevice : public O_ODevice
{
    Q_OBJECT
public:
    explicit DTUAutoUpdateDevice(QObject* parent = nullptr);
    ~DTUAutoUpdateDevice() override;

    O_OSender* listener() const { return record; }

    // Whether bytes can still grow into one JSON document (a reply cut into
    // several messages) or never will.
    static bool canBecomeDocument(const QByteArray& bytes);

signals:
    // "<topic>: <document>" for every message handled.
    void message(const QString& text);

public slots:
    void dealWithDatas() override;
    bool pretreatment() override;
    void createCondition() override;

private:
    O_OSender* record = nullptr;
};

class DTUAutoUpdateDeviceKv : public O_ODevice
{
    Q_OBJECT
public:
    explicit DTUAutoUpdateDeviceKv(QObject* parent = nullptr);

    O_OSender* record = nullptr; // never set

signals:
    void message(const QString& text);

public slots:
    void dealWithDatas() override;
    bool pretreatment() override;
    void createCondition() override;
};
