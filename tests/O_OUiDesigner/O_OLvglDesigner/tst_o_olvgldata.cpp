// The LVGL design model and its JSON forms: the pool and frames that survive
// it, holder counts, ids, the design text as written and as read.
#include "KTry.h"
#include "LvglDesignRig.h"
#include "O_OLvgl.h"
#include "O_OLvglData.h"
#include "O_OLvglDataRoot.h"
#include "O_OLvglDragBorder.h"
#include "O_OLvglEngine.h"

#include <QSignalSpy>
#include <QTest>
#include <QJsonDocument>
#include <QPointer>
#include <QVersionNumber>

// Exercises the design tree from below: nodes taken from and returned to a shared pool, their
// items and frames, and the JSON written and read. A typical case builds a root, puts widgets on
// its first page with addWidget and compares the resulting tree, pool state or exact bytes.
// Functions ending in _data fill the rows that Qt Test feeds to the function of the same name,
// once per row. The pool is static and outlives each case, so the cases ask whether a given node
// is pooled, or compare against a size taken beforehand, and do not assume an empty pool.
class tst_O_OLvglData : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void newDesign();
    void pooledNodeKeepsItsFrameAndStartsUnheld();
    void holderCounts();
    void releaseRecursiveReturnsSubtree();
    void checkId_data();
    void checkId();
    void createOnlyAppliesPresentProperties();
    void createOnlyWithoutKindTellsTheFrame();
    void propertyWithoutItemIsIgnored();
    void classNames();
    void writesDesigns_data();
    void writesDesigns();
    void readsPages_data();
    void readsPages();
    void loadsDesigns_data();
    void loadsDesigns();
    void unreadableDesignLeavesDesign_data();
    void unreadableDesignLeavesDesign();
    void writtenDesignReadsBackUnchanged();
    void pageText();

private:
    // Each pair is a widget kind and its geometry. Ids are numbered over the whole list and not
    // per kind, so the second entry is Button2 whatever its kind.
    O_OLvglDataRoot* design(const QList<QPair<int, QRectF>>& widgets);
};

void tst_O_OLvglData::initTestCase()
{
    // Makes the first call to the singleton here, so that it exists before a case builds a widget.
    O_OLvgl::instance();
}

O_OLvglDataRoot* tst_O_OLvglData::design(const QList<QPair<int, QRectF>>& widgets)
{
    // The test object is the parent, so the root outlives the case that asked for it and is
    // deleted with the test object; callers must not delete it.
    auto* root = new O_OLvglDataRoot(this);
    // Raised before use, so the first widget becomes Button1.
    int n = 0;
    for (const auto& widget : widgets)
        addWidget(root->pages.first(), widget.first, QStringLiteral("Button%1").arg(++n), widget.second);
    return root;
}

void tst_O_OLvglData::newDesign()
{
    O_OLvglDataRoot root;
    QCOMPARE(root.pages.size(), 1);
    O_OLvglData* page = root.pages.first();
    // QCOMPARE wants the same type on both sides, hence the cast of the enum value to int.
    QCOMPARE(page->type, int(O_OLvgl::Page));
    QVERIFY(page->item);
    // A page has an item to hold widgets but no drag frame of its own.
    QVERIFY(!page->dragBorder);
    // The page exists, yet "ui" is empty, because a page with nothing to write is left out.
    // QJsonObject keeps its keys sorted, which puts size before ui and version.
    QCOMPARE(root.toJson(), QByteArray(R"({"size":[800,480],"ui":[],"version":"1.0.0"})"));
}

void tst_O_OLvglData::pooledNodeKeepsItsFrameAndStartsUnheld()
{
    O_OLvglDataRoot root;
    O_OLvglData* node = addWidget(root.pages.first(), O_OLvgl::ImageButton, QStringLiteral("Button1"), QRectF(0, 0, 10, 10));
    O_OLvglDragBorder* frame = node->dragBorder;
    QVERIFY(frame);
    // Two holds are left open on purpose: release must bring the count back to 0 itself, or the
    // next user of the node would inherit them.
    node->increase();
    node->increase();
    // Taken off the page first, so that the page does not go on listing a node that is in the
    // pool.
    root.pages.first()->removeChild(node);
    O_OLvglData::release(node);
    QVERIFY(O_OLvglData::isPooled(node));
    QCOMPARE(node->holders, 0);
    QCOMPARE(node->type, -1);
    QVERIFY(!node->item);
    // The frame pointer is still good after the release: only the item goes, the frame stays with
    // the node and is hidden.
    QVERIFY(!frame->isVisible());

    // The pool hands out from the front: drain it until our node comes back.
    O_OLvglData* again = nullptr;
    // Nodes that come out earlier are set aside and go back only after the loop, so the loop meets
    // each of them once. It ends because the node was just shown to be pooled.
    QList<O_OLvglData*> others;
    while ((again = O_OLvglData::getLvglData()) != node)
        others << again;
    for (O_OLvglData* other : qAsConst(others))
        O_OLvglData::release(other);
    // Release reset the type to -1, so the kind has to be set again before create can build an
    // item.
    again->type = O_OLvgl::ImageButton;
    again->create(root.pages.first());
    // The same frame serves the second life of the node, bound to the new item and shown again.
    QCOMPARE(again->dragBorder, frame);
    QCOMPARE(frame->uiData, again);
    QCOMPARE(frame->attached, again->item);
    QVERIFY(frame->isVisible());
}

