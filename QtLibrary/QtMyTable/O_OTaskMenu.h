#pragma once

#include <QList>
#include <QObject>
#include <QSerialPort>
#include <QString>
#include <QStringList>
#include <QVersionNumber>

class O_OTaskMenuModel;

// The controller's settings menu ("Total Menu") as the program keeps it: the
// run/stop default of every task, display, serial ports, analog inputs, pulse
// axes and encoders. It encodes the values into the controller's settings
// image and decodes an uploaded one, and writes and reads its section of the
// program file.
//
// It lives in the GUI thread with its five page models. The driver in worker
// thread 0 never touches it: it posts its calls here with copies of what it
// knows (numbering, firmware version) and takes the image back the same way.
class O_OTaskMenu : public QObject
{
    Q_OBJECT
public:
    enum TemperatureDisplayInputSource {
        DisplayClose = 0, NTC0_5K3470, NTC1_5K3470, NTC0_10K3950, NTC1_10K3950,
        R00, R01, R02, R03, R04, R05, R06, R07, R08, R09
    };
    Q_ENUM(TemperatureDisplayInputSource)
    enum WriteReadCMD { Modbus06 = 0, Modbus16, Modbus03, Modbus04 };
    Q_ENUM(WriteReadCMD)
    enum Communication { CommunicationClose = 0, WiFi, KV_Cloud };
    Q_ENUM(Communication)
    enum BaudRate {
        Baud1200 = 0, Baud2400, Baud4800, Baud9600, Baud19200, Baud38400, Baud57600, Baud115200,
        Baud230400, Baud460800, Baud576000, Baud1152000
    };
    Q_ENUM(BaudRate)

    // One pulse-output axis.
    struct PulseSetting
    {
        int unit = 0;                                         // 0 mm, 1 turns, 2 pulses
        QString subdivision = QStringLiteral("03200");        // pulses per turn
        QString distancePerLap = QStringLiteral("010.00");    // mm per turn
        QString accelerationTime = QStringLiteral("1000");    // ms
        int powerOnHoming = 0;                                // 0 off, 1 forward, 2 reverse
        int probeInput = 0;                                   // X00 to X15
        QString homingSpeed = QStringLiteral("3000");
    };

    // The image lengths in hex digits: header and body, without check code.
    static constexpr int ImageDigits = 8032;
    static constexpr int ImageDigitsV54 = 10032;
    static constexpr int CheckDigits = 4;
    // Where the fields of the large layout lie later than in the small one,
    // from the language word on.
    static constexpr int LargeShift = 864;

    explicit O_OTaskMenu(QObject* parent = nullptr);

    // The menu the settings view's pages register with: the first one made
    // in the process unless set otherwise.
    static O_OTaskMenu* shared();
    static void setShared(O_OTaskMenu* menu);

    // The byte a task image carries for the task: the low byte of its entry;
    // a task without an entry (65, or above 20 under numbering 23) gets 0.
    int runStopDefault(int task) const;

    // The numbering of the program: resizes the run/stop defaults, carrying
    // the first scan and the dater task over between the numberings, and
    // emits numberingChanged when it differs.
    void setTaskType(int taskType);
    int taskType() const;
    // Every value back to its default, the run/stop defaults to "stop" for
    // the numbering in force; the image buffers keep their content.
    void resetToDefaults();

    // ---- controller image (O_OTaskMenuImage.cpp) ----
    // Encodes into the buffer of the numbering and firmware and returns it;
    // every value the image cannot express is named in *problems.
    QString menuToStm32(int taskType, const QVersionNumber& firmware, QStringList* problems = nullptr);
    // Decodes an uploaded image (header, body, four check digits) into the
    // values. False, with nothing changed and *error set, when its length or
    // check code is wrong. Emits message() with the result either way.
    bool stm32ToMenu(int taskType, const QVersionNumber& firmware, const QString& image,
                     QString* error = nullptr);
    QString& imageBuffer(int taskType, const QVersionNumber& firmware);
    static bool isV54(const QVersionNumber& firmware);
    static QString defaultImage23();
    static QString defaultImage67();
    static QString defaultImage67V54();

    // ---- program file (O_OTaskMenuText.cpp) ----
    // The whole section: five page texts, each its title and one TAB-led line
    // per row, in the order run/stop, system, communication, analog, pulse.
    QString menuToFile() const;
    // The page text of one page from the values (what its table shows).
    QString pageToFile(int page) const;
    // Reads the TAB-led lines of the page titled `title` into the values;
    // false when the title names no page. Lines it cannot take are named in
    // *problems.
    bool fileToMenu(const QString& title, QList<QString>& lines, QStringList* problems = nullptr);
    // The page whose title begins the line, or -1. Blanks around the title
    // do not count: files carry Chinese titles padded with a blank on each
    // side (as this program writes them) and bare (as it wrote them once).
    static int pageOfTitleLine(const QString& line);
    // The text without the blanks that pad a heading in files; tabs stay.
    static QString withoutPadding(const QString& text);
    // A heading word as files carry it: the English word as it is, a
    // translated one with a blank on each side (" 程序默认启停 "), as the
    // family's programs write and look for it.
    static QString paddedHeading(const QString& word, const QString& english);

