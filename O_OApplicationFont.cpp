/*
 * Keeps a set of numbered font texts and sends them to a device over a serial port, singly or as a
 * timed run through all numbers. Texts are loaded from the key-value store; edits go into texts at
 * once and into the store after a delay. A button press and a run both go through sendNumber,
 * which needs an open port and has fontFrame turn the text into bytes. The device's reply is
 * gathered in m_acknowledgement and shown as status. The page's items arrive through setters, so
 * the code allows for those not yet set.
 */
#include "O_OApplicationFont.h"

#include "O_O.h"
#include "O_ODelayedSave.h"
#include "O_OKeyValueModel.h"
#include "O_OMySql2.h"
#include "ProjectToolPort.h"

#include <QSerialPort>
#include <QTimer>
#include <QtQuick/private/qquicktext_p.h>
#include <QtQuickTemplates2/private/qquickbutton_p.h>
#include <QtQuickTemplates2/private/qquickcombobox_p.h>
#include <QtQuickTemplates2/private/qquicktextarea_p.h>
#include <QtQuickTemplates2/private/qquicktextfield_p.h>

namespace {

// ED DB, twelve 00, 00 01, four 00: the fixed head of a font frame.
const QByteArray fontFrameHead = QByteArray::fromHex("EDDB000000000000000000000000000100000000");
const QByteArray fontWritten = QByteArray::fromHex("EDDB0000");
const QByteArray fontCheckError = QByteArray::fromHex("EDDB0001");
constexpr int fontAcknowledgementSize = 4;

// Null when there is no store; the constructor then starts with empty texts and save() reports the
// failure.
O_OKeyValueModel* fontStore()
{
    return O_OMySql2::instance()->keyValue;
}

} // namespace

O_OApplicationFont::O_OApplicationFont(QObject* parent)
    : QObject(parent)
{
    O_OKeyValueModel* store = fontStore();
    for (int i = 0; i < numberCount; ++i) {
        texts.insert(i, store ? store->getText(storeKey(i)) : QString());
        // Each number has its own timer, so typing in one text does not put off the saving of
        // another.
        timers.insert(i, new O_ODelayedSave([this, i] { save(i); }, m_saveDelayMs, this));
        timers.value(i)->belongsTo([this] { return !edits.calledOff(); });
    }
    m_runTimer = new QTimer(this);
    connect(m_runTimer, &QTimer::timeout, this, &O_OApplicationFont::runTick);
}

// The timers are children, deleted only by the QObject base after texts is gone; hence the
// explicit flush here, whose save() still reads texts.
O_OApplicationFont::~O_OApplicationFont()
{
    // Text typed within the delay is stored while the texts are still here.
    for (O_ODelayedSave* timer : qAsConst(timers))
        timer->flush();
    delete serialPort;
}

// Number 3 is stored under "字体3". Texts already saved are found by this key, so a change of its
// form would lose sight of them.
QString O_OApplicationFont::storeKey(int number)
{
    return QStringLiteral("字体") + QString::number(number);
}

QString O_OApplicationFont::sentText()
{
    return tr("Sent successfully!", "发送成功!");
}

QString O_OApplicationFont::checkErrorText()
{
    return tr("Check code error!", "校验码错误!");
}

QString O_OApplicationFont::portClosedText()
{
    return tr("Serial port not open", "串口未打开");
}

QString O_OApplicationFont::sendingText(int number)
{
    return tr("Number %1: sending...", "编号:%1 正在发送...").arg(number);
}

QString O_OApplicationFont::emptyText(int number)
{
    return tr("Number %1: nothing to send", "编号:%1 内容为空").arg(number);
}

// Collects the hex values between braces and drops the text around them. "a{0x12,0x34}" splits at
// the closing brace into "a{0x12,0x34" and an empty piece; the first gives the bytes 12 34, the
// second has no opening brace and is skipped. Text without braces gives no bytes.
QByteArray O_OApplicationFont::fontData(const QString& text)
{
    QByteArray data;
    const QStringList pieces = text.split(QLatin1Char('}'));
    for (const QString& piece : pieces) {
        const QStringList parts = piece.split(QLatin1Char('{'));
        if (parts.size() != 2)
            continue;
        // Each value on its own: "0x1" is the byte 01, not a digit to join
        // with the next value's digits.
        const QStringList values = parts.at(1).split(QLatin1Char(','));
        for (QString value : values) {
            value.remove(QStringLiteral("0x"));
            data.append(QByteArray::fromHex(value.toLatin1()));
        }
    }
    return data;
}

