/*
 * Checks the lookups between type names and integer codes, and the QML text that Ui derives from a
 * code. The codes test goes through the lookup in both directions, one digest covers the complete
 * enum, and further rows give names and codes that have no entry. The import and body tests
 * compare generated text byte by byte, so order and line ends count as much as words. Their rows
 * give a type by its number, so they rest on the numbering that the earlier tests fix.
 */
#include <Ui.h>

#include <QCryptographicHash>
#include <QMetaEnum>
#include <QTest>

// The type codes are stored by pages and callers; these tests hold the
// catalogue and the text generated from it to the letter.
class tst_UiCatalogue : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs a slot ending in _data before the slot of the same name without it, then calls
    // that slot once for each row.
    void codes_data();
    void codes();
    void wholeCatalogueUnchanged();
    void namesOutsideCatalogue_data();
    void namesOutsideCatalogue();
    void import_data();
    void import();
    void body_data();
    void body();
};

void tst_UiCatalogue::codes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("code");
    const QList<QPair<const char*, int>> rows = {
        {"Unknow", 0},
        {"Abstract3DSeries", 1},
        {"ActionAction", 24},
        {"ApplicationWindowApplicationWindow", 56},
        {"BusyIndicatorBusyIndicator", 110},
        {"Button", 112},
        {"CalendarCalendar", 116},
        {"CameraCamera", 120},
        {"CheckBoxCheckBox", 144},
        {"color", 155},
        {"ColumnLayout", 165},
        {"ComboBox", 166},
        {"DesaturateDesaturate", 215},
        {"Dialog", 217},
        {"GaussianBlurGaussianBlur", 303},
        {"GroupBox", 327},
        {"Item", 374},
        {"ItemDelegate", 375},
        {"LabelLabel", 407},
        {"Layout", 410},
        {"ListView", 431},
        {"mediaplayer_qml_dynamic", 472},
        {"_mm_mfence", 473},
        {"Menu", 474},
        {"MenuItem", 478},
        {"NodeNode", 508},
        {"NodeNodeId", 509},
        {"Object3DObject3D", 514},
        {"Page", 526},
        {"ProgressBar", 617},
        {"RadioButton", 640},
        {"real", 650},
        {"Rectangle", 652},
        {"RowLayout", 690},
        {"ScrollBar", 707},
        {"ScrollViewScrollView", 709},
        {"Slider", 748},
        {"SpinBoxSpinBox", 758},
        {"SplitView", 762},
        {"StackLayout", 770},
        {"StackViewStackView", 771},
        {"StateStateStateChangeScript", 774},
        {"string", 791},
        {"SwitchSwitch", 799},
        {"TabBar", 806},
        {"TabButton", 807},
        {"TableViewTableView", 810},
        {"Text", 823},
        {"TextArea", 825},
        {"TextEdit", 827},
        {"TextFieldTextField", 828},
        {"ToolBarToolBar", 861},
        {"ToolButtonToolButton", 863},
        {"TumblerTumblerTumblerColumn", 885},
        {"var", 896},
        {"ZoomBlur", 977},
        {"O_OTable", 978},
        {"PageHeader", 979},
        {"O_OLine", 980},
        {"O_OLineTop", 981},
        {"O_OText", 982},
        {"O_OLineLeft", 983},
        {"O_OTextCenterAuto", 984},
        {"O_OLineRight", 985},
        {"O_OTextLeftAuto", 986},
        {"O_OLineBottom", 987},
        {"O_OMenu", 988},
        {"O_OTableItemText", 989},
        {"O_OTextField", 990},
        {"O_OTableItemBackground", 991},
        {"O_OTextInput", 992},
        {"O_OTableItem", 993},
        {"O_OButtonUnderText", 994},
        {"O_OTableBase", 995},
        {"O_OListButtonUnderText", 996},
        {"O_ODragBorder", 997},
        {"O_OCenterWindow", 998},
        {"O_OListViewSection", 999},
        {"O_OButtonImage", 1000},
        {"O_OTableBasic", 1001},
        {"O_OTableHeader", 1002},
        {"Last", 1003},
    };
    for (const auto& row : rows)
        QTest::newRow(row.first) << QString::fromLatin1(row.first) << row.second;
}

