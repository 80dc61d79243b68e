// The font tool as its root starts it: the document's controls, frames on a
// pseudo-terminal to the controller simulator byte for byte, its answers,
// the send-all run and the texts kept in the settings store.
#include "FastAnimations.h"
#include "TimerTicks.h"
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <QScopeGuard>
#include <QSerialPort>
#include <QTranslator>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtQuick/private/qquicktext_p.h>
#include <QtQuickTemplates2/private/qquickbutton_p.h>
#include <QtQuickTemplates2/private/qquickcombobox_p.h>
#include <QtQuickTemplates2/private/qquicktextarea_p.h>
#include <QtQuickTemplates2/private/qquicktextfield_p.h>

#include "ApplicationFont.h"
#include "EventWait.h"
#include "FontControllerSim.h"
#include "O_OApplicationFont.h"
#include "O_ODelayedSave.h"
#include "O_OComCreator.h"
#include "O_OKeyValueModel.h"
#include "O_OMySql2.h"
#include "O_OTextFit.h"
#include "ProjectToolRig.h"
#include "PtyPair.h"
#include "QtMyFile.h"
#include "StartUp.h"
#include "QuickWindow.h"
#include "StartOptions.h"
#include "TempDocuments.h"

#include <memory>

#include <poll.h>

namespace {

QByteArray hex(const char* text)
{
    return QByteArray::fromHex(text);
}

// The frame as the controller expects it, built from the layout, with the
// simulator's own check code.
QByteArray expectedFrame(int number, const QByteArray& data)
{
    QByteArray frame = hex("EDDB000000000000000000000000000100000000");
    frame.append(char(number >> 8));
    frame.append(char(number & 0xFF));
    frame.append(4, '\0');
    frame.append(data);
    const quint16 check = FontControllerSim::checkCode(frame);
    frame.append(char(check >> 8));
    frame.append(char(check & 0xFF));
    return frame;
}

void click(QQuickButton* button)
{
    QVERIFY(button);
    QMetaObject::invokeMethod(button, "clicked");
}

} // namespace

class tst_ApplicationFont : public QObject
{
    Q_OBJECT
    TempDocuments m_home;
    PtyPair m_pty;
    FontControllerSim m_sim;
    std::unique_ptr<QObject> m_root;
    O_OApplicationFont* m_page = nullptr;

    QString status() const { return m_page->status ? m_page->status->text() : QString(); }
    QString linkText() const { return m_page->text ? m_page->text->text() : QString(); }
    void setArea(int number, const QString& text) { m_page->textAreas.value(number)->setText(text); }
    bool openPort(const QString& name);
    bool answersRead() const;

private slots:
    void initTestCase();
    void init();
    void rootShowsTheTool();
    void numbersShareOneSize();
    void framesOnTheWire_data();
    void framesOnTheWire();
    void acknowledgements_data();
    void acknowledgements();
    void noAcknowledgementKeepsTheSendingLine_data();
    void noAcknowledgementKeepsTheSendingLine();
    void reopeningThePort();
    void intervalRule_data();
    void intervalRule();
    void sendAllSendsEveryNumberInOrder();
    void secondStartRestartsTheRun();
    void textsAreStoredAfterTheDelay();
    void areasComeAndGo();
    void wordsFollowTheChineseSetting();
};

bool tst_ApplicationFont::openPort(const QString& name)
{
    return chooseToolPort(m_page->comboBox, m_page->flush, m_page->open, name);
}

// Every answer the controller gave has crossed the line and been read by
// the tool. A late acknowledgement of one case read together with the next
// case's would make eight bytes, which are no acknowledgement.
bool tst_ApplicationFont::answersRead() const
{
    if (m_pty.bytesBtoA() != m_sim.bytesAnswered())
        return false;
    QSerialPort* port = m_page->port();
    if (!port || !port->isOpen())
        return true;
    // poll() also pushes what the pty still holds on its way to the reader.
    pollfd waiting{int(port->handle()), POLLIN, 0};
    return ::poll(&waiting, 1, 0) == 0 && port->bytesAvailable() == 0;
}

