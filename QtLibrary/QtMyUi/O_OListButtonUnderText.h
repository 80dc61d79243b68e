#pragma once

#include <QMap>
#include <QObject>
#include <QStringList>

#include <functional>
#include <initializer_list>

class O_OButtonUnderText;
class QQuickListView;

// Controller of a list of tool-bar buttons ("O_OListButtonUnderTextQml.qml"):
// button i shows caption actions[i] and picture sources[i]. The tool bar that
// owns the list sets itemWidth or itemHeight and emits the matching signal
// to resize every button.
class O_OListButtonUnderText : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QQuickListView* root READ getRoot WRITE set_root NOTIFY rootChanged)
    Q_PROPERTY(QStringList actions READ getActions WRITE set_actions NOTIFY actionsChanged)
    Q_PROPERTY(QStringList sources READ getSources WRITE set_sources NOTIFY sourcesChanged)
public:
    explicit O_OListButtonUnderText(QObject* parent = nullptr);

    QQuickListView* getRoot() const { return root; }
    QStringList getActions() const { return actions; }
    QStringList getSources() const { return sources; }

    Q_INVOKABLE void addButton(int index, O_OButtonUnderText* button);

    // What a tool bar does with its lists, in one place for every tool bar.
    enum class Trigger { Pressed, Clicked };
    // Shows the list as a strip of the tool bar: visible or not, clipped,
    // horizontal, with these pictures and captions.
    void present(bool visible, const QStringList& pictures, const QStringList& captions);
    // Runs `made` for every button held now and for each one made later, as
    // long as `context` lives.
    void forEachButton(QObject* context, const std::function<void(int, O_OButtonUnderText*)>& made);
    // Each button, now and later, runs `act` with its index on the trigger;
    // a long caption shrinks to fit its square button.
    void wireButtons(QObject* context, Trigger trigger, const std::function<void(int)>& act);
    // Every button becomes width x height, narrower where the list's
    // buttons would not all fit its width; an equal size changes nothing.
    void followSize(double width, double height);

    // A page's tool bar: a file button over two faces of lists, the file
    // face (the button checked) and the work face.
    using Lists = std::initializer_list<O_OListButtonUnderText*>;
    // Every button of the lists as large as the file button.
    static void followButton(const O_OButtonUnderText* fileButton, Lists lists);
    // Shows the file face's lists or the work face's, and hides the others.
    static void showFace(bool fileFace, Lists fileLists, Lists workLists);

    double itemWidth = 100.0;
    double itemHeight = 100.0;
    // The width asked by followSize(); itemWidth is less where the list is
    // too narrow for its buttons at this width. 0 until asked: an owner
    // that sets itemWidth itself keeps it.
    double largestWidth = 0.0;
    QQuickListView* root = nullptr;
    QStringList actions;
    QStringList sources;
    // Entries leave with their buttons.
    QMap<int, O_OButtonUnderText*> buttons;

public slots:
    void set_root(QQuickListView* value);
    void set_actions(const QStringList& value);
    void set_sources(const QStringList& value);

private:
    void fitWidth();

signals:
    void itemWidthChanged();
    void itemHeightChanged();
    void rootChanged();
    void actionsChanged();
    void sourcesChanged();
    // A button registered under its index for the first time: its owner
    // wires it now, however late the view made it.
    void buttonAdded(int index, O_OButtonUnderText* button);
};