void tst_UiCatalogue::codes()
{
    QFETCH(QString, name);
    QFETCH(int, code);
    QCOMPARE(Ui::enumIntQtUi(name), code);
    QCOMPARE(Ui::enumStrQtUi(code), name);
}

// Any rename, insertion or reordering anywhere in the 1004 entries changes
// this digest of the names in code order.
void tst_UiCatalogue::wholeCatalogueUnchanged()
{
    const QMetaEnum catalogue = QMetaEnum::fromType<Ui::QtUi>();
    QCOMPARE(catalogue.keyCount(), 1004);
    QByteArray joined;
    for (int i = 0; i < catalogue.keyCount(); ++i) {
        // Index and value must agree, which rules out gaps, duplicate values and jumps: key 144
        // has to carry the value 144. It also makes index order the code order on which the digest
        // depends.
        QCOMPARE(catalogue.value(i), i);
        // Newlines go between names only, so entries A, B and C join as A, newline, B, newline, C.
        // The separator keeps a letter that moves from one name to the next from going unnoticed.
        if (i)
            joined += '\n';
        joined += catalogue.key(i);
    }
    // toHex() gives lower-case digits, so the expected text must be lower case as well. An
    // intended change to the enum needs a new digest here, and a new count above if entries are
    // added or removed.
    QCOMPARE(QCryptographicHash::hash(joined, QCryptographicHash::Sha1).toHex(),
             QByteArray("4f60694adccd28d01e53bef60aec8379d94e2610"));
}

// The two columns are unrelated: each row tries one unknown name and, independently, one code
// without an entry. The code 1004 is the first past Last, which is 1003, and -1 is what the name
// lookup itself returns for a miss.
void tst_UiCatalogue::namesOutsideCatalogue_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("code");
    QTest::newRow("name differing only in case") << "button" << 2000;
    QTest::newRow("empty name") << "" << -1;
    QTest::newRow("scope-qualified name") << "UiQtUi::Button" << 1004;
    // Only the doubled form CheckBoxCheckBox is a key, with code 144; the lookup must not accept
    // the shorter name for it.
    QTest::newRow("single form of a run-together name") << "CheckBox" << 5000;
    QTest::newRow("unknown name") << "O_OUnknown" << -5;
}

void tst_UiCatalogue::namesOutsideCatalogue()
{
    QFETCH(QString, name);
    QFETCH(int, code);
    // -1 keeps a miss apart from 0, which is the valid code of Unknow.
    QCOMPARE(Ui::enumIntQtUi(name), -1);
    QVERIFY(Ui::enumStrQtUi(code).isEmpty());
}

void tst_UiCatalogue::import_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("child");
    QTest::addColumn<QByteArray>("expected");
    const QByteArray controls = "import QtQuick.Controls 2.15\n";
    const QByteArray layouts = "import QtQuick.Layouts 1.15\n";
    const QByteArray quick = "import QtQuick 2.15\n";
    for (int code : {112, 166, 217, 327, 375, 474, 478, 526, 617, 640, 707, 748, 806, 807, 825})
        QTest::addRow("controls %s", qPrintable(Ui::enumStrQtUi(code))) << code << QByteArray() << controls;
    for (int code : {165, 410, 690, 770})
        QTest::addRow("layouts %s", qPrintable(Ui::enumStrQtUi(code))) << code << QByteArray() << layouts;
    for (int code : {374, 431, 652, 823, 827})
        QTest::addRow("quick %s", qPrintable(Ui::enumStrQtUi(code))) << code << QByteArray() << quick;
    // The order is part of the expectation: the Controls line comes before the QtQuick line.
    QTest::newRow("SplitView takes both") << 762 << QByteArray() << controls + quick;
    QTest::newRow("other Qt name is its own module") << 144 << QByteArray()
                                                      << QByteArray("import CheckBoxCheckBox 1.0\n");
    QTest::newRow("own type is its own module") << 998 << QByteArray()
                                                 << QByteArray("import O_OCenterWindow 1.0\n");
    QTest::newRow("ListView with delegate module")
            << 431 << QByteArray("O_OPLCSwitchListItem")
            << quick + "import O_OPLCSwitchListItem 1.0\n";
    // The import of a child follows the type's own and is added even for Button, whose body text
    // leaves the child out.
    QTest::newRow("child imported for any type") << 112 << QByteArray("Foo")
                                                  << controls + "import Foo 1.0\n";
    // Unknow and Last are named entries of the enum, yet they give the same empty text as a code
    // beyond it.
    QTest::newRow("Unknow has none") << 0 << QByteArray() << QByteArray();
    QTest::newRow("Last has none") << 1003 << QByteArray() << QByteArray();
    QTest::newRow("no name has none") << 5000 << QByteArray() << QByteArray();
}