void tst_O_OLvglData::holderCounts()
{
    O_OLvglDataRoot root;
    O_OLvglData* node = addWidget(root.pages.first(), O_OLvgl::Button, QString(), QRectF(0, 0, 10, 10));
    // The count goes 0, 1, 0, and the node stays alive at 0. Only a decrease that finds the count
    // already at 0 sends it to the pool, so a node that was never held is let go by a single
    // decrease.
    node->increase();
    node->decrease();
    QCOMPARE(node->holders, 0);
    QVERIFY(!O_OLvglData::isPooled(node));
    QVERIFY(node->item);
    node->decrease();
    QVERIFY(O_OLvglData::isPooled(node));
    QVERIFY(!node->item);
}

void tst_O_OLvglData::releaseRecursiveReturnsSubtree()
{
    O_OLvglDataRoot root;
    O_OLvglData* page = root.pages.first();
    O_OLvglData* a = addWidget(page, O_OLvgl::Button, QString(), QRectF(0, 0, 10, 10));
    O_OLvglData* b = addWidget(page, O_OLvgl::ImageButton, QString(), QRectF(0, 0, 10, 10));
    // A QPointer turns null when the item is destroyed, which makes the deletion visible without
    // touching freed memory.
    QPointer<QQuickItem> item = a->item;
    // clear() drops the lists only.
    O_OLvglData scratch;
    scratch.type = O_OLvgl::Page;
    // The scratch node lists the same children as the page. Clearing it must not release them, or
    // the page would be left with pooled nodes.
    scratch.children = page->children;
    scratch.clear();
    QVERIFY(scratch.children.isEmpty());
    QVERIFY(!O_OLvglData::isPooled(a));
    O_OLvglData::releaseRecursive(page);
    // The page is in the pool by now, so the root must stop listing it before it goes out of
    // scope.
    root.pages.clear();
    for (O_OLvglData* node : {page, a, b})
        QVERIFY(O_OLvglData::isPooled(node));
    // Retried and not demanded at once, since the item need not be gone by the time
    // releaseRecursive returns.
    KTRY_VERIFY(!item);
}

void tst_O_OLvglData::checkId_data()
{
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<QStringList>("imageButtons");
    QTest::addColumn<QStringList>("expectedButtons");
    QTest::addColumn<QStringList>("expectedImageButtons");
    // With 1 and 3 taken, the first empty id gets the lowest free number, 2, and the next one gets
    // 4.
    QTest::newRow("gap filled, then next")
        << QStringList{"Button1", "Button3", "", ""} << QStringList{}
        << QStringList{"Button1", "Button3", "Button2", "Button4"} << QStringList{};
    // Both kinds use the prefix Button, but numbers are counted per kind, so Button1 may appear
    // once in each.
    QTest::newRow("image buttons count on their own")
        << QStringList{"Button1", "Button2"} << QStringList{""}
        << QStringList{"Button1", "Button2"} << QStringList{"Button1"};
    // Only empty ids are filled; duplicates that were already there are not renamed.
    QTest::newRow("equal ids stay") << QStringList{"Button1", "Button1"} << QStringList{}
                                    << QStringList{"Button1", "Button1"} << QStringList{};
    // Ids in use are gathered before one is given out: the empty first widget becomes Button2,
    // because Button1 stands behind it in the list.
    QTest::newRow("later ids are seen") << QStringList{"", "Button1"} << QStringList{}
                                        << QStringList{"Button2", "Button1"} << QStringList{};
}

