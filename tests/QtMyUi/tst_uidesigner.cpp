/*
 * Checks the text side of a UI builder: element source with a fresh id is generated, spliced into
 * a page string under a named parent, and the finished page is turned into live items. The page
 * string is the state passed from call to call; ids already in it decide the next free id, and
 * comment markers in it show where an element ends. Most checks compare strings exactly, while two
 * tests load the text through the QML engine. The remaining ones cover constants, the default size
 * and the overlap test for items.
 */
#include <Ui.h>

#include <QQuickItem>
#include <QTest>

namespace {

// Equals Ui::Import, then Ui::UiBoundary, then an empty root item. It ends in the root's closing
// brace, so rows can open the page with chopped(1) and put the brace back after their own text.
const QString newPage = QStringLiteral("import QtQuick 2.15\n/*Ui*/Item{id:root;}");
const QString controlsImport = QStringLiteral("import QtQuick.Controls 2.15\n");

// Builds by hand the text expected for an element at 0,0,0 sized 100 by 50. The id stands in an
// opening marker, an empty inner pair and a closing marker right behind the brace. The
// two-argument arg() fills both places in one pass, so a percent sequence inside type would not be
// replaced again.
QString element(const QString& type, const QString& id)
{
    return QStringLiteral("/*{%2*/%1{id:%2;objectName:'%2';x:0;y:0;z:0;width:100;height:50;/*(%2*//*%2)*/}/*%2}*/")
            .arg(type, id);
}

} // namespace

// Qt Test pairs slots by name: each _data slot fills a table, and the slot without the suffix then
// runs once per row.
class tst_UiDesigner : public QObject
{
    Q_OBJECT
private slots:
    void constants();
    void createBody_data();
    void createBody();
    void createBodyIsCreatable();
    void addInPlace_data();
    void addInPlace();
    void addWithImport_data();
    void addWithImport();
    void roundTripThroughCreation();
    void combineId_data();
    void combineId();
    void defaultSize();
    void isRectOverlap_data();
    void isRectOverlap();
};

// newPage and the expected strings below spell out the import line, the boundary and the root id
// as literals, so changing one of these constants also means changing those rows.
void tst_UiDesigner::constants()
{
    QCOMPARE(Ui::Import, QStringLiteral("import QtQuick 2.15\n"));
    QCOMPARE(Ui::UiBoundary, QStringLiteral("/*Ui*/"));
    QCOMPARE(Ui::root, QStringLiteral("root"));
    QCOMPARE(Ui::LayoutLaa, QStringLiteral("LayoutT.fillWidth:true;LayoutT.fillHeight:true;"));
    QCOMPARE(Ui::uiVersion, QStringLiteral("ui version"));
    QCOMPARE(Ui::uiVersionNumber, QStringLiteral("1.0"));
}

void tst_UiDesigner::createBody_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("uiDatas");
    // Order is x, y, z, width, height, the order in which createBody takes them.
    QTest::addColumn<QList<double>>("geometry");
    QTest::addColumn<QString>("expectedId");
    QTest::addColumn<QString>("expected");
    const QList<double> plain{10, 20, 0, 100, 50};
    // This row compares the whole body. Rows with an id but an empty expected text check just the
    // id and the outer markers.
    QTest::newRow("first button")
            << "Button" << newPage << plain << "button0"
            << "/*{button0*/Button{id:button0;objectName:'button0';x:10;y:20;z:0;width:100;height:50;"
               "/*(button0*//*button0)*/}/*button0}*/";
    // The free id is found by plain substring search. button0 is taken, button1 is found inside
    // button10 and skipped although no element has it, so button2 is the result. Numbers can
    // therefore have gaps.
    QTest::newRow("button1 hides inside button10")
            << "Button" << newPage + element("Button", "button0") + element("Button", "button10")
            << plain << "button2" << QString();
    QTest::newRow("button0 taken") << "Button" << element("Button", "button0") << plain << "button1" << QString();
    QTest::newRow("id search is case-sensitive") << "Button" << "Button0" << plain << "button0" << QString();
    // A trailing capital T is removed before both uses of the name: the type becomes Item and the
    // id item0.
    QTest::newRow("capital T dropped")
            << "ItemT" << newPage << plain << "item0"
            << "/*{item0*/Item{id:item0;objectName:'item0';x:10;y:20;z:0;width:100;height:50;"
               "/*(item0*//*item0)*/}/*item0}*/";
    QTest::newRow("lower-case t kept") << "Text" << newPage << plain << "text0" << QString();
    // Numbers are written with six significant digits: 1000000 needs seven and turns into 1e+06,
    // and one third is cut to 0.333333. Geometry read back from the text can thus differ slightly
    // from what was passed in.
    QTest::newRow("six significant digits")
            << "Rectangle" << newPage << QList<double>{12.5, -3, 1, 1000000, 1.0 / 3} << "rectangle0"
            << "/*{rectangle0*/Rectangle{id:rectangle0;objectName:'rectangle0';x:12.5;y:-3;z:1;"
               "width:1e+06;height:0.333333;/*(rectangle0*//*rectangle0)*/}/*rectangle0}*/";
    QTest::newRow("half") << "Rectangle" << newPage << QList<double>{0, 0, 0, 100, 0.5} << "rectangle0"
                          << "/*{rectangle0*/Rectangle{id:rectangle0;objectName:'rectangle0';x:0;y:0;z:0;"
                             "width:100;height:0.5;/*(rectangle0*//*rectangle0)*/}/*rectangle0}*/";
    // Dropping the T leaves no type name, so both the id and the body come back empty.
    QTest::newRow("name that is only T gives nothing") << "T" << newPage << plain << QString() << QString();
}