void tst_ApplicationFont::initTestCase()
{
    // Transitions at twenty times their pace: the cases wait for where they end.
    TestSupport::speedUpAnimations();
    QVERIFY2(m_home.isValid(), qPrintable(m_home.errorString()));
    QVERIFY2(m_pty.isOpen(), qPrintable(m_pty.errorString()));
    QtMyFile::instance()->init(QStringLiteral("QtKorvane"));
    O_OMySql2::instance()->init();
    QVERIFY(O_OMySql2::instance()->keyValue);
    O_OMySql2::instance()->keyValue->updateText(O_OApplicationFont::storeKey(2), QStringLiteral("{0x0A}"));
    QVERIFY2(m_sim.open(m_pty.pathB()), qPrintable(m_sim.errorString()));
    O_OComCreator::instance()->setPortLister([this] { return QStringList{m_pty.pathA()}; });
    const AppRoot* root = findAppRoot(QStringLiteral("font"));
    QVERIFY(root);
    m_root.reset(root->start(QStringList()));
    auto* font = qobject_cast<ApplicationFont*>(m_root.get());
    QVERIFY(font);
    m_page = font->page;
    QVERIFY(m_page);
    QVERIFY(openPort(m_pty.pathA()));
    QCOMPARE(linkText(), QStringLiteral("Opened ") + m_pty.pathA());
}

void tst_ApplicationFont::init()
{
    WAIT_VERIFY(answersRead());
    m_sim.setAnswer(FontControllerSim::Answer::Normal);
    m_sim.setCheckError(false);
    m_sim.setDelay(0);
    m_sim.clearFrames();
    m_page->runTimer()->stop();
}

void tst_ApplicationFont::rootShowsTheTool()
{
    auto* font = qobject_cast<ApplicationFont*>(m_root.get());
    QCOMPARE(font->window->size(), QSize(1280, 720));
    QVERIFY(QTest::qWaitForWindowExposed(font->window));
    QCOMPARE(m_page->buttons.size(), 32);
    QCOMPARE(m_page->textAreas.size(), 32);
    for (auto* control : {static_cast<QObject*>(m_page->root), static_cast<QObject*>(m_page->comboBox),
             static_cast<QObject*>(m_page->send), static_cast<QObject*>(m_page->textField)})
        QVERIFY(control);
    QCOMPARE(m_page->textField->placeholderText(), QStringLiteral("500"));
    // The stored text of number 2 is in its area; an absent key leaves it empty.
    QCOMPARE(m_page->textAreas.value(2)->text(), QStringLiteral("{0x0A}"));
    QCOMPARE(m_page->textAreas.value(31)->text(), QString());
    // The title names the tool, not only the program; the captions are in
    // the program's language.
    QCOMPARE(font->window->title(), QStringLiteral("MirKorvane - Font tool"));
    QCOMPARE(m_page->send->text(), QStringLiteral("Send all"));
    QCOMPARE(m_page->buttons.value(0)->text(), QStringLiteral("Send"));
}

// The list's numbers are drawn at one size, one digit or two.
void tst_ApplicationFont::numbersShareOneSize()
{
    QMap<QString, QQuickText*> numbers;
    // The list's entries are in the item tree only.
    QList<QQuickItem*> items{m_page->root};
    while (!items.isEmpty()) {
        QQuickItem* item = items.takeLast();
        items.append(item->childItems());
        auto* text = qobject_cast<QQuickText*>(item);
        bool isNumber = false;
        const int number = text ? text->text().toInt(&isNumber) : -1;
        if (isNumber && number >= 0 && number <= 11 && text->isVisible() && text->width() > 0)
            numbers.insert(text->text(), text);
    }
    QVERIFY2(numbers.contains(QStringLiteral("0")) && numbers.contains(QStringLiteral("10")),
             qPrintable(QStringList(numbers.keys()).join(QLatin1Char(' '))));
    const int size = O_OTextFit::scaledFont(numbers.value(QStringLiteral("0"))).pixelSize();
    for (QQuickText* text : qAsConst(numbers))
        QCOMPARE(O_OTextFit::scaledFont(text).pixelSize(), size);
    QVERIFY(size <= 20);
}

