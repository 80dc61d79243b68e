#include <QTest>

#include <QAbstractButton>
#include <QFileDialog>
#include <QMessageBox>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQuick/private/qquicktext_p.h>

#include "Application.h"
#include "KTry.h"
#include "O_OButtonUnderText.h"
#include "O_OListButtonUnderText.h"
#include "PageProgramToolBar.h"
#include "ProgramToolBarWindow.h"
#include "QmlRegisterType.h"
#include "StartUp.h"
#include "Tr.h"
#include "Ui.h"

#include <memory>

// The translation installer asked for Chinese before the word table exists:
// the table is made in Chinese and says so. One word table per process,
// so this case has an executable of its own.
class tst_Translator : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void chineseWordsWhenAskedFirst_data();
    void chineseWordsWhenAskedFirst();
    void standardButtonsInChinese_data();
    void standardButtonsInChinese();
    void fileDialogInChinese_data();
    void fileDialogInChinese();
    void programToolBarWordsInChinese_data();
    void programToolBarWordsInChinese();

private:
    // The older PLC page's tool bar, made under the Chinese setting.
    ProgramToolBarWindow toolBar;
    std::unique_ptr<QQuickWindow>& window = toolBar.window;
    PageProgramToolBar*& bar = toolBar.bar;
};

void tst_Translator::initTestCase()
{
    installTranslator(true);
    QVERIFY(Tr::instance()->isTr);

    myQmlRegisterType();
    Application::forRoot();
    const QString shown = toolBar.show();
    QVERIFY2(shown.isEmpty(), qPrintable(shown));
}

void tst_Translator::chineseWordsWhenAskedFirst_data()
{
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QString>("shown");
    QTest::newRow("dialog title") << QByteArray("warning") << "警告";
    QTest::newRow("device centre tab") << QByteArray("deviceCenter") << "设备中心";
    QTest::newRow("message window title") << QByteArray("messageOutput") << "消息输出";
}

void tst_Translator::chineseWordsWhenAskedFirst()
{
    QFETCH(QByteArray, property);
    QFETCH(QString, shown);
    QCOMPARE(Tr::instance()->property(property.constData()).toString(), shown);
}

// Qt names the standard buttons of every Quick dialog and message box; in
// Chinese an add dialog said "OK" and "Cancel" under a Chinese title.
void tst_Translator::standardButtonsInChinese_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("shown");
    // Qt Quick drops a mnemonic, with the brackets Chinese puts it in.
    QTest::addColumn<QString>("shownInQuick");
    QTest::newRow("OK") << int(QMessageBox::Ok) << "确定" << "确定";
    QTest::newRow("Cancel") << int(QMessageBox::Cancel) << "取消" << "取消";
    QTest::newRow("Yes") << int(QMessageBox::Yes) << "是(&Y)" << "是";
    QTest::newRow("No") << int(QMessageBox::No) << "否(&N)" << "否";
    QTest::newRow("Save") << int(QMessageBox::Save) << "保存" << "保存";
    QTest::newRow("Discard") << int(QMessageBox::Discard) << "放弃" << "放弃";
    QTest::newRow("Close") << int(QMessageBox::Close) << "关闭" << "关闭";
}

void tst_Translator::standardButtonsInChinese()
{
    QFETCH(int, button);
    QFETCH(QString, shown);
    QFETCH(QString, shownInQuick);

    QMessageBox box;
    box.setStandardButtons(QMessageBox::StandardButton(button));
    QVERIFY(box.button(QMessageBox::StandardButton(button)));
    QCOMPARE(box.button(QMessageBox::StandardButton(button))->text(), shown);

    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(QByteArrayLiteral("import QtQuick.Controls 2.15\n"
                                        "Dialog { property int shownButton\n"
                                        "         standardButtons: shownButton\n"
                                        "         function textOf(b) { return standardButton(b).text } }"),
                      QUrl());
    QScopedPointer<QObject> dialog(component.createWithInitialProperties({{"shownButton", button}}));
    QVERIFY2(dialog, qPrintable(component.errorString()));
    QVariant text;
    QVERIFY(QMetaObject::invokeMethod(dialog.data(), "textOf", Q_RETURN_ARG(QVariant, text), Q_ARG(QVariant, button)));
    QCOMPARE(text.toString(), shownInQuick);
}

// Qt's own file dialog is in Chinese with the program: the rig's Save As of
// its report opened in English over a Chinese window.
void tst_Translator::fileDialogInChinese_data()
{
    QTest::addColumn<int>("label");
    QTest::addColumn<QString>("shown");
    QTest::newRow("save button") << int(QFileDialog::Accept) << "保存(&S)";
    QTest::newRow("file name") << int(QFileDialog::FileName) << "文件名称(&N)：";
    QTest::newRow("file type") << int(QFileDialog::FileType) << "文件类型：";
    QTest::newRow("folder") << int(QFileDialog::LookIn) << "查找范围：";
}

void tst_Translator::fileDialogInChinese()
{
    QFETCH(int, label);
    QFETCH(QString, shown);
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    QCOMPARE(dialog.labelText(QFileDialog::DialogLabel(label)), shown);
}

// The older PLC page's tool bar shows its two-word labels as words in English
// ("Open File"); in Chinese the same labels are the Chinese words written
// together, with no blank between them.
void tst_Translator::programToolBarWordsInChinese_data()
{
    QTest::addColumn<QByteArray>("list");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("shown");
    QTest::newRow("open file") << QByteArray("listViewOfFileOpen") << 0 << "打开文件";
    QTest::newRow("save as") << QByteArray("listViewOfFileOpen") << 1 << "另存为";
    QTest::newRow("screen open") << QByteArray("listViewOfDevice") << int(PageProgramToolBar::Screen) << "屏幕打开";
    QTest::newRow("calibration time") << QByteArray("listViewOfDevice") << int(PageProgramToolBar::CalibrationTime)
                                      << "校准时间";
    QTest::newRow("firmware update") << QByteArray("listViewOfDevice") << int(PageProgramToolBar::FirmwareUpdate)
                                     << "固件更新";
}

void tst_Translator::programToolBarWordsInChinese()
{
    QFETCH(QByteArray, list);
    QFETCH(int, index);
    QFETCH(QString, shown);

    auto* buttons = bar->property(list.constData()).value<O_OListButtonUnderText*>();
    QVERIFY(buttons);
    KTRY_VERIFY(buttons->buttons.value(index) && buttons->buttons.value(index)->text);
    QCOMPARE(buttons->buttons.value(index)->text->text(), shown);
}

QTEST_MAIN(tst_Translator)
#include "tst_translator.moc"
