// The page text operations of the page designer's canvas, as tables of page
// texts and their results. The texts are built as the designer writes them.
#include "DesignerDropArea.h"
#include "Ui.h"

#include <QQuickItem>
#include <QTest>

namespace {

QString block(const QString& id, const QString& geometry, const QString& script = QString(),
              const QString& type = QStringLiteral("Button"), const QString& children = QString())
{
    // The form of arg() with several strings replaces all places in one pass, so a percent sign
    // inside a script or child block is not taken for a place to fill.
    return QStringLiteral("/*{%1*/%2{id:%1;objectName:'%1';%3/*(%1*/%4/*%1)*/%5}/*%1}*/")
            .arg(id, type, geometry, script, children);
}

// The default size is 100 by 50 and z is fixed at 0, so geometry(10, 20) gives
// x:10;y:20;z:0;width:100;height:50;
QString geometry(int x, int y, int w = 100, int h = 50)
{
    return QStringLiteral("x:%1;y:%2;z:0;width:%3;height:%4;").arg(x).arg(y).arg(w).arg(h);
}

QString fill(const QString& id)
{
    return QStringLiteral("/*L(%1*/").arg(id) + Ui::LayoutLaa + QStringLiteral("/*%1)L*/").arg(id);
}

// The body goes inside the root item. The root has an id but no markers around it, which is why
// takeUis() has no block to give for it.
QString page(const QString& body)
{
    return Ui::Import + QStringLiteral("import QtQuick.Controls 2.15\n") + Ui::UiBoundary
            + QStringLiteral("Item{id:root;") + body + QStringLiteral("}");
}

QString newPage()
{
    return Ui::Import + Ui::UiBoundary + QStringLiteral("Item{id:root;}");
}

} // namespace

// The functions under test are static and work on strings, so no canvas is opened; only the two
// geometry writers need items, which the tests create themselves. Most of the editing functions
// change the string they are given, so the tests pass a copy and compare the whole result: a
// change in some other element's text then fails as well. Expected texts are built with the same
// helpers as the inputs.
class tst_DesignerPageText : public QObject
{
    Q_OBJECT

private slots:
    void finders_data();
    void finders();
    void deleteAndReplace_data();
    void deleteAndReplace();
    void geometryWriters_data();
    void geometryWriters();
    void layoutChildGeometry();
    void scriptRegions_data();
    void scriptRegions();
    void idList_data();
    void idList();
    void nextId_data();
    void nextId();
    void renameDuplicates_data();
    void renameDuplicates();
    void freeIdAgainstList_data();
    void freeIdAgainstList();
    void takeUis();
    void moveBlock_data();
    void moveBlock();
};

// The kind column chooses the function to call. A found segment is returned with its markers, and
// anything missing or incomplete gives an empty string. Markers in the wrong order count as
// missing, so that no range with its end before its start is cut out.
void tst_DesignerPageText::finders_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("expected");

    const QString b0 = block("button0", geometry(10, 20));
    // Placed before button1 in the row that uses both: a search for the bare text "button1" would
    // stop here and return 300, 40 in place of 5, 6.
    const QString b10 = block("button10", geometry(300, 40));
    const QString b1 = block("button1", geometry(5, 6));
    const QString child = block("text0", fill("text0"), QString(), "Text");
    // The layout has a geometry and the child inside it has only a fill, so a search for the
    // child's geometry must return neither the layout's nor that of the element after it.
    const QString layout = block("rowLayout0", geometry(1, 2), QString(), "RowLayout", child);
    QTest::newRow("block") << page(b0 + b10) << "block" << "button0" << b0;
    QTest::newRow("block, end marker first") << QStringLiteral("/*button0}*/ /*{button0*/") << "block" << "button0"
                                             << QString();
    QTest::newRow("block, begin marker only") << QStringLiteral("/*{button0*/Button{") << "block" << "button0"
                                              << QString();
    QTest::newRow("layout fill") << page(layout) << "layout" << "text0" << fill("text0");
    QTest::newRow("layout fill, missing") << page(b0) << "layout" << "button0" << QString();
    QTest::newRow("geometry") << page(b0) << "geometry" << "button0" << geometry(10, 20);
    // button1 inside button10 must not anchor its search in button10.
    QTest::newRow("geometry, id inside a longer id") << page(b10 + b1) << "geometry" << "button1" << geometry(5, 6);
    // A layout child has no geometry: the search must not reach the next element.
    QTest::newRow("geometry, layout child") << page(layout + b0) << "geometry" << "text0" << QString();
    QTest::newRow("geometry, unknown id") << page(b0) << "geometry" << "label0" << QString();
}

