// The Lua export of a design with a fixed clock into a temporary folder: the
// script against golden texts, the button pictures, and saving.
#include "KTry.h"
#include "LvglDesignRig.h"
#include "O_OLvgl.h"
#include "O_OLvglData.h"
#include "O_OLvglDataRoot.h"
#include "ReadOnlyFolder.h"

#include <QFileInfo>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QVersionNumber>

namespace {

// Month, day, minute and second are below ten, so the header also shows whether they are padded
// with a zero.
const QDateTime fixedClock(QDate(2026, 3, 4), QTime(17, 5, 9));

const QString header = QStringLiteral("--[[\n日期:2026-03-04 17:05:09\n大小:0MB\n版本:1.0.0\n]]\n");

// The size appears in both the log text and the init call. 800 by 480 is what a new design has
// before a test changes it.
const QString programHead = QStringLiteral(
    "\n_G.sys = require \"sys\"\n"
    "log.info(\"加载界面(800,480) \",lvgl.init(800,480))\n"
    "--uart.setup(2,115200)\n"
    "local ui = {}\n");

// The raw text opens with a line break right after the bracket. Since scripts are compared whole,
// every blank line and space in these blocks counts.
const QString startBlock = QStringLiteral(R"(
local btnStyle = lvgl.style_t()
lvgl.style_init(btnStyle);
lvgl.style_set_image_recolor_opa(btnStyle, lvgl.STATE_PRESSED, lvgl.OPA_30);
lvgl.style_set_image_recolor(btnStyle, lvgl.STATE_PRESSED, lvgl.color_make(0x00, 0x00, 0x00));
lvgl.style_set_text_color(btnStyle, lvgl.STATE_DEFAULT, lvgl.color_make(0x00, 0x00, 0x00));

local function createImgBtn(parent, x, y, imgPress ,imgRelease, func)
    local o = lvgl.imgbtn_create(parent, nil);
    lvgl.imgbtn_set_src(o, lvgl.BTN_STATE_RELEASED, imgPress);
    lvgl.imgbtn_set_src(o, lvgl.BTN_STATE_PRESSED, imgPress);
    lvgl.imgbtn_set_src(o, lvgl.BTN_STATE_CHECKED_RELEASED, imgRelease);
    lvgl.imgbtn_set_src(o, lvgl.BTN_STATE_CHECKED_PRESSED, imgRelease);
    lvgl.obj_add_style(o, lvgl.IMGBTN_PART_MAIN, btnStyle);
    lvgl.imgbtn_set_checkable(o, true);
    lvgl.obj_set_pos(o,x,y);
    lvgl.obj_set_event_cb(o, func)
    local label = lvgl.label_create(o, nil);
    lvgl.label_set_text(label, "Button我是按钮");
end

sys.taskInit(function ()
ui.page0 = lvgl.obj_create(nil, nil)
)");

const QString endBlock = QStringLiteral(R"(
    lvgl.scr_load(ui.page0)
    while true do
            sys.wait(1000)
    end
end)
)");

// Takes the coordinates as text, so each test spells out how a number must be written instead of
// repeating the export's own formatting. Inside the raw text the \n of the print line stays a
// backslash and an n, for Lua to read.
QString buttonBlock(const QString& x, const QString& y)
{
    return QStringLiteral(R"(
            createImgBtn(ui.page0,%1,%2,"/img/imgbtn11.png","/img/imgbtn22.png",function(obj, event)
                    if(event == lvgl.EVENT_CLICKED) then
                            print("Clicked\n")
                            uart.write(2,'hello world!')
                    end
                end)
        )")
        .arg(x, y);
}

// Joins the parts in the order the export writes them. Empty button text gives the complete script
// of a design without buttons.
QString script(const QString& buttons)
{
    return header + programHead + startBlock + buttons + endBlock + QStringLiteral("\nsys.run()\n");
}

// A folder that does not exist gives an empty list, so "no pictures" holds whether or not the
// export made the img folder. Sorting by name makes the list comparable.
QStringList picturesIn(const QString& folder)
{
    return QDir(folder + QStringLiteral("/img")).entryList(QDir::Files, QDir::Name);
}

} // namespace