void tst_UiDesigner::createBody()
{
    QFETCH(QString, type);
    QFETCH(QString, uiDatas);
    QFETCH(QList<double>, geometry);
    QFETCH(QString, expectedId);
    QFETCH(QString, expected);
    QString id;
    const QString body = Ui::createBody(type, uiDatas, geometry[0], geometry[1], geometry[2], geometry[3],
                                        geometry[4], &id);
    QCOMPARE(id, expectedId);
    // An empty expected text means "not compared" when an id is expected, but means "must be
    // empty" when no id is expected.
    if (!expected.isEmpty() || expectedId.isEmpty())
        QCOMPARE(body, expected);
    if (!expectedId.isEmpty()) {
        QVERIFY(body.startsWith("/*{" + id + "*/"));
        QVERIFY(body.endsWith("}/*" + id + "}*/"));
        QVERIFY(body.contains("objectName:'" + id + "'"));
    }
    // The id pointer is optional. The same body must come back a second time, which shows that the
    // id depends on the text alone: if the first call had reserved button0, this one would yield
    // button1.
    QCOMPARE(Ui::createBody(type, uiDatas, geometry[0], geometry[1], geometry[2], geometry[3], geometry[4]),
             body);
}

// The element text is real QML once the markers (comments) are in place.
void tst_UiDesigner::createBodyIsCreatable()
{
    const QString body = Ui::createBody("Rectangle", newPage, 1, 2, 3, 40, 30);
    QString page = newPage;
    // This overload edits page itself, so the returned reference can be ignored.
    Ui::addToUiDatas(body, page, Ui::root);
    QQuickItem parent;
    // createItemFill receives the address of this pointer, so the delete at the end acts on
    // whatever it points to by then. That happens while parent, a local, is still alive.
    QQmlComponent* own = new QQmlComponent(Ui::instance()->engine);
    QQuickItem* root = Ui::createItemFill(&own, &parent, page);
    QVERIFY(root);
    // findChild matches objectName and cannot see QML ids, which is why the generated text carries
    // the id in both places.
    auto* rectangle = root->findChild<QQuickItem*>("rectangle0");
    QVERIFY(rectangle);
    QCOMPARE(rectangle->position(), QPointF(1, 2));
    QCOMPARE(rectangle->z(), 3.0);
    QCOMPARE(rectangle->size(), QSizeF(40, 30));
    delete own;
}

void tst_UiDesigner::addInPlace_data()
{
    QTest::addColumn<QString>("uiDatas");
    QTest::addColumn<QStringList>("adds");  // pairs: element, parent
    QTest::addColumn<QString>("expected");
    const QString a = element("Item", "item0");
    const QString b = element("Button", "button0");
    const QString c = element("Button", "button1");
    QTest::newRow("to root of a new page") << newPage << QStringList{a, "root"}
                                           << "import QtQuick 2.15\n/*Ui*/Item{id:root;" + a + "}";
    // Each child goes directly before its parent's closing brace, behind the inner marker pair.
    // button1 is added after button0 and so lands behind it.
    QTest::newRow("two children keep their order")
            << newPage << QStringList{a, "root", b, "item0", c, "item0"}
            << "import QtQuick 2.15\n/*Ui*/Item{id:root;/*{item0*/Item{id:item0;objectName:'item0';x:0;y:0;z:0;"
               "width:100;height:50;/*(item0*//*item0)*/"
                    + b + c + "}/*item0}*/}";
    QTest::newRow("parent not in text") << newPage << QStringList{a, "item7"} << newPage;
    // The second add names "item" while the page holds item0. The parent must match as a whole id,
    // so that add changes nothing and just the first element remains.
    QTest::newRow("prefix of an existing id is no parent")
            << newPage + "" << QStringList{a, "root", b, "item"} << "import QtQuick 2.15\n/*Ui*/Item{id:root;" + a + "}";
    QTest::newRow("empty element") << newPage << QStringList{QString(), "root"} << newPage;
    QTest::newRow("empty parent") << newPage << QStringList{a, QString()} << newPage;
    QTest::newRow("empty text") << QString() << QStringList{a, "root"} << QString();
    // The root has no closing marker, so its own brace is the place to insert. Without one the
    // text stays as it was.
    QTest::newRow("root without closing brace") << "Item{id:root;" << QStringList{a, "root"} << "Item{id:root;";
}

