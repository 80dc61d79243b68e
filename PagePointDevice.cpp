/*
 * Builds a page with a header, a row of address and serial settings, and a list of the devices
 * that have an IMEI or a WiFi-direct page. Edits travel outwards as queued calls to the PLC
 * document or, when the list's page kind is Air724Page, to the Air724 device. Registry changes
 * travel inwards: refresh stores the entries on the list as a dynamic property, then prompts the
 * rows, once they exist, to read them. The retry timers for rows not yet built are shared state
 * that refresh and the destructor clear.
 */
#include "PagePointDevice.h"

#include "Kv.h"
#include "La.h"
#include "O_O.h"
#include "O_OAir724.h"
#include "O_OAir724Device.h"
#include "O_ODevicePLCPlus.h"
#include "O_OLayout.h"
#include "O_OLineBottom.h"
#include "O_OLineEdit.h"
#include "O_OPLC.h"
#include "O_OPLCDevice.h"
#include "O_OTextCenterAuto.h"
#include "O_OUi.h"
#include "PageHeader.h"
#include "Tr.h"
#include "Ui.h"

#include <QColor>
#include <QFontMetricsF>
#include <QJsonObject>
#include <QTimer>
#include <QVariantMap>
#include <QtQuick/private/qquicklistview_p.h>
#include <QtQuick/private/qquickmousearea_p.h>
#include <QtQuick/private/qquickrectangle_p.h>
#include <QtQuickTemplates2/private/qquickcombobox_p.h>
#include <QtQuickTemplates2/private/qquickcontrol_p.h>
#include <QtQuickTemplates2/private/qquickradiobutton_p.h>
#include <QtQuickTemplates2/private/qquicktooltip_p.h>

#include <algorithm>
#include <cmath>

// refresh writes the entries under this name and entryAt reads them back; with differing names
// each lookup would come back empty.
const char* const PagePointDevice::entriesProperty = "pointEntries";

namespace {

const QString wifiDirectPath = QStringLiteral(":/PLC_WiFi");
const QString idKey = QStringLiteral("id");
const QString noteKey = QStringLiteral("postscript");

O_OTextCenterAuto* pointLabel(const QString& text)
{
    auto* label = new O_OTextCenterAuto;
    label->setText(text);
    return label;
}

constexpr int labelPixelSize = 12;
constexpr int hintHeight = 30;

// A radio button's caption on two lines where the button is high enough and
// each word fits, else drawn smaller until it fits the button: "Point
// Serial Port" on one line was cut to "Point Serial …".
void fitCaption(QQuickItem* item)
{
    // A plain item, used where the factory made no button, has no caption to fit.
    auto* control = qobject_cast<QQuickControl*>(item);
    if (!control)
        return;
    auto* label = qobject_cast<QQuickText*>(control->contentItem());
    if (label) {
        label->setWrapMode(QQuickText::WordWrap);
        label->setMaximumLineCount(2);
        // The style's margins above and below leave no room for a second line.
        control->setTopPadding(0);
        control->setBottomPadding(0);
    }
    // The full size is taken once and each fit starts from it, so a caption shrunk in a narrow
    // button grows again when the button widens. A font set in points reports pixel size -1, hence
    // the 16.
    const int full = control->font().pixelSize() > 0 ? control->font().pixelSize() : 16;
    auto fit = [control, label, full] {
        QFont font = control->font();
        font.setPixelSize(full);
        const QString text = control->property("text").toString();
        // What the caption can use: the available width less the spacing and the content's offset
        // past the left padding. With 100, 6 and 24 that leaves 70.
        const qreal room = control->availableWidth() - control->spacing()
                           - (control->contentItem() ? control->contentItem()->x() - control->leftPadding() : 0);
        const qreal need = QFontMetricsF(font).horizontalAdvance(text);
        // The largest size at which two lines fit the height and each word the width.
        auto twoLineSize = [&]() -> int {
            // Tries sizes downwards from full to 10. Without a text label the loop does not start
            // and the result is 0, which selects the one-line scaling.
            for (int size = full; label && size >= labelPixelSize - 2; --size) {
                QFont smaller = font;
                smaller.setPixelSize(size);
                const QFontMetricsF metrics(smaller);
                if (metrics.lineSpacing() * 2 > control->availableHeight())
                    continue;
                // Wrapping happens only between words, so the widest single word decides whether a
                // size fits.
                qreal widestWord = 0;
                for (const QString& word : text.split(QLatin1Char(' ')))
                    widestWord = std::max(widestWord, metrics.horizontalAdvance(word));
                if (widestWord <= room)
                    return size;
            }
            return 0;
        };
        // A caption that fits on one line keeps the full size. Otherwise two lines are preferred,
        // then scaling with a floor of 10: at full 16 and room 70, a need of 100 gives 11, while a
        // need of 140 gives 8 and is raised to 10.
        if (room > 0 && need > room) {
            const int twoLines = twoLineSize();
            font.setPixelSize(twoLines > 0 ? twoLines : std::max(labelPixelSize - 2, int(full * room / need)));
        }
        // A new font can change the sizes this handler listens to; leaving an equal font alone
        // lets the fitting settle.
        if (font != control->font())
            control->setFont(font);
    };
    QObject::connect(control, &QQuickControl::availableWidthChanged, control, fit);
    QObject::connect(control, &QQuickControl::availableHeightChanged, control, fit);
    fit();
    // Still cut at the smallest size: the whole caption when hovered.
    auto* tip = qobject_cast<QQuickToolTipAttached*>(qmlAttachedPropertiesObject<QQuickToolTip>(control, true));
    if (!tip)
        return;
    tip->setText(control->property("text").toString());
    QObject::connect(control, &QQuickControl::hoveredChanged, tip, [control, tip] { tip->setVisible(control->isHovered()); });
}

O_OLineEdit* pointInput(const QString& hint)
{
    auto* input = new O_OLineEdit;
    input->setPlaceholderText(hint);
    // At the size of the labels beside it, the hint too.
    input->setLargestPixelSize(labelPixelSize);
    return input;
}

QQuickItem* pointBox(UiMade& made, const QStringList& entries)
{
    auto* box = qobject_cast<QQuickComboBox*>(made.keep(Ui::instance()->create(Ui::ComboBox)));
    // An empty item keeps the cell in place when there is no combo box, and the handlers' cast
    // later skips it.
    if (!box)
        return new QQuickItem;
    box->setModel(entries);
    box->setCurrentIndex(0);
    return box;
}

// A null view, a row out of range or a list without entries gives an empty map, so entryId and
// entryPostscript return empty strings instead of failing.
QVariantMap entryAt(QQuickItem* view, int row)
{
    return view ? view->property(PagePointDevice::entriesProperty).toList().value(row).toMap() : QVariantMap();
}

} // namespace