void tst_ApplicationFont::framesOnTheWire_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("frame");

    QTest::newRow("number 3, two bytes: the 30-byte frame")
        << 3 << "{0x01,0x02}" << hex("EDDB00000000000000000000000000010000000000030000000001029940");
    QTest::newRow("no brace group: the 28-byte frame")
        << 0 << "abc" << hex("EDDB0000000000000000000000000001000000000000000000009328");
    QTest::newRow("one-digit value is a byte of its own") << 4 << "{0x1,0x2}" << expectedFrame(4, hex("0102"));
    QTest::newRow("mixed widths") << 5 << "{0x1,0x02}" << expectedFrame(5, hex("0102"));
    QTest::newRow("upper-case prefix keeps its 0") << 6 << "{0X1F}" << expectedFrame(6, hex("001F"));
    QTest::newRow("two opening braces contribute nothing") << 7 << "{{0x01}" << expectedFrame(7, QByteArray());
    QTest::newRow("odd data count") << 8 << "{0x01,0x02,0x03}" << expectedFrame(8, hex("010203"));
    QTest::newRow("several groups, lines and text outside")
        << 31 << "glyph A {0x10, 0x20,\n 0x30}\n// B\n{0xFF}\ntail" << expectedFrame(31, hex("102030FF"));
}

void tst_ApplicationFont::framesOnTheWire()
{
    QFETCH(int, number);
    QFETCH(QString, text);
    QFETCH(QByteArray, frame);
    QCOMPARE(O_OApplicationFont::fontFrame(number, text), frame);
    setArea(number, text);
    click(m_page->buttons.value(number));
    QCOMPARE(status(), QStringLiteral("Number %1: sending...").arg(number));
    WAIT_COMPARE(m_sim.frames().size(), 1);
    QCOMPARE(m_sim.frames().first().toHex(), frame.toHex());
    WAIT_COMPARE(status(), QStringLiteral("Sent successfully!"));
}

void tst_ApplicationFont::acknowledgements_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("checkError");
    QTest::addColumn<int>("delay");
    QTest::addColumn<QString>("shown");

    QTest::newRow("written") << int(FontControllerSim::Answer::Normal) << false << 0 << "Sent successfully!";
    QTest::newRow("check-code error") << int(FontControllerSim::Answer::Normal) << true << 0 << "Check code error!";
    QTest::newRow("split over two reads") << int(FontControllerSim::Answer::Split) << false << 0 << "Sent successfully!";
    QTest::newRow("split error, delayed") << int(FontControllerSim::Answer::Split) << true << 150 << "Check code error!";
    QTest::newRow("delayed") << int(FontControllerSim::Answer::Normal) << false << 300 << "Sent successfully!";
}

void tst_ApplicationFont::acknowledgements()
{
    QFETCH(int, answer);
    QFETCH(bool, checkError);
    QFETCH(int, delay);
    QFETCH(QString, shown);
    m_sim.setAnswer(FontControllerSim::Answer(answer));
    m_sim.setCheckError(checkError);
    m_sim.setDelay(delay);
    setArea(1, QStringLiteral("{0x01}"));
    click(m_page->buttons.value(1));
    WAIT_COMPARE(status(), shown);
}

void tst_ApplicationFont::noAcknowledgementKeepsTheSendingLine_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("answerBytes");
    QTest::newRow("silent controller") << int(FontControllerSim::Answer::Silent) << 0;
    QTest::newRow("a stray byte after the answer") << int(FontControllerSim::Answer::WithExtraByte) << 5;
}