void tst_UiDesigner::addInPlace()
{
    QFETCH(QString, uiDatas);
    QFETCH(QStringList, adds);
    QFETCH(QString, expected);
    // Steps through the flat list two entries at a time; the bound keeps an unpaired last entry
    // from being read past the end.
    for (int i = 0; i + 1 < adds.size(); i += 2) {
        QString& result = Ui::addToUiDatas(adds[i], uiDatas, adds[i + 1]);
        // Compares addresses, not contents: the caller's own string must be returned, also in the
        // rows where nothing is added.
        QCOMPARE(&result, &uiDatas);
    }
    QCOMPARE(uiDatas, expected);
}

void tst_UiDesigner::addWithImport_data()
{
    QTest::addColumn<QString>("import");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("uiDatas");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QString>("expected");
    const QString b = element("Button", "button0");
    const QString r = element("Rectangle", "rectangle0");
    // Resulting order: Ui::Import, which was missing, then the page's existing import, then the
    // new one, then the boundary.
    QTest::newRow("import added after the old lines, Import put first")
            << controlsImport << b << "import Foo 1.0\n/*Ui*/Item{id:root;}" << "root"
            << "import QtQuick 2.15\nimport Foo 1.0\n" + controlsImport + "/*Ui*/Item{id:root;" + b + "}";
    QTest::newRow("import not repeated")
            << controlsImport << b << "import QtQuick 2.15\n" + controlsImport + "/*Ui*/Item{id:root;}" << "root"
            << "import QtQuick 2.15\n" + controlsImport + "/*Ui*/Item{id:root;" + b + "}";
    // The expected text cuts the rectangle just before its closing brace, puts the button there
    // and adds the brace and end marker again.
    QTest::newRow("into another element")
            << Ui::Import << b << newPage.chopped(1) + r + "}" << "rectangle0"
            << "import QtQuick 2.15\n/*Ui*/Item{id:root;" + r.left(r.lastIndexOf("}/*")) + b
                    + "}/*rectangle0}*/}";
    // From here on the expected result is a null string. Unlike the in-place overload, which
    // leaves the page unchanged, this one returns null on refusal, so assigning the result
    // straight back to the page would lose it.
    QTest::newRow("parent not in text") << controlsImport << b << newPage << "rectangle0" << QString();
    QTest::newRow("no boundary") << controlsImport << b << "Item{id:root;}" << "root" << QString();
    QTest::newRow("empty import") << QString() << b << newPage << "root" << QString();
    QTest::newRow("empty body") << controlsImport << QString() << newPage << "root" << QString();
    QTest::newRow("empty parent") << controlsImport << b << newPage << QString() << QString();
}

void tst_UiDesigner::addWithImport()
{
    QFETCH(QString, import);
    QFETCH(QString, body);
    QFETCH(QString, uiDatas);
    QFETCH(QString, parent);
    QFETCH(QString, expected);
    const QString result = Ui::addToUiDatas(import, body, uiDatas, parent);
    QCOMPARE(result, expected);
    // QString treats null and empty as equal in a comparison, so the null result needs a check of
    // its own.
    QCOMPARE(result.isNull(), expected.isNull());
}

