// The settings menu's pages: their rows, and their text in the program file.

#include "O_OTaskMenu.h"

#include "O_O.h"
#include "Tr.h"

#include <QCoreApplication>

namespace {

const QString menuDashes = QStringLiteral("------------------------------------");

QStringList menuTemperatureItems()
{
    QStringList items {O_OTaskMenu::menuTr("Close", "关闭"), QStringLiteral("NTC0-5K3470"), QStringLiteral("NTC1-5K3470"),
                       QStringLiteral("NTC0-10K3950"), QStringLiteral("NTC1-10K3950")};
    for (int r = 0; r <= 9; ++r)
        items << QStringLiteral("R0%1").arg(r);
    return items;
}

QStringList menuWriteCmdItems()
{
    const QString code = O_OTaskMenu::menuTr("Code", "码");
    return {QStringLiteral("06") + code, QStringLiteral("16") + code};
}

QStringList menuCloseOpen()
{
    return {O_OTaskMenu::menuTr("Close", "关闭"), O_OTaskMenu::menuTr("Open", "打开")};
}

QStringList menuAxisNames()
{
    return {O_OTaskMenu::menuTr("Xpulse", "X脉冲"), O_OTaskMenu::menuTr("Ypulse", "Y脉冲"),
            O_OTaskMenu::menuTr("Zpulse", "Z脉冲"), O_OTaskMenu::menuTr("Wpulse", "W脉冲")};
}

QString menuRowName(const char* english, const char* chinese)
{
    return O_OTaskMenu::menuTr(english, chinese) + QLatin1Char(':');
}

QString menuLimited(double value, double min, double max, int intDigits, int decimals = 0)
{
    return O_O::doubleLimitToQString(max, min, intDigits, decimals, value);
}

// A row line split at TAB, empty parts dropped: name and value.
QStringList menuParts(const QString& line)
{
    return line.split(QLatin1Char('\t'), Qt::SkipEmptyParts);
}

QString menuProblem(const QString& title, const QStringList& parts)
{
    return QCoreApplication::translate("O_OTaskMenu", "%1: \"%2\" is not a value of \"%3\", the line is skipped")
            .arg(title, parts.value(1), parts.value(0));
}

} // namespace

QString O_OTaskMenu::menuTr(const char* english, const char* chinese)
{
    return QCoreApplication::translate("O_OTaskMenuModel", english, chinese);
}

