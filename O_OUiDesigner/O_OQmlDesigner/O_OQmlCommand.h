#pragma once

#include <QList>
#include <QUndoCommand>

class O_OQmlData;
class O_OQmlEngine;
class QObject;

// The QML designer's undo commands. Each holds the engine it acts on and
// tells it which nodes it holds, so the engine's pool never reuses them while
// the command lives. Commands never merge.

// Selects its nodes on redo and undo; the base of the geometry steps.
class O_OQmlSingleSelectCommand : public virtual QUndoCommand
{
public:
    O_OQmlSingleSelectCommand(O_OQmlEngine* engine, const QList<O_OQmlData*>& datas);
    ~O_OQmlSingleSelectCommand() override;
    void redo() override;
    void undo() override;

    O_OQmlEngine* engine;
    QList<O_OQmlData*> datas;

protected:
    void selectDatas();
};

// One geometry step of the frames of `datas`; the first redo (the push) does
// nothing, because the user's drag has already moved the frames.
class O_OQmlGeometryCommand : public virtual O_OQmlSingleSelectCommand
{
public:
    enum Property { X, Y, W, H };
    O_OQmlGeometryCommand(O_OQmlEngine* engine, const QList<O_OQmlData*>& datas, short delta, Property property);
    void redo() override;
    void undo() override;

    short delta;
    bool pushed = false;

private:
    void step(int sign);
    Property property;
};

class O_OQmlXCommand : public O_OQmlGeometryCommand
{
public:
    O_OQmlXCommand(O_OQmlEngine* engine, const QList<O_OQmlData*>& datas, short delta);
};

class O_OQmlYCommand : public O_OQmlGeometryCommand
{
public:
    O_OQmlYCommand(O_OQmlEngine* engine, const QList<O_OQmlData*>& datas, short delta);
};

class O_OQmlWCommand : public O_OQmlGeometryCommand
{
public:
    O_OQmlWCommand(O_OQmlEngine* engine, const QList<O_OQmlData*>& datas, short delta);
};

class O_OQmlHCommand : public O_OQmlGeometryCommand
{
public:
    O_OQmlHCommand(O_OQmlEngine* engine, const QList<O_OQmlData*>& datas, short delta);
};

class O_OQmlSelectCommand : public virtual QUndoCommand
{
public:
    O_OQmlSelectCommand(O_OQmlEngine* engine, const QList<O_OQmlData*>& before, const QList<O_OQmlData*>& after);
    ~O_OQmlSelectCommand() override;
    void redo() override;
    void undo() override;

    O_OQmlEngine* selectEngine;
    QList<O_OQmlData*> selectedBefore;
    QList<O_OQmlData*> selectedAfter;
};

// Gives every node of `datas` the new parent (redo) or the old one (undo).
class O_OQmlMoveCommand : public virtual QUndoCommand
{
public:
    O_OQmlMoveCommand(O_OQmlEngine* engine, const QList<O_OQmlData*>& datas, O_OQmlData* oldParent,
                      O_OQmlData* newParent, bool flag = false);
    ~O_OQmlMoveCommand() override;
    void redo() override;
    void undo() override;

    O_OQmlEngine* moveEngine;
    QList<O_OQmlData*> datas;
    QObject* oldParent;
    QObject* newParent;
    bool flag;

protected:
    void moveTo(QObject* parent);
    QList<O_OQmlData*> heldNodes() const;
};

class O_OQmlMoveSelectCommand : public O_OQmlMoveCommand, public O_OQmlSelectCommand
{
public:
    O_OQmlMoveSelectCommand(O_OQmlEngine* engine, const QList<O_OQmlData*>& datas, O_OQmlData* oldParent,
                            O_OQmlData* newParent, const QList<O_OQmlData*>& before,
                            const QList<O_OQmlData*>& after);
    ~O_OQmlMoveSelectCommand() override;
    void redo() override;
    void undo() override;
};

// Enters a node: it becomes the UI root whose children are edited.
class O_OQmlUiRootCommand : public O_OQmlSelectCommand
{
public:
    O_OQmlUiRootCommand(O_OQmlEngine* engine, const QList<O_OQmlData*>& before, const QList<O_OQmlData*>& after,
                        O_OQmlData* oldRoot, O_OQmlData* newRoot);
    ~O_OQmlUiRootCommand() override;
    void redo() override;
    void undo() override;

    O_OQmlData* oldRoot;
    O_OQmlData* newRoot;

private:
    void enter(O_OQmlData* node, const QList<O_OQmlData*>& selection);
};