    // Shows the values on every registered page.
    void refreshPages();
    // A page edit: the program changed.
    void markChanged();

    // ---- serial settings helpers ----
    static void baudRateIndexToSerialPortInt(QSerialPort& port, int index);
    static void baudRateIndexToSerialPort(QSerialPort& port, const QString& text);
    static void serialIndexToSerialPortInt(QSerialPort& port, int index);
    static void serialIndexToSerialPort(QSerialPort& port, const QString& text);
    static QString serialPortToBaudRateIndex(const QSerialPort& port);
    static int serialPortToBaudRateIndexInt(const QSerialPort& port, bool* listed = nullptr);
    static int serialPortToSerialIndexInt(const QSerialPort& port, bool* listed = nullptr);
    static QString serialPortToSerialIndex(const QSerialPort& port);
    static int serialPortStrToSerialIndexInt(const QString& text);
    static int baudRateOfIndex(int index);
    static QStringList baudRateTexts();
    static QStringList serialFormatTexts();

    // The pages, in the order of their numbers below.
    enum Page { RunStopPage = 0, SystemPage, CommunicationPage, AnalogPage, PulsePage, PageCount };
    static QString pageTitle(int page);
    // The title line of a page in a program file, without its line end.
    static QString pageTitleInFile(int page);

    // One row of a page: its name, and in column 1 either the items of a
    // combo box or a text (with an input mask when one is given).
    struct MenuRow
    {
        QString name;
        QStringList items;
        QString text;
        QString mask;
    };
    // The rows of a page; the run/stop page has one per run/stop default.
    static QList<MenuRow> pageRows(int page, int runStopRows);
    // What column 1 of the row shows for the values.
    QString rowValue(int page, int row) const;
    // The combo index of the row for the values, -1 for a text row.
    int rowIndex(int page, int row) const;
    // The texts the pages show and the file keeps, in the UI language.
    static QString menuTr(const char* english, const char* chinese);

    O_OTaskMenuModel* pageRunStop = nullptr;
    O_OTaskMenuModel* pageSystem = nullptr;
    O_OTaskMenuModel* pageAnalog = nullptr;
    O_OTaskMenuModel* pageCommunication = nullptr;
    O_OTaskMenuModel* pagePulse = nullptr;
    QString imageTask23;
    QString imageTask67;
    QString imageTask67V54;
    QList<ushort> taskDefault;           // 0 stop, 1 run, by task number
    int language = 25;                   // QLocale::Chinese or QLocale::English
    int backlightMinutes = 0;
    int writeCmd1 = 0;
    QSerialPort serialPort1;             // settings only, never opened
    QSerialPort serialPort2;
    unsigned int deviceAddress1 = 1;
    unsigned int deviceAddress2 = 0;
    bool touchScreenMode = false;
    unsigned int activeInterval1 = 500;
    unsigned int activeInterval2 = 500;
    int writeCmd2 = 0;
    int remoteLink = 0;
    int inputFilter = 3;
    int tempDisplayInSrc1 = 0;
    int tempDisplayInSrc2 = 0;
    QString analogConversion0 = QStringLiteral("00-00/0000-0000");
    QString analogConversion1 = QStringLiteral("00-00/0000-0000");
    QList<PulseSetting> pulseSettings;   // axes X, Y, Z, W
    QString coder1Type = QStringLiteral("0400");
    QString coder1Length = QStringLiteral("0100.00");
    QString coder2Type = QStringLiteral("0400");
    QString coder2Length = QStringLiteral("0100.00");

    // The one range of the active-send interval, shown and stored alike.
    static constexpr unsigned int MinActiveInterval = 2;
    static constexpr unsigned int MaxActiveInterval = 6000;

signals:
    void taskDefaultChanged();
    void numberingChanged();
    // A page edit changed the program.
    void changed();
    // The address of the controller on port 1 after an encode or a decode;
    // the device-selection page follows it.
    void deviceAddressChanged(unsigned int address);
    // A line for the bottom message window.
    void message(const QString& text);

private:
    void setDefaults();
    void readSystemLines(QList<QString>& lines, QStringList* problems);
    void readCommunicationLines(QList<QString>& lines, QStringList* problems);
    void readAnalogLines(QList<QString>& lines, QStringList* problems);
    void readPulseLines(QList<QString>& lines, QStringList* problems);

    int m_taskType = 67;
};