PagePointDevice::PagePointDevice(QQuickItem* parent)
    : QQuickItem(parent)
{
    background = new QQuickRectangle(this);
    background->setZ(-1);
    O_OUi::anchorsFill(background, this);

    column = new O_OLayout(O_OLayout::Column, O_OLayout::golbalLimit, this);
    O_OUi::anchorsFill(column, this);

    pageHeader = new PageHeader;
    pageHeader->setZ(1);
    pageHeader->title->setText(Tr::instance()->pointDevice);
    column->push_back(pageHeader, La(La::Fill), La(La::Fixed, 50));

    auto* row = new O_OLayout(O_OLayout::Row, O_OLayout::golbalLimit, nullptr);
    column->push_back(row, La(La::Fill), La(La::Fixed, 50));
    new O_OLineBottom(row);
    buildSettingsRow(row);

    listView = qobject_cast<QQuickItem*>(
        made.keep(Ui::instance()->create(Ui::ListView, QStringLiteral("PagePointDeviceItem"))));
    // refresh writes to the list without a null check, so a plain item takes its place if the
    // factory gives none.
    if (!listView)
        listView = new QQuickItem;
    if (auto* view = qobject_cast<QQuickListView*>(listView)) {
        view->setReuseItems(true);
        view->setSpacing(2);
    }
    // Without clipping, rows scrolled past the top would be drawn over the settings row.
    listView->setClip(true);
    column->push_back(listView, La(La::Fill), La(La::Fill));
    row->refresh();
    column->refresh();

    // The signal reports later changes only; the direct call below fills the list with the records
    // already there.
    connect(Kv::instance(), &Kv::deviceInfosChanged, this, &PagePointDevice::refresh);
    refresh();
}

PagePointDevice::~PagePointDevice()
{
    stopRetries();
}

