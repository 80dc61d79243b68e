#include "O_OTaskMenuModel.h"

#include "O_O.h"
#include "O_OTaskMenu.h"

O_OTaskMenuModel::O_OTaskMenuModel(QObject* parent)
    : O_OTableBaseModel(parent, true)
{
    setColumnCount(2);
}

void O_OTaskMenuModel::setMenu(O_OTaskMenu* menu)
{
    m_menu = menu;
}

O_OTaskMenu* O_OTaskMenuModel::menu() const
{
    return m_menu;
}

int O_OTaskMenuModel::page() const
{
    for (int p = 0; p < O_OTaskMenu::PageCount; ++p) {
        if (title == O_OTaskMenu::pageTitle(p))
            return p;
    }
    return -1;
}

void O_OTaskMenuModel::setTaskMenuModel()
{
    title = objectName();
    if (!m_menu)
        m_menu = O_OTaskMenu::shared();
    if (!m_menu)
        return;
    switch (page()) {
    case O_OTaskMenu::RunStopPage:
        m_menu->pageRunStop = this;
        // The rows follow the numbering; the menu has resized its defaults
        // when this runs, on this thread.
        connect(m_menu, &O_OTaskMenu::numberingChanged, this, &O_OTaskMenuModel::onNumberingChanged,
                Qt::UniqueConnection);
        break;
    case O_OTaskMenu::SystemPage:
        m_menu->pageSystem = this;
        break;
    case O_OTaskMenu::CommunicationPage:
        m_menu->pageCommunication = this;
        break;
    case O_OTaskMenu::AnalogPage:
        m_menu->pageAnalog = this;
        break;
    case O_OTaskMenu::PulsePage:
        m_menu->pagePulse = this;
        break;
    default:
        break;
    }
    createModel();
    menuToModel();
}

void O_OTaskMenuModel::onNumberingChanged()
{
    createModel();
    menuToModel();
}

void O_OTaskMenuModel::createModel()
{
    const int p = page();
    if (p < 0 || !m_menu)
        return;
    const QList<O_OTaskMenu::MenuRow> rows = O_OTaskMenu::pageRows(p, m_menu->taskDefault.size());
    setRowCount(0);
    setRowCount(rows.size());
    for (int r = 0; r < rows.size(); ++r) {
        const O_OTaskMenu::MenuRow& row = rows.at(r);
        setItemText(r, 0, row.name);
        if (!row.items.isEmpty()) {
            setItemComboBox(r, 1, row.items, 0);
        } else {
            setItemText(r, 1, row.text);
            if (!row.mask.isEmpty())
                setItemInputMask(r, 1, row.mask);
        }
    }
}

void O_OTaskMenuModel::menuToModel()
{
    const int p = page();
    if (p < 0 || !m_menu)
        return;
    for (int r = 0; r < rowCount(); ++r) {
        const int index = m_menu->rowIndex(p, r);
        if (index >= 0) {
            // A baud rate the list lacks leaves the item shown before.
            bool listed = true;
            if (p == O_OTaskMenu::CommunicationPage && (r == 2 || r == 10)) {
                const QSerialPort& port = r == 2 ? m_menu->serialPort1 : m_menu->serialPort2;
                listed = data(r, 1, ComboBox).toStringList().contains(QString::number(port.baudRate()));
            }
            if (listed)
                setItemComboBoxCurrentIndex(r, index);
        } else if (p != O_OTaskMenu::RunStopPage) {
            setItemText(r, 1, m_menu->rowValue(p, r));
        }
    }
    if (p == O_OTaskMenu::RunStopPage)
        emit m_menu->taskDefaultChanged();
}

QString O_OTaskMenuModel::menuToFile() const
{
    QString text = title + QLatin1Char('\n');
    for (int r = 0; r < rowCount(); ++r) {
        const bool combo = data(r, 1, QuickType).toInt() == ComboBox;
        const QString value = combo ? getItemComboBoxCurrentString(r) : data(r, 1, Qt::DisplayRole).toString();
        text += QLatin1Char('\t') + data(r, 0, Qt::DisplayRole).toString() + QLatin1Char('\t') + value
                + QLatin1Char('\n');
    }
    return text;
}

void O_OTaskMenuModel::fileToMenu(QList<QString>& lines)
{
    if (!m_menu)
        return;
    m_menu->fileToMenu(title, lines);
    menuToModel();
}

