#pragma once

#include <QList>
#include <QString>

#include <array>
#include <QStringList>
#include <QVersionNumber>

// What the task image codec reads besides the rows: everything the table's
// surroundings (page document, settings menu, controller) say about the task.
// The entry points fill one record on the table's thread, so the codec itself
// touches no object and may run anywhere.
struct O_OTaskImageContext
{
    int numbering = 67;                       // PLC::Task67 or PLC::Task23
    int task = 0;                             // the table's task number
    QVersionNumber firmware{3, 2};            // until the first identification
    QString typeText;                         // the controller's "Type:" text
    int runStopDefault = 0;                   // the menu's entry for the task; 0 without one
    std::array<int, 4> pulseUnits{};          // axes X, Y, Z, W: 0 mm, 1 turns, 2 pulses
    bool olderBase = false;                   // encoding for the older device base
};

// The firmware versions from which controllers understand a slot form. Encoder
// and decoder read them here, so that an upload sends back what it received.
// A version not yet known (empty) is below every one.
namespace O_OFirmwareGate {
// Register references of the external register, temperature and TX values,
// and the 32-channel input patterns.
inline QVersionNumber registerReferences() { return QVersionNumber(4, 5); }
// The counter forms: old below 5.1, new from 5.1, its analog sources from 5.3.
inline QVersionNumber newCounter() { return QVersionNumber(5, 1); }
inline QVersionNumber counterSources() { return QVersionNumber(5, 3); }
inline QVersionNumber oldCounterCommand() { return QVersionNumber(4, 8); }
// The new output forms (inverse ratio, limited amplitude, increments by register).
inline QVersionNumber newOutput() { return QVersionNumber(5, 5); }
inline QVersionNumber history() { return QVersionNumber(5, 5); }
// Controllers of this type take 32-channel patterns on any firmware.
inline QString wideTypeText() { return QStringLiteral("32x32"); }
} // namespace O_OFirmwareGate

// The controller's task image, both ways. The layout is a contract with every
// controller in the field: a 16-byte header, 180 slots of 17 big-endian words
// and, on upload, the check code.
class O_OTaskImageCodec
{
public:
    enum TaskClass { Ordinary, ScanTask, SystemTime, DaterTask, ShortcutTask, MenuTask };

    static constexpr int SlotCount = 180;
    static constexpr int SlotWords = 17;
    static constexpr int SlotDigits = SlotWords * 4;
    static constexpr int HeaderDigits = 32;
    static constexpr int ImageDigits = HeaderDigits + SlotCount * SlotDigits;   // 12272
    static constexpr int CheckDigits = 4;

    struct Encoded
    {
        QString image;           // ImageDigits upper-case hex digits, or empty
        QList<int> faultyRows;   // rows to mark red, in order
        QStringList messages;    // one per faulty row, in the frame's message form
    };

    struct Decoded
    {
        bool checkCodeOk = false;
        int taskNumber = 0;      // from the header, bounded to 0..65
        QStringList rows;        // the new table's detail texts, End text last
        QStringList messages;
        // Commands of the image the table has no row for (a controller
        // whose 180 slots are all used): the table's limit has to say so.
        int commandsLost = 0;
    };

    static TaskClass taskClass(int numbering, int task);
    static int shortcutTask(int numbering) { return numbering == 67 ? 65 : 21; }
    static int firstScanTask(int numbering) { return numbering == 67 ? 60 : 18; }
    static int daterTask(int numbering) { return numbering == 67 ? 64 : 20; }

    // details: the "Explain in detail" texts of every row, the End row last.
    // skipEmpty: a table holding only its End row gives empty text and no message.
    static Encoded encode(const QStringList& details, const O_OTaskImageContext& context, bool skipEmpty);
    // image: an uploaded task image with its check code appended.
    static Decoded decode(const QString& image, const O_OTaskImageContext& context);

    // Letter codes of the date commands ("B3" stands for base + 13).
    static bool isABCDE(QString text);
    static QString ABCDE2stm32(QString text, int base);
    static QString int2ABCDE(int value);

    // "Task" + the two-digit task number, the start of every codec message.
    static QString taskPrefix(int task);

    // The firmware a command line needs: empty for every kind but Counter;
    // 4.8 for the old counter form, 5.1 for the new one, 5.3 for its analog
    // and speed sources.
    static QVersionNumber commandVersion(const QString& detail);
    // May a line of this kind and needed version go to this controller? The
    // old counter form below 5.1, the new one from the version it needs.
    static bool versionAccepts(const QVersionNumber& firmware, const QVersionNumber& required, int kind);
};
