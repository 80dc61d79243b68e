#pragma once

#include "O_OCommandTableModel.h"
#include "O_OCommandVocabulary.h"

#include <QElapsedTimer>
#include <QMap>
#include <QMetaObject>
#include <QModelIndex>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVersionNumber>

class QTimer;
class O_OTaskTableHost;
class O_OTaskTableModel;

// The attribute panel: the command line under the cursor shown as rows of
// attributes (name, value). Each command kind has a row builder, a parser
// that fills the rows from the line's detail text and a composer that writes
// the text back into the task table as one undoable step.
class O_OAttributeTableModel : public O_OCommandTableModel
{
    Q_OBJECT
    Q_PROPERTY(bool isAttributeInit READ get_isAttributeInit WRITE set_isAttributeInit NOTIFY isAttributeInitChanged)
public:
    enum AttributeValueType {
        QuickType = 1001,
        Text = 1002,
        InputMask = 1003,
        ComboBox = 1004,
        ComboBoxCurrentIndex = 1005,
    };
    Q_ENUM(AttributeValueType)

    // Two user changes closer than this are written once: bursts of a parse's
    // rebuilds and a view's focus change would otherwise write a line twice.
    static constexpr int ComposeGuardMs = 4;

    O_OAttributeTableModel();
    ~O_OAttributeTableModel() override;

    // The text of a combo item: its word in the UI language where the word
    // table has one ("3 ON" shows the word after the point number), else the
    // item itself. A word a line is written in comes in already translated
    // (lineWord) and stays as it is, so the item shown is the item written.
    static QString shownChoice(const QString& item);
    // Every combo of the panel holds its items as shown.
    void setItemComboBox(int row, int column, const QStringList& items, int currentIndex);

    // The words a line is written and read in: the codec's own, in the UI's
    // language, so that what the panel writes is what the codec reads.
    static QString lineWord(const char* source) { return O_OCommandVocabulary::lineWord(source); }
    static const O_OCommandVocabulary& kindWords() { return *O_OCommandVocabulary::current(); }

    // The task tables and the numbering on the GUI side of the page. Every
    // table of the host, and every table entered later, reaches the panel
    // with its current row; the numbering drives the version map.
    void setHost(O_OTaskTableHost* host);
    O_OTaskTableHost* host() const;

    void createInitAttributeType(AttributeType kind);
    void createAttributeType(AttributeType kind, int layer, int status);
    int analysisCommand(QString& detail, AttributeType& kind);
    void attributeToCommand();
    void attributeToCentral(const QString& detail, const QString& annotation);
    void clearContentsBelowRow(int row);
    // Empties the panel: no rows, no line, no kind.
    void clear();

    void setItemComboBoxCurrentIndexAndChanged(int layer, int status) override;
    Q_INVOKABLE void layerChanged(int layer, int status) override;
    Q_INVOKABLE void textChanged(int row, int column) override;
    Q_INVOKABLE void qDebugObjcect(QObject* object);

    // Shared number composers: a data-register name ("A0".."E9") or the
    // number clamped.
    void addDataReg(QString& out, int max, int row);
    void addDoubleDataReg(QString& out, double max, double min, int intDigits, int decimals, QString text);

    // The firmware forms offered per command kind.
    void setVersion(const QVersionNumber& version);
    void setVersion4_8();
    void setVersion5_4();
    void setVersion5_5();
    void setVersionLatest();
    void setVersion(int kind, const QVersionNumber& version);
    void setVersion(const QString& text);
    // The lowest firmware a command line's form needs (counter lines only;
    // empty for the rest); the task encoder applies the same rule.
    static QVersionNumber judgeVersion(const QString& detail);

    bool get_isAttributeInit() const;
    int getAttributeType() const;

    // The task number of the table the shown line belongs to (the shown page
    // when no line is taken), -1 when unknown.
    int editedTask() const;

    // One entry per command kind: its row builder, parser and composer.
    // Kinds without an entry have no rows.
    struct KindEntry {
        void (*build)(O_OAttributeTableModel* panel, int kind, int layer, int status);
        void (*parse)(O_OAttributeTableModel* panel, QString& detail);
        void (*compose)(O_OAttributeTableModel* panel);
    };
    static const KindEntry* kindEntry(int kind);

