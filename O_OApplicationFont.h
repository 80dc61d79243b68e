#pragma once

#include "O_ODelayedSave.h"
#include "O_OUnsavedEdits.h"

#include <QByteArray>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>

class QQuickButton;
class QQuickComboBox;
class QQuickItem;
class QQuickText;
class QQuickTextArea;
class QQuickTextField;
class QSerialPort;
class O_ODelayedSave;
class QTimer;

// The font tool's controller: 32 numbered font blocks, each the text of its
// text area, sent one by one or all in turn to a controller over a serial
// port, and kept in the settings store under "字体" + number.
class O_OApplicationFont : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QQuickItem* root MEMBER root WRITE set_root NOTIFY rootChanged)
    Q_PROPERTY(QQuickComboBox* comboBox MEMBER comboBox WRITE set_comboBox NOTIFY comboBoxChanged)
    Q_PROPERTY(QQuickButton* flush MEMBER flush WRITE set_flush NOTIFY flushChanged)
    Q_PROPERTY(QQuickButton* open MEMBER open WRITE set_open NOTIFY openChanged)
    Q_PROPERTY(QQuickButton* send MEMBER send WRITE set_send NOTIFY sendChanged)
    Q_PROPERTY(QQuickText* text MEMBER text WRITE set_text NOTIFY textChanged)
    Q_PROPERTY(QQuickText* status MEMBER status WRITE set_status NOTIFY statusChanged)
    Q_PROPERTY(QQuickTextField* textField MEMBER textField WRITE set_textField NOTIFY textFieldChanged)

public:
    static constexpr int numberCount = 32;
    static constexpr int saveDelayMs = 5000;
    static constexpr int defaultIntervalMs = 500;
    static constexpr qint32 baudRate = 115200;

    explicit O_OApplicationFont(QObject* parent = nullptr);
    ~O_OApplicationFont() override;

    // The settings key of a number's text.
    static QString storeKey(int number);
    // The data bytes of a text: every value of every {…} group, in order.
    static QByteArray fontData(const QString& text);
    // The whole frame for a number: head, number, data, check code.
    static QByteArray fontFrame(int number, const QString& text);
    // The run's interval for the text of the interval field.
    static int intervalOf(const QString& text);

    // The status box's words, in the program's language.
    static QString sentText();
    static QString checkErrorText();
    static QString portClosedText();
    static QString sendingText(int number);
    static QString emptyText(int number);

    Q_INVOKABLE void addButton(int index, QQuickButton* button);
    Q_INVOKABLE void addTextEdit(int index, QQuickTextArea* textArea);

    // Sends one number as its own button does.
    void sendNumber(int index);
    // What the "Send all" button does.
    void startRun();
    // The delay before an edited text is stored; shortened by tests.
    void setSaveDelay(int ms) { m_saveDelayMs = ms; }
    QTimer* runTimer() const { return m_runTimer; }
    int runIndex() const { return m_runIndex; }
    QSerialPort* port() const { return serialPort; }

    QMap<int, QString> texts;
    // One delayed save per number; flushed when the tool goes and at quit.
    QMap<int, O_ODelayedSave*> timers;
    QQuickItem* root = nullptr;
    QQuickComboBox* comboBox = nullptr;
    QQuickButton* flush = nullptr;
    QQuickButton* open = nullptr;
    QQuickButton* send = nullptr;
    QQuickText* text = nullptr;
    QQuickText* status = nullptr;
    QQuickTextField* textField = nullptr;
    QSerialPort* serialPort = nullptr;
    QMap<int, QPointer<QQuickButton>> buttons;
    QMap<int, QPointer<QQuickTextArea>> textAreas;

signals:
    void rootChanged();
    void comboBoxChanged();
    void flushChanged();
    void openChanged();
    void sendChanged();
    void textChanged();
    void statusChanged();
    void textFieldChanged();

public slots:
    void set_root(QQuickItem* value);
    void set_comboBox(QQuickComboBox* value);
    void set_flush(QQuickButton* value);
    void set_open(QQuickButton* value);
    void set_send(QQuickButton* value);
    void set_text(QQuickText* value);
    void set_status(QQuickText* value);
    void set_textField(QQuickTextField* value);

private:
    void rescan();
    void openPort();
    void readAcknowledgement();
    void runTick();
    void save(int index);
    void setStatusText(const QString& value);

    QByteArray m_acknowledgement;
    QTimer* m_runTimer = nullptr;
    int m_runIndex = 0;
    int m_saveDelayMs = saveDelayMs;
    // The numbers' texts no store took, answered for at the end once every
    // pending save has run.
    O_OUnsavedEdits::Texts edits{this, [this] {
        for (O_ODelayedSave* timer : qAsConst(timers))
            timer->flush();
    }};
};