QList<O_OTaskMenu::MenuRow> O_OTaskMenu::pageRows(int page, int runStopRows)
{
    QList<MenuRow> rows;
    auto text = [&rows](const QString& name, const QString& value, const QString& mask = QString()) {
        rows << MenuRow {name, {}, value, mask};
    };
    auto combo = [&rows](const QString& name, const QStringList& items) { rows << MenuRow {name, items, {}, {}}; };

    switch (page) {
    case RunStopPage: {
        const Tr* w = Tr::instance();
        for (int i = 0; i < runStopRows; ++i)
            combo(w->task + QLatin1Char(':') + QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')), {w->stop, w->run});
        break;
    }
    case SystemPage:
        combo(menuRowName("Display Language", "显示语言"), {QStringLiteral("中文"), QStringLiteral("English")});
        text(menuRowName("Backlight Time min", "背光时间分钟"), QStringLiteral("00"));
        break;
    case CommunicationPage: {
        const QStringList bauds = baudRateTexts();
        text(QStringLiteral("----485-A1----"), menuDashes);
        combo(menuRowName("WriteCMD", "写指令"), menuWriteCmdItems());
        combo(menuRowName("Baud rate", "波特率"), bauds);
        combo(menuRowName("Data format", "数据格式"), serialFormatTexts());
        text(menuRowName("Device address", "设备地址"), QStringLiteral("01"));
        combo(menuRowName("Touch screen Mode", "触摸屏模式"), menuCloseOpen());
        text(menuRowName("Active Interval ms", "主动间隔毫秒"), QStringLiteral("0500"));
        combo(menuRowName("KV-Net", "科维网络"),
              {menuTr("Close", "关闭"), QStringLiteral("WIFI"), QStringLiteral("科维云4G")});
        text(QStringLiteral("----485-A2下载----"), menuDashes);
        combo(menuRowName("WriteCMD", "写指令"), menuWriteCmdItems());
        combo(menuRowName("Baud rate", "波特率"), bauds.mid(0, 9));
        combo(menuRowName("Data format", "数据格式"), serialFormatTexts());
        text(menuRowName("Device address", "设备地址"), QStringLiteral("02"));
        text(menuRowName("Active Interval ms", "主动间隔毫秒"), QStringLiteral("0500"));
        break;
    }
    case AnalogPage: {
        QStringList levels;
        for (int l = 0; l <= 5; ++l)
            levels << QString::number(l) + menuTr("level", "级");
        combo(menuRowName("Input Filter", "输入滤波"), levels);
        combo(menuRowName("Temperature display 1", "温度显示1"), menuTemperatureItems());
        combo(menuRowName("Temperature display 2", "温度显示2"), menuTemperatureItems());
        const QString conversion = menuTr("Analog Conversion", "模拟量转换");
        text(conversion + QStringLiteral("CH0:"), QStringLiteral("00-00/0000-0000"), QStringLiteral("00-00/0000-0000"));
        text(conversion + QStringLiteral("CH1:"), QStringLiteral("00-00/0000-0000"), QStringLiteral("00-00/0000-0000"));
        break;
    }
    case PulsePage: {
        QStringList probes;
        for (int x = 0; x <= 15; ++x)
            probes << QStringLiteral("X%1").arg(x, 2, 10, QLatin1Char('0'));
        for (const QString& axis : menuAxisNames()) {
            text(QStringLiteral("----") + axis + QStringLiteral("----"), menuDashes);
            combo(menuRowName("Unit", "单位"),
                  {QStringLiteral("mm"), menuTr("CircleQ", "圈"), menuTr("Ps", "脉冲数")});
            text(menuRowName("Coefficient of segmentation", "细分系数"), QStringLiteral("03500"));
            text(menuRowName("Each lap distance mm", "每圈距离毫米"), QStringLiteral("010.00"));
            text(menuRowName("Acceleration time ms", "加速时间毫秒"), QStringLiteral("1000"));
            combo(menuRowName("boot return to zero", "开机回零"),
                  {menuTr("Close", "关闭"), menuTr("Forward to Zero", "正向回零"), menuTr("Reverse to Zero", "反向回零")});
            combo(menuRowName("probe interface", "探针接口"), probes);
            text(menuRowName("Back to zero velocity", "回零速度"), QStringLiteral("3000"));
        }
        const QString coder = menuTr("Coder", "编码器");
        const QString typeWire = menuTr("Type", "类型") + QLatin1Char(' ') + menuTr("Wire", "线") + QLatin1Char(':');
        const QString distLen = menuRowName("Dist Len", "距离长度");
        for (int c = 1; c <= 2; ++c) {
            text(QStringLiteral("----") + coder + QString::number(c) + QStringLiteral("----"), menuDashes);
            text(typeWire, QStringLiteral("0400"));
            text(distLen, QStringLiteral("0100.00"));
        }
        break;
    }
    default:
        break;
    }
    return rows;
}

int O_OTaskMenu::rowIndex(int page, int row) const
{
    switch (page) {
    case RunStopPage:
        return row >= 0 && row < taskDefault.size() ? (taskDefault.at(row) ? 1 : 0) : -1;
    case SystemPage:
        return row == 0 ? (language == 25 ? 0 : 1) : -1;
    case CommunicationPage:
        switch (row) {
        case 1: return writeCmd1 ? 1 : 0;
        case 2: return serialPortToBaudRateIndexInt(serialPort1);
        case 3: return serialPortToSerialIndexInt(serialPort1);
        case 5: return touchScreenMode ? 1 : 0;
        case 7: return qBound(0, remoteLink, 2);
        case 9: return writeCmd2 ? 1 : 0;
        case 10: return serialPortToBaudRateIndexInt(serialPort2);
        case 11: return serialPortToSerialIndexInt(serialPort2);
        default: return -1;
        }
    case AnalogPage:
        switch (row) {
        case 0: return qBound(0, inputFilter, 5);
        case 1: return qBound(0, tempDisplayInSrc1, int(R09));
        case 2: return qBound(0, tempDisplayInSrc2, int(R09));
        default: return -1;
        }
    case PulsePage: {
        if (row >= 32)
            return -1;
        const PulseSetting p = pulseSettings.value(row / 8);
        switch (row % 8) {
        case 1: return qBound(0, p.unit, 2);
        case 5: return qBound(0, p.powerOnHoming, 2);
        case 6: return qBound(0, p.probeInput, 15);
        default: return -1;
        }
    }
    default:
        return -1;
    }
}

QString O_OTaskMenu::rowValue(int page, int row) const
{
    const int index = rowIndex(page, row);
    if (index >= 0) {
        // The baud rate as it is, also where the list lacks it, so that the
        // file holds the port's real setting.
        if (page == CommunicationPage && (row == 2 || row == 10))
            return QString::number((row == 2 ? serialPort1 : serialPort2).baudRate());
        const QList<MenuRow> rows = pageRows(page, taskDefault.size());
        return rows.value(row).items.value(index);
    }
    switch (page) {
    case SystemPage:
        return row == 1 ? menuLimited(backlightMinutes, 0, 99, 2) : QString();
    case CommunicationPage:
        switch (row) {
        case 4: return menuLimited(deviceAddress1, 0, 99, 2);
        case 6: return menuLimited(activeInterval1, MinActiveInterval, MaxActiveInterval, 4);
        case 12: return menuLimited(deviceAddress2, 0, 99, 2);
        case 13: return menuLimited(activeInterval2, MinActiveInterval, MaxActiveInterval, 4);
        default: return menuDashes;
        }
    case AnalogPage:
        return row == 3 ? analogConversion0 : row == 4 ? analogConversion1 : QString();
    case PulsePage: {
        if (row >= 32) {
            switch (row) {
            case 33: return coder1Type;
            case 34: return coder1Length;
            case 36: return coder2Type;
            case 37: return coder2Length;
            default: return menuDashes;
            }
        }
        const PulseSetting p = pulseSettings.value(row / 8);
        switch (row % 8) {
        case 2: return p.subdivision;
        case 3: return p.distancePerLap;
        case 4: return p.accelerationTime;
        case 7: return p.homingSpeed;
        default: return menuDashes;
        }
    }
    default:
        return QString();
    }
}

QString O_OTaskMenu::pageToFile(int page) const
{
    QString text = pageTitleInFile(page) + QLatin1Char('\n');
    const QList<MenuRow> rows = pageRows(page, taskDefault.size());
    for (int r = 0; r < rows.size(); ++r)
        text += QLatin1Char('\t') + rows.at(r).name + QLatin1Char('\t') + rowValue(page, r) + QLatin1Char('\n');
    return text;
}

QString O_OTaskMenu::menuToFile() const
{
    QString text;
    for (int page : {RunStopPage, SystemPage, CommunicationPage, AnalogPage, PulsePage})
        text += pageToFile(page);
    return text;
}

bool O_OTaskMenu::fileToMenu(const QString& title, QList<QString>& lines, QStringList* problems)
{
    const int page = pageOfTitleLine(title);
    switch (page) {
    case RunStopPage: {
        const QString run = Tr::instance()->run;
        int i = 0;
        for (const QString& line : qAsConst(lines)) {
            const QStringList parts = menuParts(line);
            if (parts.size() < 2)
                continue;
            if (i >= taskDefault.size())
                break;
            taskDefault[i++] = parts.at(1) == run ? 1 : 0;
        }
        emit taskDefaultChanged();
        break;
    }
    case SystemPage:
        readSystemLines(lines, problems);
        break;
    case CommunicationPage:
        readCommunicationLines(lines, problems);
        break;
    case AnalogPage:
        readAnalogLines(lines, problems);
        break;
    case PulsePage:
        readPulseLines(lines, problems);
        break;
    default:
        return false;
    }
    return true;
}

void O_OTaskMenu::readSystemLines(QList<QString>& lines, QStringList* problems)
{
    for (const QString& line : qAsConst(lines)) {
        const QStringList parts = menuParts(line);
        if (parts.size() < 2)
            continue;
        if (parts.at(0).contains(menuTr("Display Language", "显示语言"))) {
            if (parts.at(1) == QStringLiteral("中文"))
                language = 25;
            else if (parts.at(1) == QStringLiteral("English"))
                language = 31;
            else if (problems)
                *problems << menuProblem(pageTitle(SystemPage), parts);
        } else if (parts.at(0).startsWith(menuTr("Backlight Time min", "背光时间分钟"))) {
            backlightMinutes = menuLimited(parts.at(1).toUInt(), 0, 99, 2).toInt();
        }
    }
}

void O_OTaskMenu::readCommunicationLines(QList<QString>& lines, QStringList* problems)
{
    const QStringList formats = serialFormatTexts();
    int port = 0;
    for (const QString& line : qAsConst(lines)) {
        const QStringList parts = menuParts(line);
        if (parts.size() < 2)
            continue;
        const QString& name = parts.at(0);
        const QString& value = parts.at(1);
        if (name.contains(QStringLiteral("485-A1"))) {
            port = 1;
            continue;
        }
        if (name.contains(QStringLiteral("485-A2"))) {
            port = 2;
            continue;
        }
        if (port == 0)
            continue;
        QSerialPort& serial = port == 1 ? serialPort1 : serialPort2;
        auto bad = [&] {
            if (problems)
                *problems << menuProblem(pageTitle(CommunicationPage), parts);
        };
        if (name.startsWith(menuTr("WriteCMD", "写指令"))) {
            (port == 1 ? writeCmd1 : writeCmd2) = value == menuWriteCmdItems().at(0) ? 0 : 1;
        } else if (name.startsWith(menuTr("Baud rate", "波特率"))) {
            // Only the rates the port's list offers; another would be written
            // to the controller as 115200.
            const int listed = port == 1 ? 11 : 9;
            if (baudRateTexts().mid(0, listed).contains(value))
                serial.setBaudRate(value.toInt(), QSerialPort::AllDirections);
            else
                bad();
        } else if (name.startsWith(menuTr("Data format", "数据格式"))) {
            if (formats.contains(value))
                serialIndexToSerialPortInt(serial, serialPortStrToSerialIndexInt(value));
            else
                bad();
        } else if (name.startsWith(menuTr("Device address", "设备地址"))) {
            (port == 1 ? deviceAddress1 : deviceAddress2) = menuLimited(value.toUInt(), 0, 99, 2).toUInt();
        } else if (port == 1 && name.startsWith(menuTr("Touch screen Mode", "触摸屏模式"))) {
            touchScreenMode = value == menuTr("Open", "打开");
        } else if (name.startsWith(menuTr("Active Interval ms", "主动间隔毫秒"))) {
            (port == 1 ? activeInterval1 : activeInterval2) =
                    menuLimited(value.toUInt(), MinActiveInterval, MaxActiveInterval, 4).toUInt();
        } else if (port == 1 && name.startsWith(menuTr("KV-Net", "科维网络"))) {
            remoteLink = value == QStringLiteral("WIFI") ? 1 : value == QStringLiteral("科维云4G") ? 2 : 0;
        }
    }
}

void O_OTaskMenu::readAnalogLines(QList<QString>& lines, QStringList* problems)
{
    const QStringList temperatures = menuTemperatureItems();
    const QString conversion = menuTr("Analog Conversion", "模拟量转换");
    for (const QString& line : qAsConst(lines)) {
        const QStringList parts = menuParts(line);
        if (parts.size() < 2)
            continue;
        const QString& name = parts.at(0);
        const QString& value = parts.at(1);
        auto bad = [&] {
            if (problems)
                *problems << menuProblem(pageTitle(AnalogPage), parts);
        };
        if (name.startsWith(menuTr("Input Filter", "输入滤波"))) {
            inputFilter = qBound(0, value.left(1).toInt(), 5);
        } else if (name.startsWith(menuTr("Temperature display 1", "温度显示1"))
                   || name.startsWith(menuTr("Temperature display 2", "温度显示2"))) {
            // A name the list lacks keeps the source: it must stay a source
            // the image can carry.
            const int source = temperatures.indexOf(value);
            if (source < 0) {
                bad();
                continue;
            }
            (name.startsWith(menuTr("Temperature display 1", "温度显示1")) ? tempDisplayInSrc1 : tempDisplayInSrc2) =
                    source;
        } else if (name.startsWith(conversion + QStringLiteral("CH0:"))
                   || name.startsWith(conversion + QStringLiteral("CH1:"))) {
            if (value.count(QLatin1Char('-')) != 2 || value.count(QLatin1Char('/')) != 1) {
                bad();
                continue;
            }
            (name.startsWith(conversion + QStringLiteral("CH0:")) ? analogConversion0 : analogConversion1) = value;
        }
    }
}

void O_OTaskMenu::readPulseLines(QList<QString>& lines, QStringList* problems)
{
    Q_UNUSED(problems)
    const QStringList axes = menuAxisNames();
    const QString coder = menuTr("Coder", "编码器");
    const QStringList units {QStringLiteral("mm"), menuTr("CircleQ", "圈"), menuTr("Ps", "脉冲数")};
    // -1 no block, 0 to 3 an axis, 4 and 5 the encoders.
    int block = -1;
    for (QString& line : lines) {
        line = line.trimmed();
        const QStringList parts = menuParts(line);
        if (parts.size() != 2) {
            continue;
        }
        const QString& name = parts.at(0);
        const QString& value = parts.at(1);
        bool opens = false;
        for (int k = 0; k < 4; ++k) {
            if (name.contains(axes.at(k))) {
                block = k;
                opens = true;
            }
        }
        if (name.contains(coder + QLatin1Char('1'))) {
            block = 4;
            opens = true;
        } else if (name.contains(coder + QLatin1Char('2'))) {
            block = 5;
            opens = true;
        } else if (!opens && name.contains(coder)) {
            block = -1;
            opens = true;
        }
        if (opens || block < 0)
            continue;
        if (block >= 4) {
            QString& type = block == 4 ? coder1Type : coder2Type;
            QString& length = block == 4 ? coder1Length : coder2Length;
            if (name.startsWith(menuTr("Type", "类型")))
                type = menuLimited(value.toDouble(), 0, 9999, 4);
            else if (name.startsWith(menuTr("Dist Len", "距离长度")))
                length = menuLimited(value.toDouble(), 0, 9999.99, 4, 2);
            continue;
        }
        PulseSetting& p = pulseSettings[block];
        if (name.startsWith(menuTr("Unit", "单位"))) {
            const int unit = units.indexOf(value);
            if (unit >= 0)
                p.unit = unit;
        } else if (name.startsWith(menuTr("Coefficient of segmentation", "细分系数"))) {
            p.subdivision = menuLimited(value.toDouble(), 400, 59999, 5);
        } else if (name.startsWith(menuTr("Each lap distance mm", "每圈距离毫米"))) {
            p.distancePerLap = menuLimited(value.toDouble(), 0, 999.99, 3, 2);
        } else if (name.startsWith(menuTr("Acceleration time ms", "加速时间毫秒"))) {
            p.accelerationTime = menuLimited(value.toDouble(), 0, 2000, 4);
        } else if (name.startsWith(menuTr("boot return to zero", "开机回零"))) {
            p.powerOnHoming = value == menuTr("Forward to Zero", "正向回零")   ? 1
                              : value == menuTr("Reverse to Zero", "反向回零") ? 2
                                                                                : 0;
        } else if (name.startsWith(menuTr("probe interface", "探针接口"))) {
            p.probeInput = qBound(0, value.right(2).toInt(), 15);
        } else if (name.startsWith(menuTr("Back to zero velocity", "回零速度"))) {
            p.homingSpeed = menuLimited(value.toDouble(), 0, 9000, 4);
        }
    }
}
