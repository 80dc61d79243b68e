// The legacyplc root edits the program it opens, as the older PLC tab does:
// its (Read)/(Edit) switch shows the palette and the edit list, every
// palette button adds its command to the shown task of the older data
// object, the attribute panel shows the row under the cursor, Save Now says
// where it wrote, and a copy of the END row is refused with a reason.
#include "CommandPLC.h"
#include "FastAnimations.h"
#include "ItemFind.h"
#include "KTry.h"
#include "O_OAttributeTable.h"
#include "O_OAttributeTableModel.h"
#include "O_OButtonCenterText.h"
#include "O_OButtonUnderText.h"
#include "O_OListButtonUnderText.h"
#include "O_OTaskTableModel.h"
#include "PageProgramPLCRig.h"
#include "PageProgramToolBar.h"
#include "TempDocuments.h"
#include "TestSupport.h"
#include "Tr.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QtQuickTemplates2/private/qquickbutton_p.h>
#include <QtQuickTemplates2/private/qquickitemdelegate_p.h>

namespace {

bool clickItem(QQuickItem* item)
{
    if (!item || !item->window() || !item->isVisible() || item->width() <= 0)
        return false;
    const QPoint centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    QTest::mouseClick(item->window(), Qt::LeftButton, Qt::NoModifier, centre);
    return true;
}

} // namespace

class tst_LegacyPlcEditing : public QObject
{
    Q_OBJECT
    TempDocuments home;
    PageProgramPLCRig rig;
    O_ODataAdmin* admin = nullptr;
    QStringList messages;

    PageProgramToolBar* bar() const { return rig.page->pageProgramToolBar; }
    CommandPLC* palette() const { return rig.page->commandPLC; }
    QQuickItem* toggle() const
    {
        return qobject_cast<QQuickItem*>(TestSupport::findNamed(rig.window->contentItem(), QStringLiteral("readEditToggle")));
    }
    bool said(const QString& text) const
    {
        for (const QString& line : messages)
            if (line.contains(text))
                return true;
        return false;
    }
    // A fresh program of numbering 67, open in the programming area, read.
    void openNew(const QString& name)
    {
        QCOMPARE(PageProgramPLC::addProgramFile(name, 67), QString());
        QVERIFY(bar()->openListedProgram(name));
        KTRY_COMPARE(rig.page->plcStackLayout->property("currentIndex").toInt(), 1);
        KTRY_VERIFY(toggle() && toggle()->isVisible() && toggle()->width() > 0);
        if (bar()->isEditing())
            QVERIFY(clickItem(toggle()));
        KTRY_VERIFY(!bar()->isEditing());
    }
    void edit()
    {
        QVERIFY(clickItem(toggle()));
        KTRY_VERIFY(bar()->isEditing());
    }
    void showTask(int task)
    {
        rig.switcher->switchTask(task);
        KTRY_COMPARE(admin->taskIndex, task);
    }

private slots:
    void initTestCase();
    void init();
    void readEditSwitch();
    void readEditSwitchNeedsAnOpenProgram();
    void everyPaletteButtonAddsItsRow_data();
    void everyPaletteButtonAddsItsRow();
    void attributePanelShowsTheCurrentRow();
    void saveNowSaysWhereItWrote();
    void endRowCopyIsRefusedWithAReason();
};

void tst_LegacyPlcEditing::initTestCase()
{
    // Transitions at twenty times their pace: the cases wait for where they end.
    TestSupport::speedUpAnimations();
    QVERIFY2(home.isValid(), qPrintable(home.errorString()));
    PageProgramPLCRig::startUp();
    QString error;
    QVERIFY2(rig.start(&error), qPrintable(error));
    admin = O_ODataAdmin::dataAdmin;
    QVERIFY(admin);
    admin->autosaveInterval = 600000;
    connect(app, &Application::popUpMsgBottom, this, [this](const QString& line) { messages << line; });
    connect(app, &Application::addMsgBottom, this, [this](const QString& line) { messages << line; });
    KTRY_COMPARE(palette()->buttonCount(), palette()->get_names().size());
}

