#pragma once

#include <QObject>

// A base for objects whose set-up must wait until first use: initial() runs the
// subclass's doInitial once.
class O_ODelayObject : public QObject
{
public:
    explicit O_ODelayObject(QObject* parent = nullptr);

    void initial();

protected:
    virtual void doInitial() = 0;

private:
    bool m_initialised = false;
};