// The frame is the fixed head, the number, four zero bytes and the data. byte_plcCheck comes last
// because it has to work on the complete frame.
QByteArray O_OApplicationFont::fontFrame(int number, const QString& text)
{
    QByteArray frame = fontFrameHead;
    frame.append(O_O::ushortToByte(quint16(number)));
    frame.append(4, '\0');
    frame.append(fontData(text));
    return O_O::byte_plcCheck(frame);
}

// Empty or non-numeric text converts to 0 and so gets the default, as does anything up to 9; "10"
// is the smallest value taken as typed, in milliseconds.
int O_OApplicationFont::intervalOf(const QString& text)
{
    const int value = int(text.toUInt());
    return value <= 9 ? defaultIntervalMs : value;
}

// Like the setters below, this returns when the value is unchanged, so the signal reports real
// changes only.
void O_OApplicationFont::set_root(QQuickItem* value)
{
    if (root == value)
        return;
    root = value;
    emit rootChanged();
}

void O_OApplicationFont::set_comboBox(QQuickComboBox* value)
{
    if (comboBox == value)
        return;
    comboBox = value;
    fillPortNames(comboBox);
    // Called here and in set_open with whatever is set by then, so the later of the two setters
    // passes both items, in whichever order they come.
    followToolPort(this, open, serialPort, comboBox);
    emit comboBoxChanged();
}

void O_OApplicationFont::set_flush(QQuickButton* value)
{
    if (flush == value)
        return;
    flush = value;
    if (flush) {
        connect(flush, &QQuickAbstractButton::clicked, this, &O_OApplicationFont::rescan, Qt::UniqueConnection);
    }
    emit flushChanged();
}

void O_OApplicationFont::set_open(QQuickButton* value)
{
    if (open == value)
        return;
    open = value;
    if (open)
        connect(open, &QQuickAbstractButton::clicked, this, &O_OApplicationFont::openPort, Qt::UniqueConnection);
    followToolPort(this, open, serialPort, comboBox);
    emit openChanged();
}

void O_OApplicationFont::set_send(QQuickButton* value)
{
    if (send == value)
        return;
    send = value;
    if (send)
        connect(send, &QQuickAbstractButton::clicked, this, &O_OApplicationFont::startRun, Qt::UniqueConnection);
    emit sendChanged();
}

void O_OApplicationFont::set_text(QQuickText* value)
{
    if (text == value)
        return;
    text = value;
    emit textChanged();
}

void O_OApplicationFont::set_status(QQuickText* value)
{
    if (status == value)
        return;
    status = value;
    emit statusChanged();
}

void O_OApplicationFont::set_textField(QQuickTextField* value)
{
    if (textField == value)
        return;
    textField = value;
    emit textFieldChanged();
}

void O_OApplicationFont::setStatusText(const QString& value)
{
    if (status)
        status->setText(value);
}

void O_OApplicationFont::rescan()
{
    rescanPortNames(comboBox);
}

void O_OApplicationFont::openPort()
{
    // Bytes left from before the press must not be joined to the first reply on a newly opened
    // port.
    m_acknowledgement.clear();
    switch (pressToolPort(serialPort, comboBox, baudRate, text, open)) {
    case ToolPortPress::NoChoice:
        setStatusText(tr("No serial port to open", "没有可打开的串口"));
        break;
    case ToolPortPress::Opened:
        connect(serialPort, &QSerialPort::readyRead, this, &O_OApplicationFont::readAcknowledgement);
        // A "not open" from a send before the port was open is no longer true.
        setStatusText(QString());
        break;
    case ToolPortPress::Closed:
        // Without this a run would go on ticking against the closed port and put its message over
        // the status.
        m_runTimer->stop();
        setStatusText(QString());
        break;
    case ToolPortPress::Failed:
        setStatusText(tr("Cannot open %1: %2", "无法打开%1: %2").arg(serialPort->objectName(), serialPort->errorString()));
        break;
    }
}