// Every kind other than block and layout goes to getIdGeometry(), so a new kind needs a branch of
// its own.
void tst_DesignerPageText::finders()
{
    QFETCH(QString, text);
    QFETCH(QString, kind);
    QFETCH(QString, id);
    QFETCH(QString, expected);
    if (kind == "block") {
        QCOMPARE(DesignerDropArea::getId(id, text), expected);
    } else if (kind == "layout") {
        QCOMPARE(DesignerDropArea::getIdLayout(id, text), expected);
    } else {
        QCOMPARE(DesignerDropArea::getIdGeometry(id, text), expected);
    }
}

// The after column is used by the replace operations only and stays empty for the deletes. An id
// that is not found, or whose markers are out of order, leaves the text as it was.
void tst_DesignerPageText::deleteAndReplace_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("expected");

    const QString b0 = block("button0", geometry(10, 20));
    // The same geometry as button0 on purpose: an operation that looked for the segment's text and
    // not for its owner would change both elements or the wrong one.
    const QString b1 = block("button1", geometry(10, 20));
    const QString child = block("text0", fill("text0"), QString(), "Text");
    const QString layout = block("rowLayout0", geometry(1, 2), QString(), "RowLayout", child);
    QTest::newRow("deleteId") << page(b0 + b1) << "deleteId" << "button0" << QString() << page(b1);
    QTest::newRow("deleteId, misordered markers keep the text")
            << QStringLiteral("/*button0}*/x/*{button0*/") << "deleteId" << "button0" << QString()
            << QStringLiteral("/*button0}*/x/*{button0*/");
    // The whole block is replaced, markers included, so nothing of button1 is left around the X.
    QTest::newRow("replaceId") << page(b0 + b1) << "replaceId" << "button1" << "X" << page(b0 + "X");
    QTest::newRow("replaceId, unknown id") << page(b0) << "replaceId" << "button7" << "X" << page(b0);
    // Two elements with equal geometry: only the named one loses its segment.
    QTest::newRow("deleteIdGeometry, twin geometry")
            << page(b0 + b1) << "deleteIdGeometry" << "button1" << QString()
            << page(b0 + block("button1", QString()));
    QTest::newRow("replaceIdGeometry, twin geometry")
            << page(b0 + b1) << "replaceIdGeometry" << "button0" << geometry(1, 1)
            << page(block("button0", geometry(1, 1)) + b1);
    // The fill goes together with its markers, and the child is left with neither fill nor
    // geometry.
    QTest::newRow("deleteIdLayout") << page(layout) << "deleteIdLayout" << "text0" << QString()
                                    << page(block("rowLayout0", geometry(1, 2), QString(), "RowLayout",
                                                  block("text0", QString(), QString(), "Text")));
    // The fill gives way to a geometry, the same change a child shows after its layout is broken.
    QTest::newRow("replaceIdLayout") << page(layout) << "replaceIdLayout" << "text0" << geometry(7, 8)
                                     << page(block("rowLayout0", geometry(1, 2), QString(), "RowLayout",
                                                   block("text0", geometry(7, 8), QString(), "Text")));
}

// The last branch takes every name not matched before, so a new operation has to be added above
// it.
void tst_DesignerPageText::deleteAndReplace()
{
    QFETCH(QString, text);
    QFETCH(QString, operation);
    QFETCH(QString, id);
    QFETCH(QString, after);
    QFETCH(QString, expected);
    // The functions edit their argument in place; the copy keeps the fetched input unchanged.
    QString result = text;
    if (operation == "deleteId")
        DesignerDropArea::deleteId(id, result);
    else if (operation == "replaceId")
        DesignerDropArea::replaceId(id, after, result);
    else if (operation == "deleteIdGeometry")
        DesignerDropArea::deleteIdGeometry(id, result);
    else if (operation == "replaceIdGeometry")
        DesignerDropArea::replaceIdGeometry(id, after, result);
    else if (operation == "deleteIdLayout")
        DesignerDropArea::deleteIdLayout(id, result);
    else
        DesignerDropArea::replaceIdLayout(id, after, result);
    QCOMPARE(result, expected);
}