using Widgets = QList<QPair<int, QRectF>>;
// The alias hides the comma between the pair's types, which the macro would otherwise read as two
// arguments. The declaration lets the type serve as a test data column.
Q_DECLARE_METATYPE(Widgets)

class tst_O_OLvglExport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void script_data();
    void script();
    void designSizeAndVersion();
    void laterPagesAreLeftOut();
    void savingTwice();
    void unwritableFolderIsReported();

private:
    O_OLvglDataRoot* design(const Widgets& widgets, const QString& folder);
};

void tst_O_OLvglExport::initTestCase()
{
    O_OLvgl::instance();
}

O_OLvglDataRoot* tst_O_OLvglExport::design(const Widgets& widgets, const QString& folder)
{
    // Owned by the test object, so the design outlives the test function that made it and no test
    // deletes it.
    auto* root = new O_OLvglDataRoot(this);
    root->folder = folder;
    // Replaces the time source, without which the date line would differ on every run.
    root->clock = [] { return fixedClock; };
    for (const auto& widget : widgets)
        addWidget(root->pages.first(), widget.first, QString(), widget.second);
    return root;
}

void tst_O_OLvglExport::script_data()
{
    QTest::addColumn<Widgets>("widgets");
    QTest::addColumn<QString>("buttons");
    QTest::addColumn<QStringList>("pictures");
    QTest::newRow("no buttons") << Widgets{{O_OLvgl::Switch, QRectF(1, 1, 50, 50)}} << QString() << QStringList{};
    QTest::newRow("one image button")
        << Widgets{{O_OLvgl::ImageButton, QRectF(10, 20, 100, 100)}} << buttonBlock("10", "20")
        << QStringList{"ButtonBlue_100x100.png"};
    // The image button is listed first but its block comes second. Its x of 1000.0625 is written
    // with six significant digits, as 1000.06, and both widgets need only one 120 by 60 file.
    QTest::newRow("two of one size share a picture; buttons before image buttons")
        << Widgets{{O_OLvgl::ImageButton, QRectF(1000.0625, 10.5, 120, 60)}, {O_OLvgl::Button, QRectF(0, 0, 120, 60)}}
        << buttonBlock("0", "0") + buttonBlock("1000.06", "10.5") << QStringList{"ButtonBlue_120x60.png"};
    // A width of 0.9 is cut to 0, so there is nothing to draw. The button still gets its block in
    // the script.
    QTest::newRow("no picture for an empty size")
        << Widgets{{O_OLvgl::Button, QRectF(5, 5, 0.9, 40)}} << buttonBlock("5", "5") << QStringList{};
}

void tst_O_OLvglExport::script()
{
    QFETCH(Widgets, widgets);
    QFETCH(QString, buttons);
    QFETCH(QStringList, pictures);
    QTemporaryDir folder;
    O_OLvglDataRoot* root = design(widgets, folder.path());
    // The leading colons reach the helper above, which this method's own name would hide. The call
    // also writes the pictures, so it has to come before the folder is read.
    QCOMPARE(root->toLua(), ::script(buttons));
    QCOMPARE(picturesIn(folder.path()), pictures);
    for (const QString& name : pictures) {
        const QImage picture(folder.path() + QStringLiteral("/img/") + name);
        // The name starts with 11 characters, "ButtonBlue_", and ends with the 4 of ".png", 15 in
        // all. "ButtonBlue_100x100.png" has 22, so the 7 from index 11 are "100x100", which splits
        // into width and height.
        const QStringList size = name.mid(11, name.size() - 15).split(QLatin1Char('x'));
        QCOMPARE(picture.size(), QSize(size.at(0).toInt(), size.at(1).toInt()));
    }
}