// The four bytes may come in pieces; more than four in all is no
// acknowledgement of ours and shows nothing.
void O_OApplicationFont::readAcknowledgement()
{
    m_acknowledgement.append(serialPort->readAll());
    if (m_acknowledgement.size() < fontAcknowledgementSize)
        return;
    if (m_acknowledgement == fontWritten)
        setStatusText(sentText());
    else if (m_acknowledgement == fontCheckError)
        setStatusText(checkErrorText());
    // Cleared whether or not it matched, so the next reply is compared from its first byte. ED DB
    // followed by 00 00 is thus one reply, while six bytes at once are dropped.
    m_acknowledgement.clear();
}

void O_OApplicationFont::addButton(int index, QQuickButton* button)
{
    if (!button || buttons.value(index) == button)
        return;
    buttons.insert(index, button);
    connect(
        button, &QQuickAbstractButton::clicked, button, [this, index] { sendNumber(index); }, Qt::DirectConnection);
}

void O_OApplicationFont::addTextEdit(int index, QQuickTextArea* textArea)
{
    // Numbers without a timer lie outside 0 to numberCount - 1 and are refused, since the save
    // below needs one.
    if (!textArea || textAreas.value(index) == textArea || !timers.contains(index))
        return;
    // An area replaced by a new one no longer starts saves.
    if (QQuickTextArea* old = textAreas.value(index))
        disconnect(old, nullptr, this, nullptr);
    // The stored text is put in before textChanged is connected; otherwise merely showing it would
    // start a save.
    textAreas.insert(index, textArea);
    textArea->setText(texts.value(index));
    O_ODelayedSave* timer = timers.value(index);
    connect(textArea, &QQuickTextEdit::textChanged, this, [this, timer, index, textArea] {
        // The number's text as the user left it, also for a send while its
        // area is not there.
        texts.insert(index, textArea->text());
        timer->start(m_saveDelayMs);
    });
}

void O_OApplicationFont::save(int index)
{
    // A save may come from the timer or from a flush; stopping it first keeps the same text from
    // being written twice. The text is taken from texts, so the area need not exist any more.
    timers.value(index)->stop();
    O_OMySql2* settings = O_OMySql2::instance();
    O_OKeyValueModel* store = fontStore();
    const QString key = storeKey(index);
    // A store answers for the entries it could not take; without one the
    // font tool's texts live nowhere else, and the tool answers for them.
    if (store && store->updateText(key, texts.value(index)))
        return;
    const QString why = store ? store->lastWriteError()
                              : (settings->lastProblem.isEmpty() ? QStringLiteral("the settings store is not open")
                                                                 : settings->lastProblem);
    if (!store)
        edits.failedEntry(settings->filePath, key, why, texts.value(index).toUtf8());
    setStatusText(tr("Number %1 was not saved in %2: %3").arg(index).arg(settings->filePath, why));
}

// An area on the page takes precedence over the kept text. An empty text sends nothing and only
// says so; within a run it still uses up its tick.
void O_OApplicationFont::sendNumber(int index)
{
    if (!serialPort || !serialPort->isOpen()) {
        setStatusText(portClosedText());
        return;
    }
    QQuickTextArea* area = textAreas.value(index);
    const QString content = area ? area->text() : texts.value(index);
    if (content.isEmpty()) {
        setStatusText(emptyText(index));
        return;
    }
    // Emptied before writing, so that remains of an earlier reply are not counted towards the
    // answer to this frame.
    m_acknowledgement.clear();
    serialPort->write(fontFrame(index, content));
    setStatusText(sendingText(index));
}

void O_OApplicationFont::startRun()
{
    if (!serialPort || !serialPort->isOpen()) {
        setStatusText(portClosedText());
        return;
    }
    // Number 0 goes out at once, so the first tick sends number 1. Pressing again during a run
    // starts over from 0. The interval is read here only; a change to the field counts from the
    // next run.
    m_runIndex = 1;
    sendNumber(0);
    m_runTimer->start(intervalOf(textField ? textField->text() : QString()));
}

void O_OApplicationFont::runTick()
{
    const int index = m_runIndex++;
    sendNumber(index);
    // The index was already advanced, so the timer stops right after the last number: with three
    // numbers, 0 is sent by startRun, the ticks send 1 and 2, and the second tick stops it.
    if (m_runIndex >= numberCount)
        m_runTimer->stop();
}