void tst_DesignerPageText::geometryWriters_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRectF>("rect");
    QTest::addColumn<double>("z");
    QTest::addColumn<QString>("expected");

    QTest::newRow("whole numbers") << "a" << QRectF(10, 20, 100, 50) << 3.0 << "x:10;y:20;z:3;width:100;height:50;";
    // Fractions are cut toward zero, not rounded: 12.9 becomes 12, 100.7 becomes 100, and -0.5
    // becomes 0 and not -1.
    QTest::newRow("fraction truncated") << "a" << QRectF(12.9, -0.5, 100.7, 50) << 0.0
                                        << "x:12;y:0;z:0;width:100;height:50;";
    // Values outside the 16-bit range wrap around: 40000 - 65536 = -25536 and -40000 + 65536 =
    // 25536.
    QTest::newRow("kept to 16 bits") << "a" << QRectF(40000, -40000, 1, 1) << 0.0
                                     << "x:-25536;y:25536;z:0;width:1;height:1;";
    // The name is the link to the element's block in the page text, so an item without one gives
    // no segment at all.
    QTest::newRow("no objectName") << "" << QRectF(1, 2, 3, 4) << 0.0 << "";
}

void tst_DesignerPageText::geometryWriters()
{
    QFETCH(QString, name);
    QFETCH(QRectF, rect);
    QFETCH(double, z);
    QFETCH(QString, expected);
    QQuickItem item;
    item.setObjectName(name);
    item.setPosition(rect.topLeft());
    item.setSize(rect.size());
    item.setZ(z);
    // setGeometry() reads the item and returns the segment as text; the item's own position and
    // size are set by the lines above.
    QCOMPARE(DesignerDropArea::setGeometry(&item), expected);
    QCOMPARE(DesignerDropArea::setGeometry(nullptr), QString());
}

// A child's position is relative to its layout, so its place on the page is the sum of both.
// Adding first matters for fractions: 10.6 + 0.6 = 11.2 is written as 11, while cutting each part
// first would give 10.
void tst_DesignerPageText::layoutChildGeometry()
{
    QQuickItem layout;
    layout.setPosition(QPointF(10.6, 20));
    // Declared after the layout, so it is destroyed first and leaves its parent in time. In the
    // opposite order the layout would try to delete an object that lives on the stack.
    QQuickItem child(&layout);
    child.setObjectName("text0");
    child.setPosition(QPointF(0.6, 5));
    child.setSize(QSizeF(60, 30));
    // The sums are formed before truncation: 10.6 + 0.6 gives 11.
    QCOMPARE(DesignerDropArea::setLayoutChildGeometry(&layout, &child), QStringLiteral("x:11;y:25;z:0;width:60;height:30;"));
    child.setObjectName(QString());
    // A child without a name or a missing layout gives an empty text, which callers can tell from
    // a real geometry.
    QCOMPARE(DesignerDropArea::setLayoutChildGeometry(&layout, &child), QString());
    QCOMPARE(DesignerDropArea::setLayoutChildGeometry(nullptr, &child), QString());
}

// setScript() returns whether it wrote, and a refused script must leave the text exactly as it
// was. The refusals come from a missing marker or from a script with comment sequences that would
// upset the markers.
void tst_DesignerPageText::scriptRegions_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("script");
    QTest::addColumn<bool>("written");
    QTest::addColumn<QString>("expected");

    // Starts with a script of its own, so that the rows also show the old one being replaced and
    // not added to.
    const QString b0 = block("button0", geometry(1, 2), "text:'a'");
    QTest::newRow("new script") << page(b0) << "onClicked:{}" << true << page(block("button0", geometry(1, 2), "onClicked:{}"));
    // The empty region must remain, since a later setScript() needs both markers to find its
    // place.
    QTest::newRow("empty script keeps both markers") << page(b0) << "" << true << page(block("button0", geometry(1, 2)));
    QTest::newRow("missing closing marker") << QStringLiteral("/*(button0*/x") << "y" << false << QStringLiteral("/*(button0*/x");
    // Comment sequences would cut into the markers around the script.
    QTest::newRow("comment opened") << page(b0) << "text:'a' /* note" << false << page(b0);
    QTest::newRow("comment closed") << page(b0) << "*/}/*{x*/" << false << page(b0);
    QTest::newRow("marker of another element") << page(b0) << "/*button0}*/" << false << page(b0);
    // A line comment ends with the script, before the closing marker.
    QTest::newRow("line comment") << page(b0) << "text:'a' // note" << true
                                  << page(block("button0", geometry(1, 2), "text:'a' // note\n"));
}

void tst_DesignerPageText::scriptRegions()
{
    QFETCH(QString, text);
    QFETCH(QString, script);
    QFETCH(bool, written);
    QFETCH(QString, expected);
    QString result = text;
    QCOMPARE(DesignerDropArea::setScript("button0", script, result), written);
    QCOMPARE(result, expected);
    // Trimmed on both sides because a script ending in a line comment comes back with the added
    // line break. A refused script is not read back, since the region still holds the old one.
    if (written)
        QCOMPARE(DesignerDropArea::getScript("button0", result).trimmed(), script.trimmed());
}