void tst_O_OLvglData::checkId()
{
    QFETCH(QStringList, buttons);
    QFETCH(QStringList, imageButtons);
    QFETCH(QStringList, expectedButtons);
    QFETCH(QStringList, expectedImageButtons);
    O_OLvglDataRoot root;
    O_OLvglData* page = root.pages.first();
    for (const QString& id : buttons)
        addWidget(page, O_OLvgl::Button, id, QRectF(0, 0, 10, 10));
    for (const QString& id : imageButtons)
        addWidget(page, O_OLvgl::ImageButton, id, QRectF(0, 0, 10, 10));
    // A page the root does not list. Passing it must do no harm and must not disturb the numbering
    // of the real page that follows.
    O_OLvglData stranger;
    stranger.type = O_OLvgl::Page;
    root.checkId(&stranger);
    root.checkId(page);
    QStringList gotButtons, gotImageButtons;
    for (O_OLvglData* node : page->children.value(O_OLvgl::Button))
        gotButtons << node->id;
    for (O_OLvglData* node : page->children.value(O_OLvgl::ImageButton))
        gotImageButtons << node->id;
    QCOMPARE(gotButtons, expectedButtons);
    QCOMPARE(gotImageButtons, expectedImageButtons);
}

void tst_O_OLvglData::createOnlyAppliesPresentProperties()
{
    O_OLvglDataRoot root;
    O_OLvglData* node = O_OLvglData::getLvglData();
    node->type = O_OLvgl::ImageButton;
    // Width and height are left out, so the item keeps its own starting size of 100 by 100 while x
    // and y are applied.
    node->properties = {{O_OLvglData::X, 10}, {O_OLvglData::Y, 20}};
    node->createOnly(root.pages.first());
    QCOMPARE(QRectF(node->item->position(), node->item->size()), QRectF(10, 20, 100, 100));
    QCOMPARE(node->item->parentItem(), root.pages.first()->item);
    // createOnly also enters the node in the parent's list for its kind, so no separate add is
    // needed.
    QCOMPARE(root.pages.first()->children.value(O_OLvgl::ImageButton), QList<O_OLvglData*>{node});
    QCOMPARE(node->dragBorder->position(), QPointF(10, 20));
}

void tst_O_OLvglData::createOnlyWithoutKindTellsTheFrame()
{
    O_OLvglDataRoot root;
    O_OLvglData* node = addWidget(root.pages.first(), O_OLvgl::Button, QString(), QRectF(0, 0, 10, 10));
    O_OLvglDragBorder* frame = node->dragBorder;
    QSignalSpy changed(node, &O_OUiData::itemChanged);
    // With the type at -1 there is nothing to build: createOnly destroys the old item, builds no
    // new one and still reports the change once, which is how the frame learns of it.
    node->type = -1;
    node->createOnly(nullptr);
    QCOMPARE(changed.count(), 1);
    QVERIFY(!node->item);
    QVERIFY(!node->isCreated);
    // The frame lets go of the destroyed item and hides.
    QVERIFY(!frame->attached);
    QVERIFY(!frame->isVisible());
}

void tst_O_OLvglData::propertyWithoutItemIsIgnored()
{
    O_OLvglData node;
    node.type = O_OLvgl::Button;
    node.setLvglProperty(O_OLvglData::X, 5);
    // Without an item the value is dropped and not stored for later, unlike properties filled in
    // before createOnly.
    QVERIFY(node.properties.isEmpty());
}

void tst_O_OLvglData::classNames()
{
    O_OLvglData node;
    node.id = QStringLiteral("Button2");
    // Both button kinds share the prefix btn in front of the id. A page has a class name but no
    // class id, and a number that is no kind gives two empty strings.
    const QList<QPair<int, QPair<QString, QString>>> rows{
        {O_OLvgl::ImageButton, {"ImageButton", "btnButton2"}},
        {O_OLvgl::Button, {"Button", "btnButton2"}},
        {O_OLvgl::Page, {"Page", ""}},
        {42, {"", ""}},
    };
    for (const auto& row : rows) {
        node.type = row.first;
        QCOMPARE(node.getClassName(), row.second.first);
        QCOMPARE(node.getClassId(), row.second.second);
    }
}

using Widgets = QList<QPair<int, QRectF>>;
// Needed for the type to travel through addColumn and QFETCH. The alias hides the comma of QPair,
// which the macro would take for a second argument.
Q_DECLARE_METATYPE(Widgets)