void PagePointDevice::buildSettingsRow(O_OLayout* row)
{
    Tr* tr = Tr::instance();
    auto* addressGroup = new O_OLayout(O_OLayout::Row, O_OLayout::golbalLimit, nullptr);
    addressInput = pointInput(QStringLiteral("01"));
    // The label as wide as its text at a legible size; the address takes the rest.
    // English words are set apart ("Modbus Address:"); Chinese ones run together.
    const QString addressText = tr->joined(QStringLiteral("Modbus"), tr->address) + QLatin1Char(':');
    QFont labelFont;
    labelFont.setPixelSize(labelPixelSize);
    // The text's width at the label size, rounded up, plus 4 to spare: 83.3 gives a cell of 88.
    addressGroup->push_back(pointLabel(addressText),
                            La(La::Fixed, std::ceil(QFontMetricsF(labelFont).horizontalAdvance(addressText)) + 4),
                            La(La::Fill));
    addressGroup->push_back(addressInput, La(La::Fill), La(La::Fill));
    row->push_back(addressGroup, La(La::WidthPart, 8), La(La::Fill));

    autoSerialButton = qobject_cast<QQuickItem*>(made.keep(Ui::instance()->create(Ui::RadioButton)));
    pointSerialButton = qobject_cast<QQuickItem*>(made.keep(Ui::instance()->create(Ui::RadioButton)));
    if (!autoSerialButton)
        autoSerialButton = new QQuickItem;
    if (!pointSerialButton)
        pointSerialButton = new QQuickItem;
    autoSerialButton->setProperty("text", autoSerialText());
    autoSerialButton->setProperty("checked", true);
    pointSerialButton->setProperty("text", pointSerialText());
    // The tooltip copies the caption once inside fitCaption, so the texts have to be set before
    // this.
    fitCaption(autoSerialButton);
    fitCaption(pointSerialButton);
    // Both belong to the row, so checking one unchecks the other.
    row->push_back(autoSerialButton, La(La::WidthPart, 8), La(La::Fill));
    row->push_back(pointSerialButton, La(La::WidthPart, 8), La(La::Fill));

    auto* serialGroup = new O_OLayout(O_OLayout::Row, O_OLayout::golbalLimit, nullptr);
    portInput = pointInput(QStringLiteral("COM1"));
    baudInput = pointInput(QStringLiteral("115200"));
    // Shown but not editable, and no change handler is connected to it below.
    baudInput->setEnabled(false);
    dataBitBox = pointBox(made, {QStringLiteral("8"), QStringLiteral("7")});
    parityBox = pointBox(made, {QStringLiteral("N"), QStringLiteral("O"), QStringLiteral("E")});
    stopBitBox = pointBox(made, {QStringLiteral("1"), QStringLiteral("2")});
    const QList<QQuickItem*> cells = {
        pointLabel(QCoreApplication::translate("PagePointDevice", "Port Name", "端口名称") + QLatin1Char(':')),
        portInput,
        pointLabel(tr->baudRate + QLatin1Char(':')),
        baudInput,
        pointLabel(tr->joined(tr->data, tr->bit) + QLatin1Char(':')),
        dataBitBox,
        pointLabel(tr->joined(tr->parity, tr->bit) + QLatin1Char(':')),
        parityBox,
        pointLabel(tr->joined(tr->stop, tr->bit) + QLatin1Char(':')),
        stopBitBox};
    for (QQuickItem* cell : cells)
        serialGroup->push_back(cell, La(La::Fill), La(La::Fill));
    row->push_back(serialGroup, La(La::Fill), La(La::Fill));
    serialGroup->refresh();
    addressGroup->refresh();

    // Above the ten cells, outside the group's layout: with the search
    // chosen, the serial fields take no input.
    overlay = new QQuickRectangle(serialGroup);
    overlay->setColor(QColor(Qt::lightGray));
    overlay->setOpacity(0.45);
    overlay->setZ(1);
    O_OUi::anchorsFill(overlay, serialGroup);
    // A rectangle alone lets presses through; the mouse area takes them. Hiding the overlay hides
    // the area too, which frees the fields again.
    auto* catcher = new QQuickMouseArea(overlay);
    O_OUi::anchorsFill(catcher, overlay);

    // No handler runs while the page is built: the starting choices are the
    // document's defaults.
    connect(addressInput, &QQuickTextInput::textChanged, this, [this] {
        const QString text = addressInput->text();
        const unsigned value = text.toUShort();
        // Values from 256 up are put back to "01". That setText runs this handler again and posts
        // address 1, so the outer call must return here. Text that is no number, an empty field
        // included, reads as 0.
        if (value >= 256) {
            addressInput->setText(QStringLiteral("01"));
            return;
        }
        const quint16 address = quint16(value);
        // The module is no Modbus slave: on the Lua tab the address is not
        // the PLC's to change.
        if (pageKind() == Air724Page)
            return;
        // The comparison is made inside the queued call, against the address the document has by
        // then, so a repeated value causes no second change.
        post([address](O_OPLCDevice* document) {
            if (document->modbusAddress == address)
                return;
            document->modbusAddress = address;
            if (document->devicePLCPlus)
                document->devicePLCPlus->setModbusAddress(address);
            // Last, so that listeners find both the document and its PLC object already changed.
            emit document->modbusAddressChanged();
        });
    });
    connect(portInput, &QQuickTextInput::textChanged, this, [this] {
        QString name = portInput->text();
        // "COM 3" is taken as "COM3".
        name.remove(QLatin1Char(' '));
        // Emptied: the owner takes the first port listed (a Linux machine
        // has no COM1).
        name = O_O::checkComName(name);
        postSetting(0, name);
    });
    // Each box is paired with its key in serialSettings. The port uses 0, and this page posts
    // nothing under 1.
    const QList<QPair<QQuickItem*, int>> boxes = {{dataBitBox, 2}, {parityBox, 3}, {stopBitBox, 4}};
    for (const auto& box : boxes) {
        auto* combo = qobject_cast<QQuickComboBox*>(box.first);
        if (!combo)
            continue;
        const int setting = box.second;
        connect(combo, &QQuickComboBox::currentTextChanged, this, [this, combo, setting] {
            // Read now and passed by value, because the queued change may run after the box has
            // moved on.
            const QString text = combo->currentText();
            postSetting(setting, text);
        });
    }
    if (auto* radio = qobject_cast<QQuickAbstractButton*>(autoSerialButton)) {
        // Watching one button covers both choices, since checking the other unchecks this one. The
        // overlay starts visible, which matches the button's starting state.
        connect(radio, &QQuickAbstractButton::checkedChanged, this, [this, radio] {
            const bool search = radio->isChecked();
            overlay->setVisible(search);
            // 1 stands for the search, 0 for the port given in the fields.
            const int type = search ? 1 : 0;
            if (pageKind() == Air724Page) {
                postAir724([type](O_OAir724Device* device) { device->serialPortPlcType = type; });
                return;
            }
            post([type](O_OPLCDevice* document) {
                if (document->serialPortPlcType == type)
                    return;
                document->serialPortPlcType = type;
                emit document->serialPortPlcTypeChanged();
            });
        });
    }
}