// What is not an acknowledgement of four bytes leaves the sending line; the
// next send starts afresh.
void tst_ApplicationFont::noAcknowledgementKeepsTheSendingLine()
{
    QFETCH(int, answer);
    QFETCH(int, answerBytes);
    m_sim.setAnswer(FontControllerSim::Answer(answer));
    setArea(1, QStringLiteral("{0x01}"));
    const qint64 before = m_pty.bytesBtoA();
    QSignalSpy reads(m_page->port(), &QIODevice::readyRead);
    click(m_page->buttons.value(1));
    WAIT_COMPARE(m_sim.frames().size(), 1);
    // Whatever the controller answers has been carried and read.
    WAIT_COMPARE(m_pty.bytesBtoA(), before + answerBytes);
    if (answerBytes > 0)
        WAIT_VERIFY(reads.count() > 0 && m_page->port()->bytesAvailable() == 0);
    QCOMPARE(status(), QStringLiteral("Number 1: sending..."));
    m_sim.setAnswer(FontControllerSim::Answer::Normal);
    click(m_page->buttons.value(1));
    WAIT_COMPARE(status(), QStringLiteral("Sent successfully!"));
    // An empty text sends nothing.
    setArea(9, QString());
    m_sim.clearFrames();
    click(m_page->buttons.value(9));
    QCOMPARE(status(), QStringLiteral("Number 9: nothing to send"));
}

// Opening the same port again works and keeps working; a port that cannot
// be opened says so, and sends then report it.
void tst_ApplicationFont::reopeningThePort()
{
    // Left open by the cases before: a press closes it first.
    if (m_page->port() && m_page->port()->isOpen())
        QVERIFY(openPort(m_pty.pathA()));
    // Open, the button offers to close the port, and closes it.
    for (int round = 0; round < 2; ++round) {
        m_page->text->setText(QString());
        QVERIFY(openPort(m_pty.pathA()));
        QCOMPARE(linkText(), QStringLiteral("Opened ") + m_pty.pathA());
        QVERIFY(m_page->port()->isOpen());
        QCOMPARE(m_page->open->text(), QStringLiteral("Close"));
        setArea(1, QStringLiteral("{0x01}"));
        click(m_page->buttons.value(1));
        WAIT_COMPARE(status(), QStringLiteral("Sent successfully!"));
        QVERIFY(openPort(m_pty.pathA()));
        QVERIFY(!m_page->port()->isOpen());
        QCOMPARE(m_page->open->text(), QStringLiteral("Open"));
        QCOMPARE(linkText(), QStringLiteral("Serial port not open"));
    }
    const QString missing = m_home.home() + QStringLiteral("/no-such-port");
    QVERIFY(openPort(missing));
    QCOMPARE(linkText(), QStringLiteral("Serial port not open"));
    // The failed open says why where the results are shown.
    QVERIFY2(status().startsWith(QStringLiteral("Cannot open ") + missing + QStringLiteral(": ")), qPrintable(status()));
    click(m_page->buttons.value(1));
    QCOMPARE(status(), QStringLiteral("Serial port not open"));
    click(m_page->send);
    QCOMPARE(status(), QStringLiteral("Serial port not open"));
    QVERIFY(!m_page->runTimer()->isActive());
    // Opened, the box no longer says the port is closed.
    QVERIFY(openPort(m_pty.pathA()));
    QVERIFY(m_page->port()->isOpen());
    QCOMPARE(status(), QString());

    // Nothing to open: the press is answered all the same.
    m_page->comboBox->setModel(QStringList());
    QMetaObject::invokeMethod(m_page->open, "clicked");
    QCOMPARE(status(), QStringLiteral("No serial port to open"));
    QVERIFY(m_page->port()->isOpen());
    QCOMPARE(m_page->open->text(), QStringLiteral("Open"));
    // The open port chosen again: the button reads Close without a press.
    O_OComCreator::instance()->setPortLister([this] { return QStringList{m_pty.pathA()}; });
    QMetaObject::invokeMethod(m_page->flush, "clicked");
    m_page->comboBox->setCurrentIndex(m_page->comboBox->find(m_pty.pathA()));
    QCOMPARE(m_page->open->text(), QStringLiteral("Close"));
}

void tst_ApplicationFont::intervalRule_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("interval");
    QTest::newRow("nine") << "9" << 500;
    QTest::newRow("ten") << "10" << 10;
    QTest::newRow("empty") << "" << 500;
    QTest::newRow("letters") << "abc" << 500;
    QTest::newRow("zero") << "0" << 500;
    QTest::newRow("above the signed range") << "2147483648" << 500;
    QTest::newRow("a second") << "1000" << 1000;
}