void tst_O_OLvglExport::designSizeAndVersion()
{
    QTemporaryDir folder;
    O_OLvglDataRoot* root = design({}, folder.path());
    // Changed after the design was made, to show that the export reads these values when it is
    // called.
    root->width = 1024;
    root->height = 600;
    root->version = QVersionNumber(2, 0, 1);
    const QString text = root->toLua();
    QVERIFY(text.startsWith(QStringLiteral("--[[\n日期:2026-03-04 17:05:09\n大小:0MB\n版本:2.0.1\n]]\n")));
    QVERIFY(text.contains(QStringLiteral("log.info(\"加载界面(1024,600) \",lvgl.init(1024,600))\n")));
}

void tst_O_OLvglExport::laterPagesAreLeftOut()
{
    QTemporaryDir folder;
    O_OLvglDataRoot* root = design({}, folder.path());
    root->createEmptyPage();
    addWidget(root->pages.at(1), O_OLvgl::ImageButton, QString(), QRectF(1, 2, 30, 40));
    // A widget on the second page adds neither a block to the script nor a picture to the folder.
    QCOMPARE(root->toLua(), ::script(QString()));
    QVERIFY(picturesIn(folder.path()).isEmpty());
}

void tst_O_OLvglExport::savingTwice()
{
    QTemporaryDir folder;
    // This subfolder does not exist yet, so the save has to create it.
    const QString target = folder.path() + QStringLiteral("/export");
    O_OLvglDataRoot* root = design({{O_OLvgl::ImageButton, QRectF(10, 20, 100, 100)}}, target);
    QSignalSpy saved(root, &O_OLvglDataRoot::saved);
    QSignalSpy messages(root, &O_OLvglDataRoot::message);
    root->save();
    // The design changes while the export runs: the export has its copy.
    root->pages.first()->childDatas().first()->item->setX(300);
    // The save finishes later, so the test waits for the signal. The script must then show x as
    // 10, the value at the time of the call, and not 300.
    KTRY_COMPARE(saved.count(), 1);
    const QString script = target + QStringLiteral("/main.lua");
    QCOMPARE(saved.first().first().toString(), script);
    QFile file(script);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(file.readAll()), ::script(buttonBlock("10", "20")));
    // The same file object is opened again after the second save, which needs it closed first.
    file.close();
    const QString picture = target + QStringLiteral("/img/ButtonBlue_100x100.png");
    QVERIFY(!QImage(picture).isNull());
    // A marker in place of the picture shows whether the next save rewrites it.
    QFile marker(picture);
    QVERIFY(marker.open(QIODevice::WriteOnly));
    marker.write("kept");
    marker.close();

    root->save();
    KTRY_COMPARE(saved.count(), 2);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The second save takes a new copy of the design and replaces the script, so the move to 300
    // shows now.
    QCOMPARE(QString::fromUtf8(file.readAll()), ::script(buttonBlock("300", "20")));
    QVERIFY(marker.open(QIODevice::ReadOnly));
    // A picture already there under the same name is kept as it is, whatever it contains, while
    // the script is written anew.
    QCOMPARE(marker.readAll(), QByteArray("kept"));
    QCOMPARE(messages.count(), 0);
}

void tst_O_OLvglExport::unwritableFolderIsReported()
{
    QTemporaryDir folder;
    // Declared after the folder and so destroyed before it, which means the lock is gone when
    // QTemporaryDir removes the folder.
    ReadOnlyFolder lock(folder.path());
    // Where the folder cannot be made read-only, the save would succeed and prove nothing, so the
    // test is skipped with the reason.
    if (!lock.isLocked())
        QSKIP(qPrintable(lock.reason()));
    O_OLvglDataRoot* root = design({{O_OLvgl::ImageButton, QRectF(10, 20, 100, 100)}}, folder.path());
    QSignalSpy saved(root, &O_OLvglDataRoot::saved);
    QSignalSpy messages(root, &O_OLvglDataRoot::message);
    root->save();
    // More than one step of the save may fail and report, so only a first message is required, and
    // that one must name the folder.
    KTRY_VERIFY(messages.count() >= 1);
    QVERIFY(messages.first().first().toString().contains(folder.path()));
    QCOMPARE(saved.count(), 0);
}

QTEST_MAIN(tst_O_OLvglExport)
#include "tst_o_olvglexport.moc"
