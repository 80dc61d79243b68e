#pragma once

#include <QMap>
#include <QObject>
#include <QStringList>

#include <QtQuick/private/qquicktext_p.h>
#include <QtQuickTemplates2/private/qquickbutton_p.h>
#include <QtQuickTemplates2/private/qquickcheckbox_p.h>

// Controller of the centre message box document: gives the message its
// font, names the answer buttons as the document creates them and reports
// the text of the one that was clicked.
class O_OCenterWindow : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QQuickItem* root MEMBER root WRITE set_root NOTIFY rootChanged)
    Q_PROPERTY(QQuickText* text MEMBER text WRITE set_text NOTIFY textChanged)
    Q_PROPERTY(QQuickCheckBox* checkBox MEMBER checkBox WRITE set_checkBox NOTIFY checkBoxChanged)
    Q_PROPERTY(QStringList names MEMBER names WRITE set_names NOTIFY namesChanged)
public:
    explicit O_OCenterWindow(QObject* parent = nullptr);

    // Names the button from the end of the list (index 0 gets the last
    // name). An index outside the names registers nothing.
    Q_INVOKABLE void addButton(int index, QQuickButton* button);

public slots:
    void set_root(QQuickItem* item);
    void set_text(QQuickText* item);
    void set_checkBox(QQuickCheckBox* box);
    void set_names(const QStringList& list);

signals:
    void rootChanged();
    void textChanged();
    void checkBoxChanged();
    void namesChanged();
    void clicked(QString button);

public:
    // Written through the setters only; read freely.
    QQuickItem* root = nullptr;
    QQuickText* text = nullptr;
    QQuickCheckBox* checkBox = nullptr;
    QStringList names;
    // The registered buttons by index, for the host to follow their clicks.
    QMap<int, QQuickButton*> buttons;
};
