/*
 * Tests AddDialog, the controller that makes a stack of field pages follow the current index of a
 * type box. One case takes the controller out of the shipped document and compares captions, box
 * entries and pages. The other creates a bare controller and hands it controls from an inline
 * document, so the stack's index can be checked after each hand-over. The types are registered
 * before either document is made.
 */
#include <QTest>

#include <QQuickItem>
#include <QtQuick/private/qquicktext_p.h>
#include <QtQuickTemplates2/private/qquickcombobox_p.h>
#include <QtQuickTemplates2/private/qquickdialog_p.h>

#include "AddDialog.h"
#include "O_OTextField.h"
#include "QmlRegisterType.h"
#include "StartUp.h"
#include "Ui.h"

#include <QtQml/QQmlComponent>

// The older add dialog: its document as the factory makes it, and the
// coupling of the field pages to the type box in either order of hand-over.
class tst_AddDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void documentIsLabelled();
    void stackFollowsTheBoxInEitherOrder();
};

void tst_AddDialog::initTestCase()
{
    myQmlRegisterType();
    installTranslator(false);
}

void tst_AddDialog::documentIsLabelled()
{
    // The scoped pointer owns the dialog, and the controller found below is its child and goes
    // with it.
    QScopedPointer<QObject> made(Ui::instance()->create(QUrl(QStringLiteral("qrc:/AddDialogQml.qml"))));
    auto* dialog = qobject_cast<QQuickDialog*>(made.data());
    QVERIFY(dialog);
    auto* controller = dialog->findChild<AddDialog*>();
    QVERIFY(controller);
    QCOMPARE(dialog->title(), QStringLiteral("Add Device"));
    // The comparison is exact: a third button would fail it as much as a missing one.
    QCOMPARE(int(dialog->standardButtons()), int(QPlatformDialogHelper::Ok | QPlatformDialogHelper::Cancel));
    QCOMPARE(controller->deviceTpyeText->text(), QStringLiteral("DeviceType:"));
    QCOMPARE(controller->imeiText->text(), QStringLiteral("IMEI"));
    QCOMPARE(controller->passwordText->text(), QStringLiteral("Password"));
    QCOMPARE(controller->postscriptText->text(), QStringLiteral("Postscript"));
    QCOMPARE(controller->imeiTextField->placeholderText(), QStringLiteral("15Digit"));
    QCOMPARE(controller->passwordTextField->placeholderText(), QStringLiteral("If none, don't need to fill in"));
    QCOMPARE(controller->deviceTpyeComboBox->count(), 2);
    QCOMPARE(controller->deviceTpyeComboBox->textAt(0), QStringLiteral("PLC-4G"));
    QCOMPARE(controller->deviceTpyeComboBox->textAt(1), QStringLiteral("WifiDirect"));
    // Index 1 comes first because the box starts at 0; both steps are then real changes that the
    // stack must follow.
    controller->deviceTpyeComboBox->setCurrentIndex(1);
    QCOMPARE(controller->stackLayout->property("currentIndex").toInt(), 1);
    controller->deviceTpyeComboBox->setCurrentIndex(0);
    QCOMPARE(controller->stackLayout->property("currentIndex").toInt(), 0);
}

void tst_AddDialog::stackFollowsTheBoxInEitherOrder()
{
    QQmlComponent component(Ui::instance()->engine);
    // The aliases make the three controls readable as properties of the root. A model of 2 gives
    // each box the indexes 0 and 1, one for each page.
    component.setData("import QtQuick 2.15\nimport QtQuick.Controls 2.15\nimport QtQuick.Layouts 1.15\n"
                      "Item { property alias box: box; property alias stack: stack; property alias other: other\n"
                      "  ComboBox { id: box; model: 2 }\n  ComboBox { id: other; model: 2 }\n"
                      "  StackLayout { id: stack; Item {} Item {} } }",
                      QUrl());
    QScopedPointer<QObject> root(component.create());
    QVERIFY2(root, qPrintable(component.errorString()));
    auto* box = qvariant_cast<QQuickComboBox*>(root->property("box"));
    auto* other = qvariant_cast<QQuickComboBox*>(root->property("other"));
    auto* stack = qvariant_cast<QQuickItem*>(root->property("stack"));
    QVERIFY(box && other && stack);

    // Declared after the root, so it is destroyed while the controls handed to it still exist.
    AddDialog controller;
    controller.set_stackLayout(stack);
    QCOMPARE(stack->property("currentIndex").toInt(), 0);
    controller.set_deviceTpyeComboBox(box);
    // Handing over the box sets no index; its next change does.
    QCOMPARE(stack->property("currentIndex").toInt(), 0);
    box->setCurrentIndex(1);
    QCOMPARE(stack->property("currentIndex").toInt(), 1);
    // Another box takes over the coupling; the first one drives it no more.
    controller.set_deviceTpyeComboBox(other);
    // The stack still stands at 1 from the first box, so this step alone would show nothing. The
    // step back to 0 moves the stack from 1 to 0 and proves that the new box drives it.
    other->setCurrentIndex(1);
    other->setCurrentIndex(0);
    QCOMPARE(stack->property("currentIndex").toInt(), 0);
    // The first box stands at 1 and has to end there: if it were still coupled, the stack would
    // finish at 1 instead of 0.
    box->setCurrentIndex(0);
    box->setCurrentIndex(1);
    QCOMPARE(stack->property("currentIndex").toInt(), 0);
}

QTEST_MAIN(tst_AddDialog)
#include "tst_adddialog.moc"
