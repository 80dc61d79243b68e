#pragma once

#include <QList>
#include <QQuickItem>
#include <QRectF>
#include <QString>

class O_OForeParenthesis;
class QQuickRectangle;

// The marks over the text: the two bracket boxes and the markers at the
// ends of selected lines. Markers are pooled, never deleted.
class O_OCodeEditorForeground : public QQuickItem
{
    Q_OBJECT
public:
    explicit O_OCodeEditorForeground(QQuickItem* parent = nullptr);

    void drawParenthesis(const QRectF& r1, const QRectF& r2, const QString& t1, const QString& t2);
    void clearParenthesis();
    void drawEmpty(const QRectF& r);
    // With an empty rectangle every marker goes; otherwise those r covers.
    void clearEmpty(const QRectF& r);
    void clearEmptyTop(double y);
    void clearEmptyBottom(double y);

    QList<QQuickRectangle*> used;
    QList<QQuickRectangle*> unused;
    O_OForeParenthesis* first = nullptr;
    O_OForeParenthesis* second = nullptr;

private:
    void release(int index);
};