void tst_O_OLvglData::writesDesigns_data()
{
    QTest::addColumn<Widgets>("widgets");
    QTest::addColumn<QByteArray>("json");
    QTest::newRow("two image buttons")
        << Widgets{{O_OLvgl::ImageButton, QRectF(10, 20, 100, 100)}, {O_OLvgl::ImageButton, QRectF(200, 20, 100, 100)}}
        << QByteArray(R"({"size":[800,480],"ui":[{"ImageButton":[{"h":100,"id":"Button1","w":100,"x":10,"y":20,"z":0},)"
                      R"({"h":100,"id":"Button2","w":100,"x":200,"y":20,"z":0}]}],"version":"1.0.0"})");
    // Fractions are cut towards zero, so -5.7 becomes -5 and 3.9 becomes 3, and 70000 wraps to
    // 70000 - 65536 = 4464. The Button group comes first although that widget was added second, as
    // its id Button2 shows.
    QTest::newRow("buttons before image buttons, sizes truncated to 16 bits")
        << Widgets{{O_OLvgl::ImageButton, QRectF(-5.7, 3.9, 70000, 10)}, {O_OLvgl::Button, QRectF(1, 2, 3, 4)}}
        << QByteArray(R"({"size":[800,480],"ui":[{"Button":[{"h":4,"id":"Button2","w":3,"x":1,"y":2,"z":0}],)"
                      R"("ImageButton":[{"h":10,"id":"Button1","w":4464,"x":-5,"y":3,"z":0}]}],"version":"1.0.0"})");
    QTest::newRow("a switch only: the page is left out")
        << Widgets{{O_OLvgl::Switch, QRectF(0, 0, 10, 10)}}
        << QByteArray(R"({"size":[800,480],"ui":[],"version":"1.0.0"})");
}

void tst_O_OLvglData::writesDesigns()
{
    QFETCH(Widgets, widgets);
    QFETCH(QByteArray, json);
    // The comparison is byte for byte, so key order and spacing count as part of the format.
    QCOMPARE(design(widgets)->toJson(), json);
}

void tst_O_OLvglData::readsPages_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("tree");
    QTest::addColumn<QByteArray>("written");
    // In the tree text the id follows # and the braces hold the properties that were read. 12.5 is
    // no whole number and "7" is text, so both become 0.
    QTest::newRow("wrong types read as 0, unknown keys ignored")
        << QByteArray(R"([{"Button":[{"id":"B","x":12.5,"y":"7","w":80,"h":40,"color":255,"extra":1}]}])")
        << "Root#(Page[Page#(Button[Button#B{x=0,y=0,w=80,h=40,color=255}])])" << QByteArray(R"([{"Button":[]}])");
    // An outer object is read as a page, an outer array as a root. The switch is read but has no
    // written form.
    QTest::newRow("a switch page") << QByteArray(R"({"Switch":[{}]})") << "Page#(Switch[Switch#])"
                                   << QByteArray("{}");
    // A known key with a wrong value still leaves an empty list behind, and the 7 inside an array
    // still makes a node, only without properties.
    QTest::newRow("not an array gives an empty list; text and others ignored")
        << QByteArray(R"({"Button":3,"Text":[{}],"ImageButton":[7]})") << "Page#(Button[];ImageButton[ImageButton#])"
        << QByteArray(R"({"Button":[],"ImageButton":[]})");
    QTest::newRow("not JSON") << QByteArray("[{") << "null" << QByteArray();
}

void tst_O_OLvglData::readsPages()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, tree);
    QFETCH(QByteArray, written);
    O_OLvglData* node = O_OLvglData::fromJson(text);
    QCOMPARE(describe(node), tree);
    // Text that is not JSON gives no node, so there is nothing to write or to release.
    if (!node)
        return;
    // Read nodes have no items: widgets write as nothing.
    const QByteArray out = node->type == O_OLvgl::Root ? QJsonDocument(node->toJsonRoot()).toJson(QJsonDocument::Compact)
                                                       : node->toJson();
    QCOMPARE(out, written);
    // The tree was handed to the caller, who returns it to the pool.
    O_OLvglData::releaseRecursive(node);
}

void tst_O_OLvglData::loadsDesigns_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("pages");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("version");
    QTest::newRow("empty array gives one new page") << QByteArray("[]") << QStringList{"Page#"} << QSize(800, 480)
                                                    << "1.0.0";
    // The 1 is not an object and gives no page of its own, so the result equals that of an empty
    // array.
    QTest::newRow("non-object element") << QByteArray("[1]") << QStringList{"Page#"} << QSize(800, 480) << "1.0.0";
    // The empty object in "ui" does count as a page, in contrast to an element that is no object.
    QTest::newRow("written form")
        << QByteArray(R"({"size":[320,240],"ui":[{"Button":[{"id":"A"}]},{}],"version":"2.1.0"})")
        << QStringList{"Page#(Button[Button#A])", "Page#"} << QSize(320, 240) << "2.1.0";
    QTest::newRow("written form, bad size and version keep defaults")
        << QByteArray(R"({"size":[0,"x"],"ui":[],"version":7})") << QStringList{"Page#"} << QSize(800, 480)
        << "1.0.0";
}

