#pragma once

#include <QObject>
#include <QPointer>
#include <QtQuick/private/qquickrectangle_p.h>
#include <QtQuick/private/qquicktext_p.h>
#include <QtQuickTemplates2/private/qquickbutton_p.h>

class QQuickButton;
class QQuickRectangle;
class QQuickText;

// Controller of one entry of the firmware-version bar
// ("qrc:/CommandVersionItemQml.qml"): checked dark orange, else gray.
class CommandVersionItem : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QQuickButton* root READ get_root WRITE set_root NOTIFY rootChanged)
    Q_PROPERTY(QQuickRectangle* background READ get_background WRITE set_background NOTIFY backgroundChanged)
    Q_PROPERTY(QQuickText* text READ get_text WRITE set_text NOTIFY textChanged)
public:
    explicit CommandVersionItem(QObject* parent = nullptr);

    QQuickButton* get_root() const { return m_root; }
    QQuickRectangle* get_background() const { return m_background; }
    QQuickText* get_text() const { return m_text; }

public slots:
    void set_root(QQuickButton* value);
    void set_background(QQuickRectangle* value);
    void set_text(QQuickText* value);

signals:
    void rootChanged();
    void backgroundChanged();
    void textChanged();

private:
    void colourBackground();
    void wireBackground();

    QPointer<QQuickButton> m_root;
    QPointer<QQuickRectangle> m_background;
    QPointer<QQuickText> m_text;
    QList<QMetaObject::Connection> hooks;
};