void tst_ApplicationFont::intervalRule()
{
    QFETCH(QString, field);
    QFETCH(int, interval);
    QCOMPARE(O_OApplicationFont::intervalOf(field), interval);
    m_page->textField->setText(field);
    setArea(0, QStringLiteral("{0x00}"));
    click(m_page->send);
    QCOMPARE(m_page->runTimer()->interval(), interval);
    QVERIFY(m_page->runTimer()->isActive());
    m_page->runTimer()->stop();
    // Number 0 went at once, and only it.
    WAIT_COMPARE(m_sim.numbers(), QList<int>{0});
}

// 0 at once, then one number a tick up to 31, each once, whatever the
// controller answers; an empty number is skipped with its line.
void tst_ApplicationFont::sendAllSendsEveryNumberInOrder()
{
    for (int i = 0; i < 32; ++i)
        setArea(i, i == 17 ? QString() : QStringLiteral("{0x%1}").arg(i, 2, 16, QLatin1Char('0')));
    // The button handed over a second time adds no second start.
    QQuickButton* sendAll = m_page->send;
    m_page->set_send(nullptr);
    m_page->set_send(sendAll);
    // The shortest interval the field takes: the order and the count are
    // what is checked, not the pace.
    m_page->textField->setText(QStringLiteral("10"));
    // The run's ticks counted on its own timer.
    auto ticks = std::make_shared<std::atomic<int>>(0);
    new TestSupport::TimerTicks(m_page->runTimer(), ticks);
    click(m_page->send);
    QCOMPARE(m_page->runTimer()->interval(), 10);
    WAIT_VERIFY_WITHIN(!m_page->runTimer()->isActive(), 20000);
    WAIT_COMPARE(m_sim.frames().size(), 31);
    QList<int> expected;
    for (int i = 0; i < 32; ++i) {
        if (i != 17)
            expected << i;
    }
    QCOMPARE(m_sim.numbers(), expected);
    QCOMPARE(m_page->runIndex(), 32);
    // One area per tick of the 10 ms timer (the empty one takes its tick
    // too): at least thirty-one ticks from the first to the last, read from
    // the timer itself, where the real clock moves with a busy machine.
    QVERIFY2(ticks->load() >= 31, qPrintable(QString::number(ticks->load())));
}

void tst_ApplicationFont::secondStartRestartsTheRun()
{
    for (int i = 0; i < 32; ++i)
        setArea(i, QStringLiteral("{0x01}"));
    // A run of a third of a second: the second press comes inside it, at
    // once after the tick that sent number 4 (no event runs between).
    m_page->textField->setText(QStringLiteral("10"));
    click(m_page->send);
    WAIT_VERIFY(m_page->runIndex() >= 4);
    click(m_page->send);
    WAIT_VERIFY_WITHIN(!m_page->runTimer()->isActive(), 20000);
    // Until the restarted run's last number is in, wherever it restarted.
    WAIT_COMPARE(m_sim.numbers().size() - m_sim.numbers().lastIndexOf(0), 32);
    const QList<int> numbers = m_sim.numbers();
    const int restart = numbers.lastIndexOf(0);
    QVERIFY(restart >= 4);
    for (int i = 0; i < restart; ++i)
        QCOMPARE(numbers.at(i), i);
    QCOMPARE(numbers.size() - restart, 32);
    for (int i = restart; i < numbers.size(); ++i)
        QCOMPARE(numbers.at(i), i - restart);
}

