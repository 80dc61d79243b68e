#pragma once
// The auto-update page's listener: bound to "/Pub/#" on the test broker, it
// takes every message a DTU publishes while nothing of the pair is in flight,
// reads it as one JSON document and reports it, or reports it as text when
// it never will be one. It sends nothing.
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
    // Follows a message that is reported as received text.
    static QString notJsonText();

signals:
    // "<topic>: <document>" for every message handled; "<topic>: <text>
    // (not JSON)" for one that can never become a document.
    void message(const QString& text);

public slots:
    void dealWithDatas() override;
    bool pretreatment() override;
    void createCondition() override;
    void refuseJson() override;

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