// Ids are listed in the order they stand in the text, so root comes first and a layout before its
// children.
void tst_DesignerPageText::idList_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("ids");

    QTest::newRow("new page") << newPage() << QStringList{"root"};
    QTest::newRow("nested") << page(block("rowLayout0", geometry(1, 2), QString(), "RowLayout",
                                          block("text0", fill("text0"), QString(), "Text")))
                            << QStringList{"root", "rowLayout0", "text0"};
    // Ids inside a script are listed too. They exist in the finished page, so they must count as
    // taken when a new id is chosen.
    QTest::newRow("script with id:") << page(block("button0", geometry(1, 2), "Rectangle{id:inner;}"))
                                     << QStringList{"root", "button0", "inner"};
    // The id has to end with a semicolon on the same line, so this text holds none.
    QTest::newRow("no match over a line break") << QStringLiteral("id:a\nb;") << QStringList();
}

void tst_DesignerPageText::idList()
{
    QFETCH(QString, text);
    QFETCH(QStringList, ids);
    QCOMPARE(DesignerDropArea::getIdList(text), ids);
}

// The rows fit one rule: the text before the first digit is kept, and the rest is read as a number
// and raised by one. Without a digit, 0 is appended. A rest that cannot be read counts as 0: in
// a1b the rest is "1b", which gives a1.
void tst_DesignerPageText::nextId_data()
{
    QTest::addColumn<QString>("candidate");
    QTest::addColumn<QString>("next");

    QTest::newRow("number") << "button9" << "button10";
    QTest::newRow("no digit") << "label" << "label0";
    QTest::newRow("empty") << "" << "0";
    QTest::newRow("rest not a number") << "a1b" << "a1";
    // This character is a decimal digit to Qt but is not read as a number, so the result is x1 and
    // not x0.
    QTest::newRow("other decimal digits") << QString("x") + QChar(0x0663) << "x1";
    // Twenty nines do not fit into 64 bits; the conversion fails and the count starts again at 1.
    QTest::newRow("64-bit overflow") << "b99999999999999999999" << "b1";
}

void tst_DesignerPageText::nextId()
{
    QFETCH(QString, candidate);
    QFETCH(QString, next);
    QCOMPARE(DesignerDropArea::nextId(candidate), next);
}

// The first element with an id keeps it and later ones are renamed, so references to the first
// stay valid.
void tst_DesignerPageText::renameDuplicates_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    const QString first = block("button0", geometry(1, 2), "text:'a'");
    QTest::newRow("second copy renamed") << page(first + block("button0", geometry(5, 6), "text:'a'"))
                                         << page(first + block("button1", geometry(5, 6), "text:'a'"));
    // button1 is in use, so the search goes on to button2. Stopping at the first candidate would
    // only create another duplicate.
    QTest::newRow("next id taken") << page(first + block("button1", geometry(3, 3)) + block("button0", geometry(5, 6)))
                                   << page(first + block("button1", geometry(3, 3)) + block("button2", geometry(5, 6)));
    // Only the copy's own markers, id and objectName change: its script and
    // a child whose id begins with the same text stay as they were.
    QTest::newRow("script and nested ids untouched")
            << page(first + block("button0", geometry(5, 6), "onClicked:button0.text='b'", "Button",
                                  block("button01", fill("button01"))))
            << page(first + block("button1", geometry(5, 6), "onClicked:button0.text='b'", "Button",
                                  block("button01", fill("button01"))));
    QTest::newRow("unique ids unchanged") << page(first) << page(first);
}

void tst_DesignerPageText::renameDuplicates()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QString result = text;
    // The function both returns the new text and changes its argument, so the two are checked
    // against the same expectation.
    QCOMPARE(DesignerDropArea::removeTheSameId(result), expected);
    QCOMPARE(result, expected);
}

void tst_DesignerPageText::freeIdAgainstList_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("list");
    QTest::addColumn<QString>("expected");

    // An id counts as taken when an entry of the list contains it: "xabc" contains "a", but not
    // "a0", which is therefore free.
    QTest::newRow("containment, not equality") << "a" << block("a", geometry(1, 2)) << QStringList{"xabc"}
                                               << block("a0", geometry(1, 2));
    QTest::newRow("free id unchanged") << "button0" << block("button0", geometry(1, 2)) << QStringList{"label0"}
                                       << block("button0", geometry(1, 2));
    // The list asks for a new id, but the candidate a0 already stands in the script, and the block
    // comes back unchanged.
    QTest::newRow("candidate already in text") << "a" << block("a", geometry(1, 2), "a0") << QStringList{"a"}
                                               << block("a", geometry(1, 2), "a0");
}