void tst_ApplicationFont::textsAreStoredAfterTheDelay()
{
    O_OKeyValueModel* store = O_OMySql2::instance()->keyValue;
    const QString key = O_OApplicationFont::storeKey(12);
    QCOMPARE(key, QStringLiteral("字体12"));
    setArea(12, QStringLiteral("{0x12}"));
    // The store waits five seconds after the last edit.
    QCOMPARE(m_page->timers.value(12)->interval(), O_OApplicationFont::saveDelayMs);
    QCOMPARE(O_OApplicationFont::saveDelayMs, 5000);
    QVERIFY(m_page->timers.value(12)->isActive());
    QCOMPARE(store->getText(key), QString());
    // Shortened here; every edit restarts the wait.
    m_page->setSaveDelay(150);
    setArea(12, QStringLiteral("{0x12,0x13}"));
    QCOMPARE(store->getText(key), QString());
    WAIT_COMPARE(store->getText(key), QStringLiteral("{0x12,0x13}"));
    QVERIFY(!m_page->timers.value(12)->isActive());
    m_page->setSaveDelay(O_OApplicationFont::saveDelayMs);
    // A second tool reads it back.
    O_OApplicationFont second;
    QCOMPARE(second.texts.value(12), QStringLiteral("{0x12,0x13}"));
}

// An area handed over again adds nothing; one that is gone is no longer
// touched, and its number still sends its last text.
void tst_ApplicationFont::areasComeAndGo()
{
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData("import QtQuick.Controls 2.15\nTextArea {}\n", QUrl());
    std::unique_ptr<QObject> made(component.create());
    auto* area = qobject_cast<QQuickTextArea*>(made.get());
    QVERIFY(area);
    QPointer<QQuickTextArea> shown = m_page->textAreas.value(20);
    m_page->setSaveDelay(50);
    m_page->addTextEdit(20, area);
    m_page->addTextEdit(20, area);
    area->setText(QStringLiteral("{0x20}"));
    WAIT_COMPARE(O_OMySql2::instance()->keyValue->getText(O_OApplicationFont::storeKey(20)), QStringLiteral("{0x20}"));
    // The area the document made no longer starts saves for 20.
    shown->setText(QStringLiteral("{0x99}"));
    QVERIFY(!m_page->timers.value(20)->isActive());
    made.reset();
    QVERIFY(!m_page->textAreas.value(20));
    click(m_page->buttons.value(20));
    WAIT_COMPARE(m_sim.frames().size(), 1);
    QCOMPARE(m_sim.frames().first(), expectedFrame(20, hex("20")));
    m_page->setSaveDelay(O_OApplicationFont::saveDelayMs);
    // Hand-overs of nothing, or for numbers the tool has not, change nothing.
    m_page->addButton(21, nullptr);
    m_page->addTextEdit(21, nullptr);
    m_page->addTextEdit(40, shown);
    QVERIFY(!m_page->textAreas.contains(40));
    m_page->addTextEdit(20, shown);
    QCOMPARE(shown->text(), QStringLiteral("{0x20}"));
}

// The English words above are the Chinese program's own where the word
// table has them: the status and link boxes through a send, an answer and a
// port that will not open.
void tst_ApplicationFont::wordsFollowTheChineseSetting()
{
    initApplicationResources();
    QTranslator chinese;
    QVERIFY(chinese.load(QStringLiteral(":/QtKorvane_zh_CN.qm")));
    QVERIFY(QCoreApplication::installTranslator(&chinese));
    const auto english = qScopeGuard([&chinese] { QCoreApplication::removeTranslator(&chinese); });

    setArea(9, QString());
    click(m_page->buttons.value(9));
    QCOMPARE(status(), QStringLiteral("编号:9 内容为空"));
    setArea(1, QStringLiteral("{0x01}"));
    click(m_page->buttons.value(1));
    QCOMPARE(status(), QStringLiteral("编号:1 正在发送..."));
    WAIT_COMPARE(status(), QStringLiteral("发送成功!"));
    m_sim.setCheckError(true);
    click(m_page->buttons.value(1));
    WAIT_COMPARE(status(), QStringLiteral("校验码错误!"));

    QVERIFY(openPort(m_home.home() + QStringLiteral("/no-such-port")));
    QCOMPARE(linkText(), QStringLiteral("未打开串口"));
    click(m_page->buttons.value(1));
    QCOMPARE(status(), QStringLiteral("串口未打开"));
    QVERIFY(openPort(m_pty.pathA()));
    QCOMPARE(linkText(), QStringLiteral("已打开") + m_pty.pathA());
}

QTEST_MAIN(tst_ApplicationFont)
#include "tst_applicationfont.moc"
