#pragma once

#include <QPointer>
#include <QQuickItem>

#include <functional>

class O_OButtonTextImage;
class QQuickListView;

// Bare tool-bar base of the designers; neither designer derives from it.
// The designers' bars share its strip: a folder button and two lists.
class O_OUiToolBar : public QQuickItem
{
    Q_OBJECT
public:
    explicit O_OUiToolBar(QQuickItem* parent = nullptr);

    // Fills `bar` with a row: the checked folder button captioned "ui" and
    // the word file, then a horizontal list of `layoutCount` and one of
    // `editCount` buttons of `delegate`, sharing the width left. The lists
    // are stored before their rows are made, since the rows look them up.
    static O_OButtonTextImage* buildStrip(QQuickItem* bar, const QString& delegate, int layoutCount, int editCount,
                                          QPointer<QQuickListView>* layoutList, QPointer<QQuickListView>* editList);
    // A tool-bar button: its caption has half the height, room for two
    // lines, and one size across the bar (10 to 12 px).
    static O_OButtonTextImage* newButton(QQuickItem* parent);
    // A caption of two words on a line each: the word table joins "Row" and
    // "Layout" without a blank, so a square button would cut the one long
    // word.
    static QString caption(const QString& first, const QString& second);
    // The caption as words are compared and said, without its break.
    static QString plain(const QString& caption);
    // An undo or redo icon in its own colours, or greyed while it cannot act.
    static void tint(O_OButtonTextImage* button, bool possible);
    // A button with no action yet: a press says so through `say`, after the
    // button's caption, and a checkable one keeps its state.
    static QMetaObject::Connection sayNotYet(O_OButtonTextImage* button, QObject* context,
                                             const std::function<void(const QString&)>& say);

    QQuickItem* listView = nullptr;
};
