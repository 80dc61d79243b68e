/*
 * Offers completions for a typed prefix in a popup. The words of the language files are gathered
 * at construction, deduplicated, sorted and given to a QCompleter, whose filtered model feeds the
 * list view directly. The owner calls setCompletionPrefix() to filter, place and show the popup,
 * or to hide it when nothing is left to complete; up() and down() move the highlight and getIt()
 * takes the word. The highlight lives in the list's currentIndex property, and visibility decides
 * whether a word can be taken.
 */
#include "O_OAir724Completer.h"

#include "O_OCodeEditorRegister.h"
#include "O_OCodeEditorResources.h"
#include "O_OGlobal.h"
#include "QLanguage.h"
#include "Ui.h"

#include <QCompleter>
#include <QFile>
#include <QSet>
#include <QStringListModel>

#include <algorithm>
#include <QtQuick/private/qquickanchors_p.h>
#include <QtQuick/private/qquickitem_p.h>
#include <QtQuick/private/qquickrectangle_p.h>
#include <QtQuickTemplates2/private/qquickscrollbar_p.h>

#include <QtQml>

namespace {
constexpr double popupWidth = 200;
constexpr double popupRowHeight = 25;

const char* const languageFiles[] = {
    ":/languages/lua.xml",
    ":/languages/glsl.xml",
    ":/languages/python.xml",
    ":/languages/cpp.xml",
};
}

O_OAir724Completer::O_OAir724Completer(QQuickItem* parent)
    : QQuickItem(parent)
{
    registerCodeEditorTypes();
    // Has to run before the list is built: the list is bound to completionModel, which is set
    // there.
    createCompleter();

    frame = new QQuickRectangle(this);
    frame->border()->setColor(QColor(0x00, 0x80, 0x00));
    frame->border()->setWidth(1);
    QQuickItemPrivate::get(frame)->anchors()->setFill(this);
    setSize(QSizeF(popupWidth, rows * popupRowHeight));

    listView = qobject_cast<QQuickItem*>(Ui::instance()->create(Ui::ListView, "O_OAir724CompleterItem"));
    if (listView) {
        listView->setProperty("spacing", 1);
        listView->setProperty("reuseItems", true);
        listView->setProperty("cacheBuffer", 1000);
        listView->setProperty("boundsBehavior", 0);  // StopAtBounds
        listView->setProperty("model", QVariant::fromValue<QAbstractItemModel*>(completionModel));
        listView->setParentItem(this);
        listView->setParent(this);
        QQuickItemPrivate::get(listView)->anchors()->setFill(this);
        auto attached = qobject_cast<QQuickScrollBarAttached*>(
            qmlAttachedPropertiesObject<QQuickScrollBar>(listView, true));
        auto bar = qobject_cast<QQuickScrollBar*>(Ui::instance()->create(Ui::ScrollBar));
        if (attached && bar) {
            bar->setParent(listView);
            attached->setVertical(bar);
        } else {
            delete bar;
        }
    } else {
        O_ODEBUG << "O_OAir724Completer====" << "no ListView from the factory";
    }
    setVisible(false);
    setClip(true);
}

void O_OAir724Completer::createCompleter()
{
    initCodeEditorResources();
    QStringList words;
    for (const char* path : languageFiles) {
        QFile file(QString::fromLatin1(path));
        // A file that cannot be opened or loaded is skipped; the other languages still supply
        // their words.
        if (!file.open(QIODevice::ReadOnly))
            continue;
        QLanguage language(&file);
        if (!language.isLoaded())
            continue;
        for (const QString& section : language.keys())
            words += language.names(section);
    }
    // A word listed by several languages or sections is offered once.
    const QSet<QString> distinct(words.begin(), words.end());
    QStringList list = distinct.values();
    // The engine searches a model declared as sorted by halving it: an
    // unsorted list would hide matches.
    std::sort(list.begin(), list.end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    auto model = new QStringListModel(list, this);

    completer = new QCompleter(this);
    completer->setModel(model);
    completer->setCompletionColumn(0);
    completer->setModelSorting(QCompleter::CaseInsensitivelySortedModel);
    // Case counts while matching: the prefix Wh does not bring up while.
    completer->setCaseSensitivity(Qt::CaseSensitive);
    completer->setWrapAround(true);
    completionModel = completer->completionModel();
}

int O_OAir724Completer::currentIndex() const
{
    return listView ? listView->property("currentIndex").toInt() : -1;
}

void O_OAir724Completer::setCurrentIndex(int index)
{
    if (listView)
        listView->setProperty("currentIndex", index);
}

void O_OAir724Completer::setCompletionPrefix(double x, double y, const QString& prefix)
{
    // A negative x means the word's end is scrolled out at the left, which leaves no place for the
    // popup.
    if (prefix.trimmed().isEmpty() || x < 0) {
        setVisible(false);
        return;
    }
    if (completer->completionPrefix() != prefix)
        completer->setCompletionPrefix(prefix);
    const int n = completionModel->rowCount();
    // A single match equal to the prefix leaves nothing to complete: once while is typed in full,
    // the popup goes away.
    if (n == 0
        || (n == 1 && completionModel->index(0, 0).data(Qt::DisplayRole).toString() == prefix)) {
        setVisible(false);
        return;
    }
    // The rows may have been filtered anew, so an old highlight could point at another word or
    // past the end.
    setCurrentIndex(0);
    setX(x);
    setY(y);
    setVisible(true);
}

QString O_OAir724Completer::getIt()
{
    if (!isVisible())
        return QString();
    setVisible(false);
    const int row = currentIndex();
    // Also covers a missing list, where currentIndex() gives -1.
    if (row < 0 || row >= completionModel->rowCount())
        return QString();
    return completionModel->index(row, 0).data(Qt::DisplayRole).toString();
}

// Wraps around: with 12 matches, going up from row 0 gives -1 and so row 11.
void O_OAir724Completer::up()
{
    const int count = completionModel->rowCount();
    if (count == 0)
        return;
    const int index = currentIndex() - 1;
    setCurrentIndex(index < 0 ? count - 1 : index);
}

// Wraps the other way: with 12 matches, row 11 gives 12 and so row 0.
void O_OAir724Completer::down()
{
    const int count = completionModel->rowCount();
    if (count == 0)
        return;
    const int index = currentIndex() + 1;
    setCurrentIndex(index >= count ? 0 : index);
}
