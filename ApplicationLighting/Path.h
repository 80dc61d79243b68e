#pragma once
// The path bar: one segment "/name" per level of the zoom path; a click on
// a segment asks to zoom back out to its level.

#include <QList>
#include <QQuickItem>
#include <QString>

class O_OLayout;
class O_OTextCenterAuto;
class QQuickMouseArea;

class Path : public QQuickItem
{
    Q_OBJECT
public:
    struct TheUi
    {
        QQuickMouseArea* mouseArea = nullptr;
        O_OTextCenterAuto* text = nullptr;
    };

    explicit Path(QQuickItem* parent = nullptr);
    ~Path() override;

    void set(const QList<QString>& names);

    O_OLayout* row = nullptr;
    QList<TheUi*> segments;

signals:
    void textClicked(int deep, const QString& text);

private:
    void appendSegment(const QList<QString>& names);
};