// A page built from elements and imports creates, with every element found
// by its object name under its parent.
void tst_UiDesigner::roundTripThroughCreation()
{
    QString page = newPage;
    QString rectangleId;
    QString buttonId;
    // createBody must see the page as it is before the insertion, and it fills rectangleId, which
    // the next statements use as the parent.
    page = Ui::addToUiDatas(Ui::Import, Ui::createBody("Rectangle", page, 5, 5, 0, 80, 60, &rectangleId), page,
                            Ui::root);
    page = Ui::addToUiDatas(QString::fromUtf8(Ui::getImport(Ui::Button)),
                            Ui::createBody("Button", page, 1, 1, 0, 30, 20, &buttonId), page, rectangleId);
    QString secondButton;
    // The page now contains button0, so this call has to produce button1. Had the previous result
    // not been assigned back, both buttons would get the same id.
    page = Ui::addToUiDatas(QString::fromUtf8(Ui::getImport(Ui::Button)),
                            Ui::createBody("Button", page, 2, 2, 0, 30, 20, &secondButton), page, rectangleId);
    QCOMPARE(rectangleId, QStringLiteral("rectangle0"));
    QCOMPARE(buttonId, QStringLiteral("button0"));
    QCOMPARE(secondButton, QStringLiteral("button1"));
    QCOMPARE(page.count(controlsImport), 1);
    QCOMPARE(page.count(Ui::UiBoundary), 1);

    QQuickItem parent;
    QQmlComponent* own = new QQmlComponent(Ui::instance()->engine);
    QQuickItem* root = Ui::createItemFill(&own, &parent, page);
    QVERIFY2(root, qPrintable(page));
    auto* rectangle = root->findChild<QQuickItem*>(rectangleId);
    QVERIFY(rectangle);
    // findChild walks the QObject tree, so the visual parent is checked separately.
    QCOMPARE(rectangle->parentItem(), root);
    const QList<QQuickItem*> children = rectangle->childItems();
    QCOMPARE(children.size(), 2);
    QCOMPARE(children[0]->objectName(), buttonId);
    QCOMPARE(children[1]->objectName(), secondButton);
    delete own;
}

void tst_UiDesigner::combineId_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    QTest::newRow("capital first") << "Button" << "id:button;";
    QTest::newRow("already lower") << "button" << "id:button;";
    QTest::newRow("only first letter lowered") << "ItemDelegate" << "id:itemDelegate;";
    // An empty name gives an empty string, not "id:;", which would be invalid QML.
    QTest::newRow("empty") << "" << "";
}

void tst_UiDesigner::combineId()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QCOMPARE(Ui::combineId(name), expected);
}

void tst_UiDesigner::defaultSize()
{
    // Different codes all give 100 by 50, the same size element() writes.
    for (int code : {0, int(Ui::Button), int(Ui::O_OTableHeader), 5000})
        QCOMPARE(Ui::getSize(code), QSizeF(100, 50));
}

// Touching counts as overlap: spans 0 to 10 and 10 to 20 share the edge at 10 and give true, while
// a start at 11 gives false. QRectF::intersects is false for a shared edge, so it cannot replace
// this check.
void tst_UiDesigner::isRectOverlap_data()
{
    QTest::addColumn<QRectF>("a");
    QTest::addColumn<QRectF>("b");
    QTest::addColumn<bool>("overlap");
    QTest::newRow("same") << QRectF(0, 0, 10, 10) << QRectF(0, 0, 10, 10) << true;
    QTest::newRow("inside") << QRectF(0, 0, 10, 10) << QRectF(2, 2, 2, 2) << true;
    QTest::newRow("share right edge") << QRectF(0, 0, 10, 10) << QRectF(10, 0, 10, 10) << true;
    QTest::newRow("share bottom edge") << QRectF(0, 0, 10, 10) << QRectF(0, 10, 10, 10) << true;
    QTest::newRow("share a corner") << QRectF(10, 10, 5, 5) << QRectF(0, 0, 10, 10) << true;
    QTest::newRow("1 px right") << QRectF(0, 0, 10, 10) << QRectF(11, 0, 10, 10) << false;
    QTest::newRow("1 px below") << QRectF(0, 0, 10, 10) << QRectF(0, 11, 10, 10) << false;
    QTest::newRow("1 px left") << QRectF(11, 0, 10, 10) << QRectF(0, 0, 10, 10) << false;
    QTest::newRow("1 px above") << QRectF(0, 11, 10, 10) << QRectF(0, 0, 10, 10) << false;
}

void tst_UiDesigner::isRectOverlap()
{
    QFETCH(QRectF, a);
    QFETCH(QRectF, b);
    QFETCH(bool, overlap);
    // Neither item has a parent, so these positions are also their scene positions.
    QQuickItem first;
    QQuickItem second;
    first.setPosition(a.topLeft());
    first.setSize(a.size());
    second.setPosition(b.topLeft());
    second.setSize(b.size());
    QCOMPARE(Ui::isRectOverlap(&first, &second), overlap);
    // Swapping the arguments must not change the answer. A null second item gives false, even in
    // rows where the rectangles overlap.
    QCOMPARE(Ui::isRectOverlap(&second, &first), overlap);
    QCOMPARE(Ui::isRectOverlap(&first, nullptr), false);
}

// Creates the application object before the tests run, which the items and the QML engine rely on.
// The moc output is included below because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(tst_UiDesigner)
#include "tst_uidesigner.moc"
