#pragma once

// The page designer's editing screen as its QML document makes it (palette,
// canvas, attribute table), shown in a window of its own; shared by the
// designer tests, the screen test and the benchmark.
#include "Designer.h"
#include "DesignerDropArea.h"
#include "DesignerUiItem.h"
#include "O_ODragBorder1.h"
#include "O_OListViewSection.h"
#include "O_OListViewSectionItem.h"
#include "O_OTable.h"
#include "O_OTableAttributeItem.h"
#include "O_OUiDesignerRegister.h"
#include "O_OUiQuickDrag.h"
#include "Ui.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQuick/private/qquicktext_p.h>
#include <QtQuick/private/qquicktextinput_p.h>

class DesignerScreenRig
{
public:
    // False, with the reason in `error`, when the document did not load.
    bool create(const QSize& size, QString* error)
    {
        registerO_OUiDesignerTypes();
        window = new QQuickWindow;
        window->resize(size);
        // The factory's engine, which also makes the attribute table.
        screen = qobject_cast<QQuickItem*>(Ui::instance()->create(QUrl(QStringLiteral("qrc:/DesignerQml.qml"))));
        if (!screen) {
            *error = QStringLiteral("qrc:/DesignerQml.qml did not load");
            return false;
        }
        screen->setParentItem(window->contentItem());
        screen->setSize(size);
        designer = screen->property("t_t").value<Designer*>();
        area = designer ? designer->designerDropArea.data() : nullptr;
        window->show();
        window->requestActivate();
        return area && QTest::qWaitForWindowExposed(window);
    }

    void destroy()
    {
        delete screen;
        delete window;
        screen = nullptr;
        window = nullptr;
        designer = nullptr;
        area = nullptr;
    }

    QList<DesignerUiItem*> entries() const
    {
        // The palette's list delegates are not QObject children of the screen:
        // the sectioned list knows them.
        QList<DesignerUiItem*> found;
        O_OListViewSection* palette = designer ? designer->listViewSection : nullptr;
        if (!palette)
            return found;
        for (const O_OListViewSection::Section& section : qAsConst(palette->sections)) {
            for (O_OListViewSectionItem* item : section.items) {
                if (auto* e = item ? item->property("t_t").value<DesignerUiItem*>() : nullptr)
                    found.append(e);
            }
        }
        return found;
    }

    // The palette entry that drops the element type `name`.
    DesignerUiItem* entry(const QString& name) const
    {
        for (DesignerUiItem* e : entries()) {
            if (e->dragAttached
                && O_OUiQuickDrag::mimeData(e->dragAttached).value(QStringLiteral("QtItem")).toString() == name)
                return e;
        }
        return nullptr;
    }

    O_OTableAttributeItem* cell(int row, int column) const
    {
        return designer && designer->table
                ? qobject_cast<O_OTableAttributeItem*>(designer->table->itemAtCell(row, column))
                : nullptr;
    }

    O_ODragBorder1* frameOf(const QString& id) const
    {
        for (O_ODragBorder1* frame : area->dragBorders) {
            if (frame->attached && frame->attached->objectName() == id)
                return frame;
        }
        return nullptr;
    }

    // Clicks into a value cell, selects what it shows and types `keys` as a
    // user does, one key after another.
    void typeInto(int row, const QString& keys)
    {
        O_OTableAttributeItem* c = cell(row, 1);
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier,
                          c->mapToScene(QPointF(c->width() / 2, c->height() / 2)).toPoint());
        c->textInput->forceActiveFocus();
        c->textInput->selectAll();
        if (keys.isEmpty())
            QTest::keyClick(window, Qt::Key_Delete);
        else
            typeKeys(window, keys);
    }

    // Qt Test types into widgets only: one key after another into a window.
    // A window that lost activation takes the keys but its items have no
    // active focus, so each key waits until the window is active again (an
    // activation queued earlier can land while a busy machine types).
    static void typeKeys(QWindow* target, const QString& keys)
    {
        for (const QChar key : keys) {
            if (!target->isActive()) {
                target->requestActivate();
                QVERIFY2(QTest::qWaitForWindowActive(target), "the window did not take the keys back");
            }
            QTest::keyClick(target, key.toLatin1());
        }
    }

    QQuickWindow* window = nullptr;
    QQuickItem* screen = nullptr;
    Designer* designer = nullptr;
    DesignerDropArea* area = nullptr;
};