void tst_LegacyPlcEditing::init()
{
    messages.clear();
}

// Read, the controller's operations and no palette; edited, the palette and
// the edit operations, as on the older PLC tab.
void tst_LegacyPlcEditing::readEditSwitch()
{
    openNew(QStringLiteral("switch"));
    QQuickItem* paletteRoot = palette()->get_root();
    QQuickItem* devices = bar()->listViewOfDevice->root;
    QQuickItem* edits = bar()->listViewOfEdit->root;
    QVERIFY(devices && edits);
    KTRY_VERIFY(devices->isVisible());
    QVERIFY(!edits->isVisible());
    QVERIFY(!paletteRoot->isVisible());
    QCOMPARE(toggle()->property("textName").toString(), QStringLiteral("(Read)"));

    edit();
    KTRY_VERIFY(paletteRoot->isVisible());
    QVERIFY(edits->isVisible());
    QVERIFY(!devices->isVisible());
    QCOMPARE(toggle()->property("textName").toString(), QStringLiteral("(Edit)"));

    // Back to the folder and the file lists; the switch is not there.
    bar()->fileButton->root->setChecked(true);
    KTRY_VERIFY(!toggle()->isVisible());
    QVERIFY(!edits->isVisible() && !devices->isVisible());
    bar()->fileButton->root->setChecked(false);
    KTRY_VERIFY(edits->isVisible());

    QVERIFY(clickItem(toggle()));
    KTRY_VERIFY(!bar()->isEditing());
    QVERIFY(!paletteRoot->isVisible());
    QVERIFY(devices->isVisible());
}

void tst_LegacyPlcEditing::readEditSwitchNeedsAnOpenProgram()
{
    openNew(QStringLiteral("closing"));
    edit();
    // The open program goes to the Trash: nothing is left to edit.
    QtMyFile::instance()->set_selectFileName(QStringLiteral("closing"));
    bar()->fileOperation(PageProgramToolBar::Delete);
    KTRY_VERIFY(!bar()->isEditing());
    QVERIFY(!palette()->get_root()->isVisible());
    QCOMPARE(toggle()->property("checked").toBool(), false);
    // Asked again without a program, the switch stays on (Read) and says why.
    QMetaObject::invokeMethod(toggle(), "toggle");
    QCOMPARE(toggle()->property("checked").toBool(), false);
    QVERIFY2(said(QStringLiteral("you need to open a file before editing.")), qPrintable(messages.join('\n')));
}

void tst_LegacyPlcEditing::everyPaletteButtonAddsItsRow_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("task");
    const QHash<int, quint32> allowed = O_ODataAdmin::allowedKindsByPage(67);
    const QStringList names = CommandPLC().get_names();
    for (int index = 0; index < names.size(); ++index) {
        const int kind = index + 1;
        // The first task that takes the kind; -1 where none does.
        int task = -1;
        for (int candidate = 0; candidate < 66 && task < 0; ++candidate) {
            if ((allowed.value(candidate) >> kind) & 1u)
                task = candidate;
        }
        QTest::newRow(qPrintable(names.at(index))) << index << task;
    }
}

