#pragma once

#include <QQuickItem>
#include <QString>

class QAbstractItemModel;
class QCompleter;
class QQuickRectangle;

// The completion popup under the word being typed: the words of the Lua,
// GLSL, Python and C++ language files that begin with the typed prefix.
class O_OAir724Completer : public QQuickItem
{
    Q_OBJECT
public:
    explicit O_OAir724Completer(QQuickItem* parent = nullptr);

    void setCompletionPrefix(double x, double y, const QString& prefix);
    // The highlighted word, hiding the popup; empty when it is hidden.
    QString getIt();
    void up();
    void down();
    void createCompleter();

    QQuickItem* listView = nullptr;
    int rows = 15;
    QCompleter* completer = nullptr;
    QAbstractItemModel* completionModel = nullptr;
    QQuickRectangle* frame = nullptr;

private:
    int currentIndex() const;
    void setCurrentIndex(int index);
};
