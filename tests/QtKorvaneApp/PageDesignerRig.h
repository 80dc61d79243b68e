#pragma once

// The page designer as its root makes it: the application object without a
// main window, the page from its QML document in a window of its own, and
// the parts the tests reach: folder, tool bar, designer and canvas. Shared
// by the page designer's tests and its screen test.
#include "Application.h"
#include "Designer.h"
#include "../support/EventWait.h"
#include "DesignerDropArea.h"
#include "FolderDesigner.h"
#include "FolderItem.h"
#include "FolderListRig.h"
#include "O_OButtonUnderText.h"
#include "O_OListButtonUnderText.h"
#include "PageDesigner.h"
#include "PageDesignerToolBar.h"
#include "QmlRegisterType.h"
#include "QtMyFile.h"
#include "StartUp.h"
#include "Ui.h"

#include <QFile>
#include <QQuickWindow>
#include <QUrl>
#include <QtQuickTemplates2/private/qquickitemdelegate_p.h>
#include <QTest>

// A page as the designer writes it, one element after another.
inline QString pageWith(const QList<QPair<QString, QRectF>>& elements)
{
    QString text = Ui::Import + Ui::UiBoundary + QStringLiteral("Item{id:root;}");
    for (const auto& e : elements) {
        const QString body =
                Ui::createBody(e.first, text, e.second.x(), e.second.y(), 0, e.second.width(), e.second.height());
        text = Ui::addToUiDatas(QString::fromUtf8(Ui::getImport(Ui::enumIntQtUi(e.first))), body, text, Ui::root);
    }
    return text;
}

inline QString pagePath(const QString& fileName)
{
    return QtMyFile::instance()->saveDirD + QLatin1Char('/') + fileName;
}

inline void writeFileAt(const QString& path, const QByteArray& text)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(text), text.size());
}

inline void writePage(const QString& fileName, const QByteArray& text)
{
    writeFileAt(pagePath(fileName), text);
}

// Pages of one and of two buttons; made when asked, since the designer's
// texts they are made of are not there before main.
inline QString buttonPage()
{
    return pageWith({{QStringLiteral("Button"), QRectF(10, 10, 100, 40)}});
}

inline QString twoButtonsPage()
{
    return pageWith({{QStringLiteral("Button"), QRectF(10, 10, 100, 40)}, {QStringLiteral("Button"), QRectF(10, 80, 100, 40)}});
}

inline QByteArray readPage(const QString& fileName)
{
    QFile file(pagePath(fileName));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class PageDesignerRig
{
public:
    // The program's start-up as the page designer's root has it; call once,
    // inside a temporary home.
    static void startUp()
    {
        myQmlRegisterType();
        installTranslator(false);
        QtMyFile::instance()->init(QStringLiteral("QtKorvane"));
        Application::forRoot();
    }

    // False, with the reason in `error`, when the page did not load.
    bool create(const QSize& size, QString* error)
    {
        window.resize(size);
        QObject* created = Ui::instance()->create(QUrl(QStringLiteral("qrc:/PageDesignerQml.qml")));
        pageItem = qobject_cast<QQuickItem*>(created);
        if (!pageItem) {
            delete created;
            *error = QStringLiteral("PageDesignerQml.qml did not load");
            return false;
        }
        pageItem->setParentItem(window.contentItem());
        pageItem->setSize(size);
        page = pageItem->property("t_t").value<PageDesigner*>();
        folder = pageItem->findChild<FolderDesigner*>();
        toolBar = page ? page->pageDesignerToolBar.data() : nullptr;
        designer = page ? page->designer() : nullptr;
        area = designer ? designer->designerDropArea.data() : nullptr;
        if (!page || !folder || !toolBar || !designer || !area) {
            *error = QStringLiteral("the page designer lacks a part");
            return false;
        }
        window.show();
        window.requestActivate();
        return QTest::qWaitForWindowExposed(&window) && QTest::qWaitForWindowActive(&window);
    }

    // Refills the folder from the pages folder and waits until every entry
    // shows its name (FolderListRig.h).
    void rebuild() { rebuildFolderList(folder); }

    FolderItem* entry(int row) const { return folder->sections.value(0).fileItems.value(row); }

    // The entry of a file of the pages folder once it shows its name; null
    // when none comes. Looked up afresh and used at once by the caller: a
    // refill by the folder's watch replaces the entries.
    FolderItem* entryOf(const QString& fileName) const
    {
        FolderItem* found = nullptr;
        TestSupport::waitFor([&] {
            found = namedEntry(folder->fileInfos.value(0).indexOf(QFileInfo(pagePath(fileName))));
            return found != nullptr;
        });
        return found;
    }

    // The entry of a row, when it is there and shows its file's name.
    FolderItem* namedEntry(int row) const { return folderListNamedEntry(folder, row); }

    // The n-th element of the page on the canvas, and its selection.
    QString elementId(int n) const
    {
        QStringList ids = DesignerDropArea::getIdList(area->getUiDatas());
        ids.removeAll(Ui::root);
        return ids.value(n);
    }
    void selectElement(int n) { area->selected(QList<QString>{elementId(n)}); }

    QQuickItemDelegate* fileButton() const { return toolBar->fileButton->root; }
    int stackIndex() const { return page->stackLayout->property("currentIndex").toInt(); }

    // Back to the folder with no page open and an empty pages folder.
    void reset()
    {
        designer->saveTimer.stop();
        // An open of the test before turns to the canvas no more.
        page->showCanvasTimer.stop();
        designer->pageFile.clear();
        QtMyFile* files = QtMyFile::instance();
        files->set_currentFileNameD(QString());
        files->set_absoluteFileNameD(QString());
        files->set_selectFileNameD(QString());
        files->set_selectFileNameByHandD(QString());
        files->set_absoluteFileNameByHandD(QString());
        fileButton()->setChecked(true);
        page->stackLayout->setProperty("currentIndex", 0);
        QDir dir(files->saveDirD);
        for (const QString& name : dir.entryList(QDir::Files))
            dir.remove(name);
        rebuild();
    }

    QQuickWindow window;
    QQuickItem* pageItem = nullptr;
    PageDesigner* page = nullptr;
    FolderDesigner* folder = nullptr;
    PageDesignerToolBar* toolBar = nullptr;
    Designer* designer = nullptr;
    DesignerDropArea* area = nullptr;
};