void tst_O_OLvglData::loadsDesigns()
{
    QFETCH(QByteArray, text);
    QFETCH(QStringList, pages);
    QFETCH(QSize, size);
    QFETCH(QString, version);
    O_OLvglDataRoot root;
    // Moved off the default, so that a width of 800 afterwards must have been set by the load.
    root.width = 1;
    QVERIFY(root.fromJson(text));
    QStringList got;
    for (O_OLvglData* page : qAsConst(root.pages))
        got << describe(page);
    QCOMPARE(got, pages);
    QCOMPARE(QSize(root.width, root.height), size);
    QCOMPARE(root.version.toString(), version);
}

void tst_O_OLvglData::unreadableDesignLeavesDesign_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("cut off") << QByteArray(R"({"size":[800,480],"ui":[)");
    // Valid JSON, and O_OLvglData::fromJson would read such an object as a page, but a whole
    // design has to be an array or carry its pages under "ui".
    QTest::newRow("object without pages") << QByteArray(R"({"Button":[]})");
    QTest::newRow("empty") << QByteArray();
}

void tst_O_OLvglData::unreadableDesignLeavesDesign()
{
    QFETCH(QByteArray, text);
    // The design holds a widget, so a load that emptied it before failing would show up in the
    // text.
    O_OLvglDataRoot* root = design({{O_OLvgl::Button, QRectF(1, 2, 3, 4)}});
    const QByteArray before = root->toJson();
    O_OLvglData* page = root->pages.first();
    bool cleared = false;
    QString error;
    // The callback stands for what a caller does once the old design is being given up; it must
    // stay uncalled when the text is refused.
    QVERIFY(!root->fromJson(text, &error, [&] { cleared = true; }));
    QVERIFY(!error.isEmpty());
    QVERIFY(!cleared);
    // Compares the pointer: the very same page must remain, not an equal one built anew.
    QCOMPARE(root->pages, QList<O_OLvglData*>{page});
    QCOMPARE(root->toJson(), before);
}

void tst_O_OLvglData::writtenDesignReadsBackUnchanged()
{
    O_OLvglEngine engine;
    O_OLvglData* page = engine.currentPage;
    addWidget(page, O_OLvgl::Button, QStringLiteral("Button1"), QRectF(5, 6, 120, 60));
    addWidget(page, O_OLvgl::ImageButton, QStringLiteral("Button7"), QRectF(300, 40, 150, 148));
    // No id and a position partly off the page: neither may change on the way through the text.
    addWidget(page, O_OLvgl::ImageButton, QString(), QRectF(-20, 470, 100, 100));
    // Size and version differ from the defaults, so a reader that ignored them would be noticed.
    engine.root->width = 1024;
    engine.root->height = 600;
    engine.root->version = QVersionNumber(1, 2, 3);
    const QByteArray written = engine.root->toJson();
    QVERIFY(engine.load(written));
    // Loading replaces the page, so the old pointer serves only as an address to compare with.
    QVERIFY(engine.currentPage != page);
    QCOMPARE(engine.root->toJson(), written);
    QVERIFY(engine.currentPage->item);
}

void tst_O_OLvglData::pageText()
{
    O_OLvglData node;
    node.type = O_OLvgl::ImageButton;
    QQuickItem item;
    item.setSize(QSizeF(100, 100));
    // The item lives on the stack and is only lent to the node; it is taken back below, before
    // either goes out of scope.
    node.item = &item;
    // Writing borrows one node as a scratch page. An empty pool therefore ends at 1, while a pool
    // of 5 gives one, gets it back and stays at 5.
    const int pooled = O_OLvglData::poolSize();
    const QByteArray text = O_OLvglData::toJsonPage({&node});
    node.item = nullptr;
    QCOMPARE(text, QByteArray(R"({"ImageButton":[{"h":100,"id":"","w":100,"x":0,"y":0,"z":0}]})"));
    // The scratch page went back to the pool; the listed node stays as it was.
    QCOMPARE(O_OLvglData::poolSize(), qMax(pooled, 1));
    QCOMPARE(node.type, int(O_OLvgl::ImageButton));
    O_OLvglData* read = O_OLvglData::fromJson(text);
    QCOMPARE(describe(read), QStringLiteral("Page#(ImageButton[ImageButton#{x=0,y=0,z=0,w=100,h=100}])"));
}

QTEST_MAIN(tst_O_OLvglData)
#include "tst_o_olvgldata.moc"
