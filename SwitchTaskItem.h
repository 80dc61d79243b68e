#pragma once

#include <QObject>
#include <QPointer>

class O_OButtonCenterText;
class QQuickButton;
class QQuickRectangle;
class QQuickText;

// Controller of one row of the task switcher ("SwitchTaskItemQml.qml"): the
// checkable row button, its background (chosen, search hit, error or
// plain), its label and its "Rn"/"Stp" pair. GUI thread only.
class SwitchTaskItem : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QQuickButton* root READ getRoot WRITE set_root NOTIFY rootChanged)
    Q_PROPERTY(QQuickRectangle* background READ getBackground WRITE set_background NOTIFY backgroundChanged)
    Q_PROPERTY(QQuickText* text READ getText WRITE set_text NOTIFY textChanged)
    Q_PROPERTY(O_OButtonCenterText* run READ getRun WRITE set_run NOTIFY runChanged)
    Q_PROPERTY(O_OButtonCenterText* stop READ getStop WRITE set_stop NOTIFY stopChanged)
public:
    explicit SwitchTaskItem(QObject* parent = nullptr);

    QQuickButton* getRoot() const;
    QQuickRectangle* getBackground() const;
    QQuickText* getText() const;
    O_OButtonCenterText* getRun() const;
    O_OButtonCenterText* getStop() const;

    // Writes a toggle's caption, now or when its text item arrives.
    static void captionToggle(O_OButtonCenterText* toggle, const QString& caption);

    // Marks the row; the background follows.
    void setError(bool value);
    void setSearched(bool value);

    QPointer<QQuickButton> root;
    QPointer<QQuickRectangle> background;
    QPointer<QQuickText> text;
    bool isError = false;
    bool isSearched = false;
    QPointer<O_OButtonCenterText> run;
    QPointer<O_OButtonCenterText> stop;

signals:
    void rootChanged();
    void backgroundChanged();
    void textChanged();
    void isErrorChanged();
    void isSearchedChanged();
    void runChanged();
    void stopChanged();

public slots:
    void set_root(QQuickButton* value);
    void set_background(QQuickRectangle* value);
    void set_text(QQuickText* value);
    void set_run(O_OButtonCenterText* value);
    void set_stop(O_OButtonCenterText* value);

private:
    void wireBackground();
    void refreshBackground();

    QMetaObject::Connection checkedHook;
};
