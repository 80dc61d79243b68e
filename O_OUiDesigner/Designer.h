#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

class DesignerDropArea;

// The page designer: it holds the page's canvas and saves the page some time
// after the last change of its text.
class Designer : public QObject
{
    Q_OBJECT
    Q_PROPERTY(DesignerDropArea* designerDropArea READ getDesignerDropArea WRITE set_designerDropArea NOTIFY designerDropAreaChanged)
public:
    explicit Designer(QObject* parent = nullptr);

    DesignerDropArea* getDesignerDropArea() const { return designerDropArea; }

    // The page text changed: the save countdown starts again.
    void uiChanged();

    static constexpr int saveDelay = 15000;
    QPointer<DesignerDropArea> designerDropArea;
    QTimer saveTimer;

signals:
    void designerDropAreaChanged();

public slots:
    void set_designerDropArea(DesignerDropArea* value);
};