namespace {

// Chinese words run together; English ones are set apart.
QString serialChoice(const QString& first)
{
    const QString& port = Tr::instance()->serialPort;
    // The first character of the translated word decides: "Serial Port" begins with a Latin letter
    // and gets a space before it, a Chinese word does not. An empty word counts as not Latin.
    const bool latin = !port.isEmpty() && port.at(0).script() == QChar::Script_Latin;
    return latin ? first + QLatin1Char(' ') + port : first + port;
}

} // namespace

QString PagePointDevice::autoSerialText()
{
    return serialChoice(Tr::instance()->Auto);
}

QString PagePointDevice::pointSerialText()
{
    return serialChoice(Tr::instance()->pointZD);
}

// Read from the list at each call, so an edit goes to the tab that is open when it is made. A list
// without the property counts as kind 0.
int PagePointDevice::pageKind() const
{
    return listView ? listView->property("deviceTpye").toInt() : 0;
}

void PagePointDevice::postSetting(int setting, const QString& text)
{
    // Each tab keeps its own serial choices: the Lua tab's module must not
    // move the PLC tab's link, nor the other way round.
    if (pageKind() == Air724Page)
        postAir724([setting, text](O_OAir724Device* device) { device->serialSettings.insert(setting, text); });
    else
        post([setting, text](O_OPLCDevice* document) { document->serialSettings.insert(setting, text); });
}

// Runs the change in the device's own thread from its event queue. The device is the context, so a
// call still waiting when it is destroyed is dropped, as is the change when there is no device. A
// change must carry plain values, not pointers to this page's fields, because it may outlive the
// page.
template<typename Change>
void PagePointDevice::postAir724(Change change)
{
    O_OAir724Device* device = O_OAir724::instance()->device;
    if (!device)
        return;
    QMetaObject::invokeMethod(
        device, [device, change] { change(device); }, Qt::QueuedConnection);
}

// The counterpart for the PLC document, with the same rules: no document, no change, and only
// values captured.
template<typename Change>
void PagePointDevice::post(Change change)
{
    O_OPLCDevice* document = O_OPLC::instance()->plcDevice;
    if (!document)
        return;
    // Queued even when the document is in this thread: every change keeps
    // its place behind the ones made before it.
    QMetaObject::invokeMethod(
        document, [document, change] { change(document); }, Qt::QueuedConnection);
}

QString PagePointDevice::entryId(QQuickItem* view, int row)
{
    return entryAt(view, row).value(idKey).toString();
}

QString PagePointDevice::entryPostscript(QQuickItem* view, int row)
{
    return entryAt(view, row).value(noteKey).toString();
}

