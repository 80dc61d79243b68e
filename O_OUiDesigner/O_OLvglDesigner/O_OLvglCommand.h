#pragma once

#include <QList>
#include <QUndoCommand>

class O_OLvglData;

// The LVGL designer's undo commands. Each keeps its widgets alive through
// their holder counts and reaches the selection and the current page through
// the engine now editing (O_OLvglEngine::current()). Commands never merge.
class O_OLvglCommand : public virtual QUndoCommand
{
public:
    explicit O_OLvglCommand(const QList<O_OLvglData*>& datas);
    ~O_OLvglCommand() override;

    QList<O_OLvglData*> datas;
};

// One whole-pixel geometry step of the widgets' frames; the first redo (the
// push) does nothing: the user's drag has already moved them.
class O_OLvglGeometryCommand : public virtual O_OLvglCommand
{
public:
    enum Property { X, Y, W, H };
    O_OLvglGeometryCommand(const QList<O_OLvglData*>& datas, short delta, Property property);
    void redo() override;
    void undo() override;

    short delta;
    bool pushed = false;

private:
    void step(int sign);
    Property property;
};

class O_OLvglXCommand : public O_OLvglGeometryCommand
{
public:
    O_OLvglXCommand(const QList<O_OLvglData*>& datas, short delta);
};

class O_OLvglYCommand : public O_OLvglGeometryCommand
{
public:
    O_OLvglYCommand(const QList<O_OLvglData*>& datas, short delta);
};

class O_OLvglWCommand : public O_OLvglGeometryCommand
{
public:
    O_OLvglWCommand(const QList<O_OLvglData*>& datas, short delta);
};

class O_OLvglHCommand : public O_OLvglGeometryCommand
{
public:
    O_OLvglHCommand(const QList<O_OLvglData*>& datas, short delta);
};

// Shows (selected, back in the page's lists) or hides (out of the selection
// and the page's lists) its widgets. A hidden widget remembers its place in
// its kind's list, so showing it again keeps the page's order.
class O_OShowHideCommand : public O_OLvglCommand
{
public:
    explicit O_OShowHideCommand(const QList<O_OLvglData*>& datas);
    void show();
    void hide();

private:
    QList<int> places;
};

class O_OShowCommand : public virtual O_OShowHideCommand
{
public:
    explicit O_OShowCommand(const QList<O_OLvglData*>& datas);
    void redo() override;
    void undo() override;
};

class O_OHideCommand : public virtual O_OShowHideCommand
{
public:
    explicit O_OHideCommand(const QList<O_OLvglData*>& datas);
    void redo() override;
    void undo() override;
};