void tst_UiCatalogue::import()
{
    QFETCH(int, code);
    QFETCH(QByteArray, child);
    QFETCH(QByteArray, expected);
    QCOMPARE(Ui::getImport(code, child), expected);
    // An empty child must equal leaving the argument out, so those rows also cover the default.
    if (child.isEmpty())
        QCOMPARE(Ui::getImport(code), expected);
}

void tst_UiCatalogue::body_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("child");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("Button, no child") << 112 << QByteArray() << QByteArray("Button{\n}");
    QTest::newRow("Button ignores child") << 112 << QByteArray("Item{}") << QByteArray("Button{\n}");
    // For ListView and the O_OTable types in these rows the child is a type name, which is wrapped
    // as a delegate whose modelItem is bound to model.
    QTest::newRow("ListView with delegate")
            << 431 << QByteArray("O_OPLCSwitchListItem")
            << QByteArray("ListView{\ndelegate:O_OPLCSwitchListItem{\nmodelItem: model\n}\n}");
    QTest::newRow("ListView, no delegate") << 431 << QByteArray() << QByteArray("ListView{\n}");
    QTest::newRow("O_OTable with delegate")
            << 978 << QByteArray("Cell") << QByteArray("O_OTable{\ndelegate:Cell{\nmodelItem: model\n}\n}");
    QTest::newRow("O_OTableBasic with delegate")
            << 1001 << QByteArray("Cell") << QByteArray("O_OTableBasic{\ndelegate:Cell{\nmodelItem: model\n}\n}");
    QTest::newRow("O_OTableHeader with delegate")
            << 1002 << QByteArray("Cell") << QByteArray("O_OTableHeader{\ndelegate:Cell{\nmodelItem: model\n}\n}");
    // Here the child is finished QML rather than a type name, and it goes between the braces
    // unchanged, followed by one newline.
    QTest::newRow("SplitView with panes")
            << 762 << QByteArray("Item{}\nItem{}") << QByteArray("SplitView{\nItem{}\nItem{}\n}");
    QTest::newRow("SplitView, empty") << 762 << QByteArray() << QByteArray("SplitView{\n}");
    QTest::newRow("Text ignores child") << 823 << QByteArray("Foo") << QByteArray("Text{text:'Text'\n}");
    QTest::newRow("Text, no child") << 823 << QByteArray() << QByteArray("Text{text:'Text'\n}");
    QTest::newRow("run-together name") << 144 << QByteArray() << QByteArray("CheckBoxCheckBox{\n}");
}

void tst_UiCatalogue::body()
{
    QFETCH(int, code);
    QFETCH(QByteArray, child);
    QFETCH(QByteArray, expected);
    QCOMPARE(Ui::getBody(code, child), expected);
}

// An application object without a GUI is enough, as these calls only return numbers and text. The
// moc output is included below because the Q_OBJECT class is defined in this .cpp.
QTEST_GUILESS_MAIN(tst_UiCatalogue)
#include "tst_uicatalogue.moc"