void tst_DesignerPageText::freeIdAgainstList()
{
    QFETCH(QString, id);
    QFETCH(QString, text);
    QFETCH(QStringList, list);
    QFETCH(QString, expected);
    QString result = text;
    QCOMPARE(DesignerDropArea::removeTheSameId(id, result, list), expected);
}

// The page is split into a map from id to block. Root is present even on a page without elements,
// with an empty value because no markers surround it.
void tst_DesignerPageText::takeUis()
{
    const QMap<QString, QString> empty = DesignerDropArea::takeUis(newPage());
    QCOMPARE(empty.keys(), QStringList{"root"});
    QCOMPARE(empty.value("root"), QString());

    const QString b0 = block("button0", geometry(1, 2));
    const QString t0 = block("text0", geometry(3, 4), QString(), "Text");
    const QMap<QString, QString> two = DesignerDropArea::takeUis(page(t0 + b0));
    // QMap sorts its keys, so the order differs from the page, where text0 comes before button0.
    QCOMPARE(two.keys(), (QStringList{"button0", "root", "text0"}));
    QCOMPARE(two.value("button0"), b0);
    QCOMPARE(two.value("text0"), t0);
}

// moveBlock() adds an offset to x and y and leaves z and size alone. It returns false, with the
// block unchanged, when the element has no geometry of its own.
void tst_DesignerPageText::moveBlock_data()
{
    QTest::addColumn<QString>("block");
    QTest::addColumn<double>("dx");
    QTest::addColumn<double>("dy");
    QTest::addColumn<bool>("done");
    QTest::addColumn<QString>("expected");

    // Pasting adds the mouse position to the relative one: 0 + 200 and 0 + 150.
    QTest::newRow("paste offset") << block("button0", geometry(0, 0)) << 200.0 << 150.0 << true
                                  << block("button0", geometry(200, 150));
    // Copying subtracts the selection's origin, here (40, 30): 100 - 40 = 60 and 80 - 30 = 50.
    QTest::newRow("copy origin") << block("button0", geometry(100, 80)) << -40.0 << -30.0 << true
                                 << block("button0", geometry(60, 50));
    // A drop leaves fractions: they must survive a copy and a paste.
    QTest::newRow("fraction kept") << block("button0", "x:37.5;y:20;z:0;width:100;height:50;") << 200.0 << 0.0
                                   << true << block("button0", "x:237.5;y:20;z:0;width:100;height:50;");
    // 32767 + 1 leaves the 16-bit range and wraps to -32768, as in the geometry writers.
    QTest::newRow("kept to 16 bits") << block("button0", geometry(32767, 0)) << 1.0 << 0.0 << true
                                     << block("button0", geometry(-32768, 0));
    // Only the unreadable value is replaced: x becomes 0 + 5 = 5, while y keeps its 7.
    QTest::newRow("unreadable reads as 0") << block("button0", "x:abc;y:7;z:0;width:1;height:1;") << 5.0 << 0.0
                                           << true << block("button0", "x:5;y:7;z:0;width:1;height:1;");
    QTest::newRow("layout child cannot move") << block("text0", fill("text0"), QString(), "Text") << 5.0 << 5.0
                                              << false << block("text0", fill("text0"), QString(), "Text");
    QTest::newRow("x: in the script is not geometry")
            << block("text0", fill("text0"), "Rectangle{x:1;y:2;}", "Text") << 5.0 << 5.0 << false
            << block("text0", fill("text0"), "Rectangle{x:1;y:2;}", "Text");
}

void tst_DesignerPageText::moveBlock()
{
    // The fetched variable hides the helper function block() inside this method, so the helper
    // cannot be called here.
    QFETCH(QString, block);
    QFETCH(double, dx);
    QFETCH(double, dy);
    QFETCH(bool, done);
    QFETCH(QString, expected);
    // The element's own id is the first in its block, ahead of those in its script or children, so
    // the table needs no id column.
    const QString id = DesignerDropArea::getIdList(block).value(0);
    QString result = block;
    QCOMPARE(DesignerDropArea::moveBlock(result, id, dx, dy), done);
    QCOMPARE(result, expected);
}

QTEST_MAIN(tst_DesignerPageText)
#include "tst_designerpagetext.moc"