void PagePointDevice::stopRetries()
{
    for (const QPointer<QTimer>& timer : qAsConst(retries)) {
        // Timers that finished have deleted themselves and read as null here.
        if (timer) {
            timer->stop();
            timer->deleteLater();
        }
    }
    retries.clear();
}

void PagePointDevice::refresh()
{
    // Waiting timers hold row numbers of the previous list, so they go before the entries are
    // replaced.
    stopRetries();
    const QJsonObject records = Kv::instance()->deviceInfos;
    QVariantList entries;
    // Records of other kinds are skipped, so a row here is not the registry's row: with a serial
    // record first and an IMEI record second, entry 0 is the second record.
    for (auto it = records.constBegin(); it != records.constEnd(); ++it) {
        const QJsonObject record = it.value().toObject();
        QVariantMap entry;
        if (record.contains(Kv::IMEI))
            entry.insert(idKey, record.value(Kv::IMEI).toString());
        else if (record.contains(Kv::uiPath) && record.value(Kv::uiPath).toString().startsWith(wifiDirectPath))
            entry.insert(idKey, QStringLiteral("PLC_") + tr("WiFiDirect", "WiFi直连"));
        else
            continue;
        // A record without a note gets no key, and entryPostscript then returns an empty string.
        if (record.contains(Kv::postscript))
            entry.insert(noteKey, record.value(Kv::postscript).toString());
        entries.append(entry);
    }
    // Set before the model, so that rows built by the model change already find their entries.
    listView->setProperty(entriesProperty, entries);
    // The model is only a count. With as many entries as before the value is unchanged and the
    // view keeps its rows, so it is fillEntry that makes them read the new entries.
    listView->setProperty("model", entries.size());
    listView->setProperty("currentIndex", -1);
    const int count = entries.size();
    // Gives the view time to build its rows before they are looked up.
    QTimer::singleShot(fillDelayMs, this, [this, count] {
        auto* view = qobject_cast<QQuickListView*>(listView);
        for (int i = 0; i < count; ++i) {
            // itemAtIndex gives null for a row the view has not built, such as one far outside the
            // visible part; those rows get a timer of their own.
            if (view && view->itemAtIndex(i)) {
                fillEntry(i);
                continue;
            }
            auto* timer = new QTimer(this);
            timer->setInterval(retryMs);
            // Shared, because the count has to last from tick to tick outside the handler, whose
            // captures are constant.
            auto ticks = std::make_shared<int>(0);
            connect(timer, &QTimer::timeout, this, [this, view, timer, ticks, i] {
                if (view && view->itemAtIndex(i)) {
                    timer->stop();
                    timer->deleteLater();
                    fillEntry(i);
                } else if (*ticks > retryLimit) {
                    timer->stop();
                    timer->deleteLater();
                } else {
                    ++*ticks;
                }
            });
            // Registered so that the next refresh or the destructor can stop it early.
            retries.append(timer);
            timer->start();
        }
    });
}

void PagePointDevice::fillEntry(int row)
{
    auto* view = qobject_cast<QQuickListView*>(listView);
    QQuickItem* item = view ? view->itemAtIndex(row) : nullptr;
    if (!item)
        return;
    // Called by name, so the page needs no knowledge of the row's type; the row is prompted as if
    // the view had just recycled it.
    QMetaObject::invokeMethod(item, "reused");
}

void PagePointDevice::showHint(const QString& text)
{
    // The line is made on the first hint and kept; later hints only replace its text, so the list
    // moves down once.
    if (!hintLine) {
        hintLine = pointLabel(text);
        // Under the header and the settings row, above the list.
        column->insert(2, hintLine, La(La::Fill), La(La::Fixed, hintHeight));
        new O_OLineBottom(hintLine);
        // Places the new line and shifts the list below it.
        column->refresh();
        return;
    }
    hintLine->setText(text);
}

void PagePointDevice::setAddress(const QString& text)
{
    // Goes through the field's change handler, so the value is checked and posted like typed
    // input: "300" ends as "01".
    addressInput->setText(text);
}

void PagePointDevice::setAddress(unsigned short address)
{
    QPointer<PagePointDevice> self(this);
    // The field is touched in the application object's thread: at once when the caller is already
    // there, queued otherwise. The page may be gone by the time a queued call runs, hence the
    // guarded pointer. The number is written without padding, so 1 shows as "1".
    QMetaObject::invokeMethod(
        qApp,
        [self, address] {
            if (self)
                self->setAddress(QString::number(address));
        },
        Qt::AutoConnection);
}
