#pragma once

#include "O_OPointQmlInterface.h"

// One task slot of the control monitor; a click starts or stops the task.
// The grid offers tasks 00…18 and 20: slot 19 stands for task 20.
class O_OTaskControlQmlInterface : public O_OPointQmlInterface
{
    Q_OBJECT
public:
    static constexpr int lastTask = 20;
    // The task enable flags begin at this register.
    static constexpr int firstTaskRegister = 100;

    // Joins the data object's list of tasks; leaves it when destroyed.
    explicit O_OTaskControlQmlInterface(QObject* parent = nullptr);
    ~O_OTaskControlQmlInterface() override;

    Q_INVOKABLE void clickedIndex(int index);
    // Keeps the texts: a task's annotations come only from its setting model.
    Q_INVOKABLE void setIndex(int index);

    QString defaultText() const override;

    // The task a slot stands for.
    static int taskOfSlot(int slot) { return slot == 19 ? 20 : slot; }
};