// Each button of the palette adds its kind to the task shown, pressed as a
// user presses it; a kind no older task takes stays grey.
void tst_LegacyPlcEditing::everyPaletteButtonAddsItsRow()
{
    QFETCH(int, index);
    QFETCH(int, task);
    // One program for every row: each adds to its own task.
    if (QtMyFile::instance()->currentFileName != QStringLiteral("palette")) {
        openNew(QStringLiteral("palette"));
        edit();
    }
    QVERIFY(bar()->isEditing());
    showTask(task < 0 ? 0 : task);
    QQuickButton* button = palette()->button(index) ? palette()->button(index)->root : nullptr;
    QVERIFY(button);
    KTRY_VERIFY(button->isVisible() && button->width() > 0);
    if (task < 0) {
        KTRY_VERIFY(!button->isEnabled());
        return;
    }
    KTRY_VERIFY2(button->isEnabled(), qPrintable(button->text()));
    O_OTaskTableModel* table = admin->taskTables.value(task);
    const int before = table->rowCount();
    QVERIFY(clickItem(button));
    KTRY_COMPARE(table->rowCount(), before + 1);
    // The END row stays last, under the new line.
    QCOMPARE(table->data(table->index(table->rowCount() - 1, Explain)).toString(),
             O_OCommandTableModel::attributeTypeEnumToString(O_OCommandTableModel::End));
    QVERIFY(admin->autosaveTimer.isActive());
}

void tst_LegacyPlcEditing::attributePanelShowsTheCurrentRow()
{
    openNew(QStringLiteral("panel"));
    edit();
    showTask(0);
    O_OTaskTableModel* table = admin->taskTables.value(0);
    table->addCommandStr(Tr::instance()->delay);
    QCOMPARE(table->rowCount(), 2);
    O_OAttributeTableModel* panel = rig.page->attributePanel();
    QVERIFY(panel);
    QCOMPARE(rig.page->attributeTable->get_model(), panel);
    QVERIFY(table->itemSelectionModel);
    table->itemSelectionModel->setCurrentIndex(table->index(0, Explain),
                                               QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    KTRY_VERIFY(panel->rowCount() > 1);
    QCOMPARE(panel->getAttributeType(), int(O_OCommandTableModel::Delay));
}

void tst_LegacyPlcEditing::saveNowSaysWhereItWrote()
{
    openNew(QStringLiteral("savenow"));
    edit();
    showTask(0);
    admin->taskTables.value(0)->addCommandStr(Tr::instance()->delay);
    O_OButtonUnderText* save = bar()->listViewOfEdit->buttons.value(PageProgramToolBar::SaveNow);
    QVERIFY(save && save->root);
    KTRY_VERIFY(save->root->isVisible() && save->root->width() > 0);
    QVERIFY(clickItem(save->root));
    const QString path = QtMyFile::instance()->absoluteFileName;
    KTRY_VERIFY2(said(path), qPrintable(messages.join('\n')));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll().contains(Tr::instance()->delay.toUtf8()));
    QVERIFY(!admin->autosaveTimer.isActive());
}

// Copying the END row would put a line on the clipboard that no paste can
// use: the copy is refused, said, and the clipboard keeps what it held.
void tst_LegacyPlcEditing::endRowCopyIsRefusedWithAReason()
{
    openNew(QStringLiteral("endrow"));
    edit();
    showTask(0);
    O_OTaskTableModel* table = admin->taskTables.value(0);
    QCOMPARE(table->rowCount(), 1);
    QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
    table->itemSelectionModel->setCurrentIndex(table->index(0, Explain),
                                               QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    O_OButtonUnderText* copy = bar()->listViewOfEdit->buttons.value(PageProgramToolBar::Copy);
    QVERIFY(copy && copy->root);
    KTRY_VERIFY(copy->root->isVisible() && copy->root->width() > 0);
    QVERIFY(clickItem(copy->root));
    KTRY_VERIFY2(said(QStringLiteral("The END row is not copied")), qPrintable(messages.join('\n')));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));
    // A row above it and the END row: the row is copied, the END left out.
    table->addCommandStr(Tr::instance()->delay);
    table->itemSelectionModel->select(QItemSelection(table->index(0, 0), table->index(1, Annotation)),
                                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    messages.clear();
    QVERIFY(clickItem(copy->root));
    KTRY_COMPARE(QGuiApplication::clipboard()->text().count(QLatin1Char('\n')), 1);
    QVERIFY(!said(QStringLiteral("The END row is not copied")));
}

QTEST_MAIN(tst_LegacyPlcEditing)
#include "tst_legacyplcediting.moc"
