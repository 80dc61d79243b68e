#pragma once

#include "UiMade.h"

#include <QList>
#include <QPointer>
#include <QQuickItem>
#include <QString>

class O_OLayout;
class O_OLineEdit;
class O_OPLCDevice;
class O_OTextCenterAuto;
class PageHeader;
class QQuickRectangle;
class QTimer;

// The page on which the PLC and Lua tabs choose their device: the PLC's
// Modbus address and serial port, or a registered cloud or WiFi-direct
// device from the list below. Each serial choice is written at once into the
// PLC program document, in worker thread 0, in the order the user made them;
// the page opens no link itself. GUI thread only.
class PagePointDevice : public QQuickItem
{
    Q_OBJECT
public:
    // The dynamic property of the list view that holds the listed devices'
    // texts, one {id, postscript} map per row, for the entries to read.
    static const char* const entriesProperty;
    static constexpr int fillDelayMs = 10;
    static constexpr int retryMs = 200;
    static constexpr int retryLimit = 9;

    explicit PagePointDevice(QQuickItem* parent = nullptr);
    ~PagePointDevice() override;

    PageHeader* pageHeader = nullptr;
    QQuickItem* listView = nullptr;
    QQuickRectangle* background = nullptr;
    O_OLineEdit* addressInput = nullptr;
    // Reached by the tests and the owners' screens.
    QQuickItem* autoSerialButton = nullptr;
    QQuickItem* pointSerialButton = nullptr;
    O_OLineEdit* portInput = nullptr;
    O_OLineEdit* baudInput = nullptr;
    QQuickItem* dataBitBox = nullptr;
    QQuickItem* parityBox = nullptr;
    QQuickItem* stopBitBox = nullptr;
    QQuickRectangle* overlay = nullptr;
    // The line under the settings, null until an owner has one to show.
    O_OTextCenterAuto* hintLine = nullptr;

    // The captions of the two serial choices, as the page shows them.
    static QString autoSerialText();
    static QString pointSerialText();

    // The texts entry `row` of `view` shows: the id and the postscript.
    static QString entryId(QQuickItem* view, int row);
    static QString entryPostscript(QQuickItem* view, int row);

    void refresh();
    // A line under the settings for what the list cannot offer (the Lua
    // tab's module on a cable is in no list).
    void showHint(const QString& text);
    void setAddress(const QString& text);
    // From any thread: the input follows on the GUI thread.
    void setAddress(unsigned short address);

private:
    void buildSettingsRow(O_OLayout* row);
    void fillEntry(int row);
    void stopRetries();
    // Runs `change` on the program document in its thread, after every
    // change posted before it.
    // The owner's kind, from its list view's "deviceTpye": 1 the PLC tab,
    // 2 the Lua tab, 0 none.
    static constexpr int Air724Page = 2;
    int pageKind() const;
    void postSetting(int setting, const QString& text);
    template<typename Change>
    void post(Change change);
    template<typename Change>
    void postAir724(Change change);

    QList<QPointer<QTimer>> retries;
    O_OLayout* column = nullptr;
    // The list view, the radio buttons and the boxes.
    UiMade made;
};