void O_OTaskMenuModel::layerChanged(int row, int index)
{
    if (!m_menu)
        return;
    O_OTaskMenu* m = m_menu;
    setData(row, 1, index, ComboBoxCurrentIndex);
    switch (page()) {
    case O_OTaskMenu::RunStopPage:
        if (row >= 0 && row < m->taskDefault.size()) {
            m->taskDefault[row] = index ? 1 : 0;
            emit m->taskDefaultChanged();
        }
        break;
    case O_OTaskMenu::SystemPage:
        if (row == 0)
            m->language = index == 0 ? 25 : 31;
        break;
    case O_OTaskMenu::CommunicationPage:
        switch (row) {
        case 1: m->writeCmd1 = index ? 1 : 0; break;
        case 2: O_OTaskMenu::baudRateIndexToSerialPortInt(m->serialPort1, index); break;
        case 3: O_OTaskMenu::serialIndexToSerialPortInt(m->serialPort1, index); break;
        case 5: m->touchScreenMode = index != 0; break;
        case 7: m->remoteLink = index; break;
        case 9: m->writeCmd2 = index ? 1 : 0; break;
        case 10: O_OTaskMenu::baudRateIndexToSerialPortInt(m->serialPort2, index); break;
        case 11: O_OTaskMenu::serialIndexToSerialPortInt(m->serialPort2, index); break;
        default: break;
        }
        break;
    case O_OTaskMenu::AnalogPage:
        if (row == 0)
            m->inputFilter = index;
        else if (row == 1)
            m->tempDisplayInSrc1 = index;
        else if (row == 2)
            m->tempDisplayInSrc2 = index;
        break;
    case O_OTaskMenu::PulsePage:
        if (row >= 0 && row < 32) {
            O_OTaskMenu::PulseSetting& p = m->pulseSettings[row / 8];
            if (row % 8 == 1)
                p.unit = index;
            else if (row % 8 == 5)
                p.powerOnHoming = index;
            else if (row % 8 == 6)
                p.probeInput = index;
        }
        break;
    default:
        break;
    }
    m->markChanged();
}

void O_OTaskMenuModel::textChanged(int row, int column)
{
    Q_UNUSED(column)
    if (!m_menu)
        return;
    storeText(row);
    m_menu->markChanged();
}

void O_OTaskMenuModel::storeText(int row)
{
    O_OTaskMenu* m = m_menu;
    auto normalise = [this, row](double min, double max, int intDigits, int decimals = 0) {
        return doubleLimitToQString(max, min, intDigits, decimals, row);
    };
    switch (page()) {
    case O_OTaskMenu::SystemPage:
        if (row == 1)
            m->backlightMinutes = normalise(0, 99, 2).toInt();
        break;
    case O_OTaskMenu::CommunicationPage:
        if (row == 4)
            m->deviceAddress1 = normalise(0, 99, 2).toUInt();
        else if (row == 6)
            m->activeInterval1 = normalise(O_OTaskMenu::MinActiveInterval, O_OTaskMenu::MaxActiveInterval, 4).toUInt();
        else if (row == 12)
            m->deviceAddress2 = normalise(0, 99, 2).toUInt();
        else if (row == 13)
            m->activeInterval2 = normalise(O_OTaskMenu::MinActiveInterval, O_OTaskMenu::MaxActiveInterval, 4).toUInt();
        break;
    case O_OTaskMenu::AnalogPage:
        if (row == 3)
            m->analogConversion0 = data(row, 1, Qt::DisplayRole).toString();
        else if (row == 4)
            m->analogConversion1 = data(row, 1, Qt::DisplayRole).toString();
        break;
    case O_OTaskMenu::PulsePage:
        if (row >= 0 && row < 32) {
            O_OTaskMenu::PulseSetting& p = m->pulseSettings[row / 8];
            switch (row % 8) {
            case 2: p.subdivision = normalise(400, 59999, 5); break;
            case 3: p.distancePerLap = normalise(0, 999.99, 3, 2); break;
            case 4: p.accelerationTime = normalise(0, 2000, 4); break;
            case 7: p.homingSpeed = normalise(0, 9000, 4); break;
            default: break;
            }
        } else if (row == 33) {
            m->coder1Type = normalise(0, 9999, 4);
        } else if (row == 34) {
            m->coder1Length = normalise(0, 9999.99, 4, 2);
        } else if (row == 36) {
            m->coder2Type = normalise(0, 9999, 4);
        } else if (row == 37) {
            m->coder2Length = normalise(0, 9999.99, 4, 2);
        }
        break;
    default:
        break;
    }
}