    // Row builders, parsers and composers of the command kinds.
    void timerDelayAttribute(int layer, int status);
    void timerDelayAnalysis(QString& detail);
    void timerDelayCommand();
    void timerAttribute();
    void timerAnalysis(QString& detail);
    void timerCommand();
    void MTimerCounterAttribute();
    void MTimerCounterAnalysis(QString& detail);
    void MTimerCounterCommand();
    void CoderAttribute();
    void CoderAnalysis(QString& detail);
    void CoderCommand();
    void jumpAttribute(int layer, int status);
    void jumpAnalysis(QString& detail);
    void jumpCommand();
    void loopAttribute(int layer, int status);
    void loopAnalysis(QString& detail);
    void loopCommand();
    void TaskControlAttribute();
    void TaskControlAnalysis(QString& detail);
    void TaskControlCommand();
    void historyAttribute(int layer, int status);
    void historyAnalysis(QString& detail);
    void historyCommand();
    void ExternalHardwareAttribute();
    void ExternalHardwareAnalysis(QString& detail);
    void ExternalHardwareCommand();
    void shortcutVariableAttribute(int layer, int status);
    void shortcutVariableAnalysis(QString& detail);
    void shortcutVariableCommand();
    void DateAttribute(int layer, int status);
    void DateAnalysis(QString& detail);
    void DateCommand();
    void TXCommandAttribute();
    void TXCommandAnalysis(QString& detail);
    void TXCommandCommand();
    void TWCommandAttribute();
    void TWCommandAnalysis(QString& detail);
    void TWCommandCommand();
    void waitIfScanAttribute(int kind, int layer, int status);
    void waitIfScanAnalysis(QString& detail);
    void waitIfScanCommand();
    void CCounterAttribute(int layer, int status);
    void CCounterAnalysis(QString& detail);
    void CCounterCommand();
    void outputAttribute(int layer, int status);
    void outputAnalysis(QString& detail);
    void outputCommand();
    void combinedAttribute(O_OCommandTableModel::AttributeType kind);
    void combinedAnalysis(QString& detail);
    void combinedCommand();
    void PulseCommandAttribute(int layer, int status);
    void PulseCommandAnalysis(QString& detail);
    void PulseCommandCommand();

    // Persistent: a line moved by an edit above it keeps receiving its edits.
    QPersistentModelIndex editedIndex;
    QMap<int, QVersionNumber> versionMap;
    bool changed = false;
    QElapsedTimer composeTimer;
    bool isAttributeInit = false;
    int attributeType = Undefined;

signals:
    void changedChanged();
    void isAttributeInitChanged();
    void attributeTypeChanged();
    // A user's choice the panel cannot write; for the bottom message window.
    void message(const QString& text);

public slots:
    void centralToAttribute(const QModelIndex& current, const QModelIndex& previous, QString detail,
                            const QString& annotation);
    void set_isAttributeInit(bool isAttributeInit);

private:
    void setChanged(bool changed);
    void setKind(int kind);
    void setHeader(const QString& text);
    void connectTable(O_OTaskTableModel* table);
    void onTaskTypeChanged();
    // Composes now, whatever the guard says; a pending compose is dropped.
    void composeNow();
    // Writes what a guarded compose left in the rows before the panel moves on.
    void flushPendingCompose();
    O_OTaskTableModel* editedTable() const;
    bool isShortcutVariableTable() const;
    int taskTypeInForce() const;

    // Short forms of the cell setters the families use.
    void nameRow(int row, const QString& name);
    QString value(int row) const;
    QString limit(double max, double min, int intDigits, int decimals, int row);
    int choice(int row) const;
    void nameShortcutPulseRows(int status);
    // A year typed in full (2000 to 2099) keeps its last two digits.
    void shortenYear(int row);
    // The point of a TX switch value: a number up to 30, or every point.
    QString txPointText(int row);
    // Conditions of Wait, Scan and If: the condition of a row 0 item (Scan's
    // task item is TaskCondition), and the rows each choice makes.
    static constexpr int TaskCondition = 100;
    static int conditionOf(int kind, int item);
    void conditionRows(int kind, int condition);
    void conditionLayer2(int condition, int status);
    void conditionLayer3(int condition, int row2Item, int status);
    QString comboText(int row) const;
    QString conditionBody(int kind, int condition);
    void conditionCompare(const QString& text);
    void conditionEdge(const QString& text);
    // Counter: the rows of a reference object and of an operand, and a
    // counter operand ("Ls" is counter 99).
    void counterReferenceRows(int reference);
    void counterOperandRow(int row, int status);
    QString counterOperand(int row, bool bigNumbersAreLs);
    // Output: the analog rows below rows 2, 3 and 4.
    void outputAnalogRows(bool v55, int status);
    void outputValueRow(bool v55, int status);
    void outputOperandRows(int row2Item, int status);
    // Pulse: the rows of a mode, of a unit and of a value; the distance text.
    void pulseModeRows(int mode);
    void pulseUnitRows(int unitRow, int unit);
    void pulseValueRow(int unit, int row, int mode);
    QString pulseDistance(int unit, int mode, int row, bool location);
    bool editedTaskIsScan() const;
    // Rebuilds the rows from the line's own text, as when it was taken.
    void showLineAgain();

    QPointer<O_OTaskTableHost> m_host;
    QMetaObject::Connection m_hostTaskType;
    QMetaObject::Connection m_hostTableAdded;
    QTimer* m_pendingCompose = nullptr;
};
