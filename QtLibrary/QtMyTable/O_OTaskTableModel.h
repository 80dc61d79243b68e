#pragma once

#include "O_OCommandTableModel.h"
#include "O_OTaskImageCodec.h"

#include <QJsonObject>
#include <QList>
#include <QMetaObject>
#include <QModelIndex>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QUndoStack>
#include <QVariant>

class QItemSelectionModel;
class QTimer;
class O_ODeviceBase;
class O_ODevicePLCPlus;
class O_OTaskTableHost;

// The columns of a task table.
constexpr int Command = 0;
constexpr int Explain = 1;
constexpr int Annotation = 2;

// One PLC task as an editable table of command lines, closed by its End row:
// at most 180 numbered rows, its own undo history, clipboard and search, and
// the texts it writes for program files and the controller's annotations.
class O_OTaskTableModel : public O_OCommandTableModel
{
    Q_OBJECT
    Q_PROPERTY(bool isError READ get_isError WRITE set_isError NOTIFY isErrorChanged)
    Q_PROPERTY(bool isSearched READ get_isSearched WRITE set_isSearched NOTIFY isSearchedChanged)
public:
    using Pair = QPair<QString, QString>;  // detail text, annotation

    static constexpr int MaxNumberedRows = 180;

    explicit O_OTaskTableModel(QObject* parent = nullptr);
    ~O_OTaskTableModel() override;

    // Ties the table to the page's published values and signals; a later
    // call replaces the earlier host.
    void setHost(O_OTaskTableHost* host);
    O_OTaskTableHost* host() const;
    bool isShortcutVariableTask() const;

    bool get_isError() const;
    bool get_isSearched() const;

    // Wholesale rewrites (not undoable; they drop the undo history).
    void initRow();
    void clearExcludeEnd();
    void copyFrom(O_OTaskTableModel* other);
    void modifyVerticalHeader();

    // Edits through the undo stack.
    void stackSetData(int row, int column, const QVariant& value, int role = Qt::DisplayRole);
    void stackInsertRows(int row, int count);
    void addCommand(const QList<Pair>& commands);
    void addCommand(const Pair& command);
    void addCommand(const QString& detail, const QString& annotation);
    void addCommand(O_OCommandTableModel::AttributeType type);
    Q_INVOKABLE void addCommandStr(const QString& name);

    // Selection helpers used by the page's keys.
    Q_INVOKABLE void up();
    Q_INVOKABLE void down();
    Q_INVOKABLE void setSearchText(const QString& text);
    void search();
    void searchOne(int row, int column);
    void setIsSearch(int row, int column, bool hit);
    void setIsError(int row, bool error);
    // True while any row carries an error mark.
    bool hasErrorRows() const;

    // Shortcut-variable definitions followed by the other tasks.
    void shortcutVarRow(int row);
    void shortcutVarOneToOther(O_OTaskTableModel* table, const QString& definition);
    void shortcutVariableToOther();

    // Text forms: program-file rows, the stored annotation text, and the
    // annotations read back from the controller (a copy of the driver's
    // annotation document, handed over on this table's thread).
    QString centralToFile() const;
    // Rebuilds the table from the rows a program file gave (detail text and
    // note, the End row last). Not undoable, and not a change of the program.
    void fileToCentral(const QList<Pair>& rows, bool task67);
    QString combineAnnotation() const;
    void stm32ANTToCentral(const QJsonObject& annotationDocument);

    // The task image, on this table's own thread: the driver's calls come
    // here queued, with what it knows of the controller, and take the result
    // back the same way. imageContext() adds what the table and its host
    // know: the numbering, the task number, the menu's run/stop default.
    O_OTaskImageContext imageContext(const QVersionNumber& firmware, const QString& typeText,
                                     bool olderBase = false) const;
    // The image text, or empty text; faulty rows are marked and reported.
    QString encodeImage(const O_OTaskImageContext& record, bool skipEmpty);
    // The encoder entry for callers that hold the controller's identity
    // already: the record is filled here, on the table's thread.
    QString encodeFor(const QVersionNumber& firmware, const QString& typeText, bool olderBase, bool skipEmpty);
    // Rebuilds the table from an uploaded image (check code included);
    // false, with the table kept, when the check code is wrong.
    bool applyImage(const QString& image, const O_OTaskImageContext& record,
                    const QJsonObject& annotationDocument = QJsonObject());

    // The driver's entry points, with what the controller said of itself
    // (firmware version, type text). They read the device on the calling
    // thread, which must be the device's, and touch the table only on its
    // own thread: the encoder runs where both are one thread (elsewhere it
    // refuses, empty, with a warning: the driver asks through encodeImage()
    // by a queued call instead); the decoder hands its copy over queued.
    // Both live beside the driver, whose library stands above this one.
    QString centralToStm32(O_ODevicePLCPlus* device, bool flag);
    void stm32ToCentral(O_ODevicePLCPlus* device, QString& image);
    // The older device base: the same encoder with its own slot differences;
    // its uploads are decoded on the table's thread, which is the device's.
    QString centralToStm32(O_ODeviceBase* device, bool flag);
    void stm32ToCentral(O_ODeviceBase* device, QString& image);

    // May a command line go to a controller of this firmware? Only counter
    // lines have forms some firmware lacks.
    static bool judgeVersion(const QVersionNumber& firmware, const QVersionNumber& required,
                             O_OCommandTableModel::AttributeType kind);
    static bool judgeVersion(const QVersionNumber& firmware, const QString& text);

    bool isError = false;
    QString searchText;
    bool isSearched = false;
    int numberedRowCount = 1;
    QTimer* propagationTimer = nullptr;
    QUndoStack undoStack;
    bool rowSignalsEnabled = true;
    int taskNumber = -1;

signals:
    void isErrorChanged();
    void isSearchedChanged();
    void cannotExceed180Line();
    void currentRowChanged(QModelIndex current, QModelIndex previous, QString detail, QString annotation);
    void forceLayout();
    void hasTableChanged();

public slots:
    void set_isError(bool isError);
    void set_isSearched(bool isSearched);
    // Writes the attribute panel's line. False when the line keeps its text
    // because the edit reads as another kind of command than the line's.
    bool attributeToCentral(QModelIndex index, QString detail, QString annotation);
    Q_INVOKABLE void undo();
    Q_INVOKABLE void redo();
    Q_INVOKABLE void copy();
    Q_INVOKABLE void cut();
    Q_INVOKABLE void paste();
    Q_INVOKABLE void deleted();
    Q_INVOKABLE void setItemSelectionModel(QItemSelectionModel* selectionModel);
    Q_INVOKABLE void selectedRow(int row);
    Q_INVOKABLE void selectedAll();
    Q_INVOKABLE void connectRowChanged();
    Q_INVOKABLE void clearSelection();
    void currentRowChangedSlot(const QModelIndex& current, const QModelIndex& previous);

private:
    QString text(int row, int column) const;
    // Blanks the TABs and line ends of an entered text and note; true, and
    // the user told, when there were any.
    bool blankBreaks(QString& detail, QString& annotation);
    void writeText(int row, int column, const QString& text);
    void selectRowAt(int row, bool current);
    void notifyRowChanged(const QModelIndex& current, const QModelIndex& previous);
    void showRowLimitMessage();
    void startPropagation();
    void refreshErrorFlag();

    QPointer<O_OTaskTableHost> m_host;
    QList<QMetaObject::Connection> m_hostConnections;
    QMetaObject::Connection m_currentRowConnection;
    QMetaObject::Connection m_rowNotifierConnection;
};
