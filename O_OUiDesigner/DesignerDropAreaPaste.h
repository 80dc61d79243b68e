#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QUndoCommand>

class Designer;
class DesignerDropArea;

// One step of the page designer's history: the whole page text and the
// selected ids before and after the step.
class DesignerDropAreaPaste : public QUndoCommand
{
public:
    DesignerDropAreaPaste(DesignerDropArea* area, const QList<QString>& idsBefore, const QString& textBefore,
                          bool redoOnPush, QUndoCommand* parent = nullptr);

    void redo() override;
    void undo() override;
    int id() const override;
    bool mergeWith(const QUndoCommand* other) override;

    // The editing of one attribute cell this step belongs to (0: none): its
    // keystrokes are one step, from the text before the first to the text
    // after the last.
    quint64 cellEdit = 0;
    bool redoOnPush = false;
    QPointer<DesignerDropArea> area;
    QList<QString> idsBefore;
    QString textBefore;
    QList<QString> idsAfter;
    QString textAfter;
    // The page's designer when the step was made: undo and redo restart its
    // save countdown (or that of the canvas's designer of the moment).
    QPointer<Designer> designer;

private:
    void restore(const QString& text, const QList<QString>& ids);
};
