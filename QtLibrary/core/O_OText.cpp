/*
 * Gathers small helpers: number and name formatting, Chinese numerals, random text, encoding
 * detection, walks over object trees, the clipboard, an on-screen keyboard and the autostart
 * entry. They share constant tables and the functions in the unnamed namespace, but no changing
 * state of their own. Two paths run deeper: numToChinese hands its digits group by group to
 * chineseGroup, and SetProcessAutoRunSelf compares the stored entry with a freshly quoted path
 * before it writes.
 */
#include "O_O.h"
#include "O_OBoundedFile.h"
#include "O_OFileWriter.h"
#include "O_OGlobal.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTextCodec>
#include <QTime>
#include <QUuid>

#include <algorithm>
#include <cmath>

// The index is the digit itself. The L tables hold the everyday numerals, the B tables the formal
// ones used for amounts of money; numToChinese picks between them by its `lower` flag.
const QStringList O_O::cnnumberL = {
    QStringLiteral("零"), QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三"),
    QStringLiteral("四"), QStringLiteral("五"), QStringLiteral("六"), QStringLiteral("七"),
    QStringLiteral("八"), QStringLiteral("九"),
};
const QStringList O_O::cnmultipleelementL = {
    QStringLiteral("十"), QStringLiteral("百"), QStringLiteral("千"),
};
const QStringList O_O::cnnumberB = {
    QStringLiteral("零"), QStringLiteral("壹"), QStringLiteral("贰"), QStringLiteral("叁"),
    QStringLiteral("肆"), QStringLiteral("伍"), QStringLiteral("陆"), QStringLiteral("柒"),
    QStringLiteral("捌"), QStringLiteral("玖"),
};
const QStringList O_O::cnmultipleelementB = {
    QStringLiteral("拾"), QStringLiteral("佰"), QStringLiteral("仟"),
};
// One unit for each group of four digits, counted from the right. Entry 0 only holds the place of
// the lowest group, which numToChinese writes without a unit; the 19 entries set its limit of 19 *
// 4 = 76 digits.
const QStringList O_O::cnintegetelement = {
    QStringLiteral("个"), QStringLiteral("万"), QStringLiteral("亿"), QStringLiteral("兆"),
    QStringLiteral("京"), QStringLiteral("垓"), QStringLiteral("秭"), QStringLiteral("穰"),
    QStringLiteral("沟"), QStringLiteral("涧"), QStringLiteral("正"), QStringLiteral("载"),
    QStringLiteral("极"), QStringLiteral("归"), QStringLiteral("僧"), QStringLiteral("那"),
    QStringLiteral("思"), QStringLiteral("猴"), QStringLiteral("格"),
};

namespace {

// 65 distinct characters, each allowed at most three times.
constexpr int kMaxRandomStringLength = 65 * 3;

const QString& randomCharacters()
{
    static const QString characters = QStringLiteral("#^_^#0123456789abcdefghijklmnopqrstuvwxyz"
                                                     "ABCDEFGHIJKLMNOPQRSTUVWXYZ#^_^#");
    return characters;
}

// One group of up to four digits with its in-group units; zeros inside the
// group collapse into one "零" before the next non-zero digit.
QString chineseGroup(const QString& group, const QStringList& numbers, const QStringList& units)
{
    QString text;
    bool started = false;
    bool zeroPending = false;
    for (int i = 0; i < group.size(); ++i) {
        const int digit = group.at(i).digitValue();
        const int place = group.size() - 1 - i;
        if (digit == 0) {
            // Zeros before the first written digit are not noted, as numToChinese writes the one
            // between groups; zeros at the end stay pending and are not written. "1050" gives
            // 一千零五十.
            zeroPending = started;
            continue;
        }
        if (zeroPending)
            text += numbers.at(0);
        zeroPending = false;
        started = true;
        text += numbers.at(digit);
        if (place > 0)
            text += units.at(place - 1);
    }
    return text;
}

QString desktopExecQuoted(const QString& path)
{
    // Quoting rule of desktop entries, then the string escape applied on top.
    QString quoted;
    for (const QChar c : path) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    quoted = QLatin1Char('"') + quoted + QLatin1Char('"');
    // This pass comes last so that it also doubles the backslashes added in the loop: /opt/a$b is
    // first quoted as "/opt/a\$b" and then stored as "/opt/a\\$b".
    return quoted.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
}

// Gives the first Exec value as stored, still quoted and escaped, so that it can be compared with
// the result of desktopExecQuoted. Empty when the file cannot be read or has no such line.
QString storedExec(const QString& desktopFile)
{
    // Bounded: a named pipe in the entry's place would hold the caller.
    const O_OBoundedFile::Result file = O_OBoundedFile::read(desktopFile);
    if (!file.ok())
        return QString();
    for (const QByteArray& raw : file.bytes.split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.startsWith(QLatin1String("Exec=")))
            return line.mid(5);
    }
    return QString();
}

// Goes depth first, into unnamed children as well. insert() replaces, so of several objects with
// one name the last one visited stays in the hash.
void collectNamed(QObject* parent, QHash<QString, QObject*>& hash)
{
    for (QObject* child : parent->children()) {
        if (!child->objectName().isEmpty())
            hash.insert(child->objectName(), child);
        collectNamed(child, hash);
    }
}

} // namespace

QString O_O::doubleLimitToQString(double max, double min, int intDigits, int decimals, double value)
{
    // The argument order of std::max matters: a comparison with NaN is false, so a NaN value comes
    // out as min.
    double v = value > max ? max : std::max(min, value);
    const bool negative = v < 0;
    if (negative)
        v = -v;
    decimals = std::max(decimals, 0);

    // Six fraction digits first so that 0.29 * 100 reads 29, not 28.
    QString scaled = QString::number(v * std::pow(10.0, decimals), 'f', 6);
    const QString digits = scaled.left(scaled.indexOf(QLatin1Char('.')));

    // Small values have fewer digits than `decimals`: 0.05 with 2 decimals scales to "5", so the
    // fraction is padded to "05" and the integer part starts out empty.
    const QString fraction = digits.right(decimals).rightJustified(decimals, QLatin1Char('0'));
    const QString integer = digits.size() > decimals ? digits.left(digits.size() - decimals) : QString();

    QString text = integer.rightJustified(intDigits, QLatin1Char('0'));
    if (decimals > 0)
        text += QLatin1Char('.') + fraction;
    return negative ? QLatin1Char('-') + text : text;
}

QString O_O::ulonglongLimitToQString(unsigned long long a, unsigned long long b, int digits)
{
    return QString::number(std::min(a, b)).rightJustified(digits, QLatin1Char('0'));
}

// Only a COM name is rewritten: "com3" becomes "COM3", a bare number gets the
// prefix, and Linux names (ttyUSB0, rfcomm0, /dev/pts/3) stay as typed.
QString O_O::checkComName(const QString& name)
{
    static const QRegularExpression comPrefix(QStringLiteral("^[Cc][Oo][Mm]"));

    QString text = name;
    text.remove(QLatin1Char(' '));
    if (text.isEmpty() || text.startsWith(QLatin1String("COM")))
        return text;

    const QRegularExpressionMatch match = comPrefix.match(text);
    if (match.hasMatch()) {
        // The prefix is dropped only before a digit or at the end, so "comms" keeps its letters.
        // "com3" shortens to "3" and gets COM back below; a lone "com" ends up empty.
        const QString rest = text.mid(match.capturedLength());
        if (rest.isEmpty() || rest.at(0).isDigit())
            text = rest;
    }
    if (!text.isEmpty() && text.at(0).isDigit())
        text.prepend(QLatin1String("COM"));
    return text;
}

bool O_O::samePort(const QString& a, const QString& b)
{
    if (a == b)
        return !a.isEmpty();
    const QLatin1String dev("/dev/");
    // The folder is optional on either side: "/dev/ttyUSB0" equals "ttyUSB0". The check for an
    // empty rest keeps a bare "/dev/" from matching an empty name.
    const QString shortA = a.startsWith(dev) ? a.mid(dev.size()) : a;
    const QString shortB = b.startsWith(dev) ? b.mid(dev.size()) : b;
    return !shortA.isEmpty() && shortA == shortB;
}

QString O_O::addTimeStr(const QString& text, const QString& separator)
{
    return QLatin1Char('[') + QTime::currentTime().toString(QStringLiteral("hh:mm:ss")) + QLatin1Char(']')
        + separator + text;
}

// Parents before their contents: top-level names, then paths by depth, then
// names with a drive.
QVector<QString> O_O::sortFileName(const QList<QString>& names)
{
    QVector<QString> sorted;
    sorted.reserve(names.size());
    QVector<QString> nested;
    QVector<QString> drives;
    for (const QString& name : names) {
        if (!name.contains(QLatin1Char('/')))
            sorted.append(name);
        else if (name.contains(QLatin1Char(':')))
            drives.append(name);
        else
            nested.append(name);
    }
    // Stable, so paths of equal depth keep the order they came in: "a/b/c", "x/y", "a/b" become
    // "x/y", "a/b", "a/b/c".
    std::stable_sort(nested.begin(), nested.end(), [](const QString& a, const QString& b) {
        return a.count(QLatin1Char('/')) < b.count(QLatin1Char('/'));
    });
    sorted += nested;
    sorted += drives;
    return sorted;
}

// Both markers are part of the result: "x<a>y" with "<" and ">" gives "<a>". Empty when a marker
// is missing or the first end marker does not come after the first begin marker.
QString O_O::mid(const QString& text, const QString& begin, const QString& end)
{
    const int from = text.indexOf(begin);
    const int to = text.indexOf(end);
    if (from < 0 || to < 0 || from >= to)
        return QString();
    return text.mid(from, to + end.size() - from);
}

QByteArray O_O::mid(const QByteArray& data, const QByteArray& begin, const QByteArray& end)
{
    const int from = data.indexOf(begin);
    const int to = data.indexOf(end);
    if (from < 0 || to < 0 || from >= to)
        return QByteArray();
    return data.mid(from, to + end.size() - from);
}

// Spans from the first opening to the last closing parenthesis, so nested pairs stay whole:
// "f(a(b)c)" gives "a(b)c".
QString O_O::parenthesesContent(QString text)
{
    const int open = text.indexOf(QLatin1Char('('));
    const int close = text.lastIndexOf(QLatin1Char(')'));
    if (open < 0 || close < 0)
        return QString();
    // With no closing parenthesis after the opening one, the rest of the text counts as content:
    // "a)b(c" gives "c".
    if (close < open)
        return text.mid(open + 1);
    return text.mid(open + 1, close - open - 1);
}

// Zeros of an integer are digits, not padding: only a fraction is trimmed.
QString O_O::doubleClear(QString text)
{
    if (!text.contains(QLatin1Char('.')))
        return text;
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
}

QString O_O::styleSheet(const QString& colour)
{
    if (colour == QStringLiteral("红") || colour == QLatin1String("R") || colour == QLatin1String("Red"))
        return QStringLiteral("background-color: rgb(255, 0, 127)");
    if (colour == QStringLiteral("绿") || colour == QLatin1String("G") || colour == QLatin1String("Green"))
        return QStringLiteral("background-color: rgb(85, 255, 0)");
    if (colour == QStringLiteral("蓝") || colour == QLatin1String("B") || colour == QLatin1String("Blue"))
        return QStringLiteral("background-color: rgb(40, 40, 255)");
    return QString();
}

// A character already drawn three times is drawn again on its own; redrawing
// the whole text until no character repeats too often never ends for long texts.
QString O_O::getRandomString(int length)
{
    if (length <= 0)
        return QString();
    // This cap lets the loop below end: with each of the 65 characters usable three times, it
    // would find none left after 195.
    if (length > kMaxRandomStringLength) {
        O_ODEBUG << "random text length clamped:" << length << "->" << kMaxRandomStringLength;
        length = kMaxRandomStringLength;
    }
    const QString& characters = randomCharacters();
    QHash<QChar, int> uses;
    QString text;
    text.reserve(length);
    QRandomGenerator* random = QRandomGenerator::global();
    while (text.size() < length) {
        const QChar c = characters.at(random->bounded(characters.size()));
        int& used = uses[c];
        if (used == 3)
            continue;
        ++used;
        text += c;
    }
    return text;
}

QColor O_O::randomColor()
{
    QRandomGenerator* random = QRandomGenerator::global();
    const int red = random->bounded(255);
    const int green = random->bounded(255);
    const int blue = random->bounded(255);
    return QColor(red, green, blue);
}

// Six bytes of the hash of a fresh UUID, not read from a network device: a caller that needs a
// stable value must keep it.
QByteArray O_O::mac()
{
    return md5(QUuid::createUuid().toString().toUtf8()).left(6);
}

QByteArray O_O::md5(const QByteArray& data)
{
    return QCryptographicHash::hash(data, QCryptographicHash::Md5);
}

// The underscore keeps the text from starting with a digit, as a hex address may. The pointer is
// not followed, so null gives "_0".
QString O_O::qmlPtrToString(void* p)
{
    return QLatin1Char('_') + QString::number(reinterpret_cast<quintptr>(p), 16);
}

// Groups of four digits from the right, each followed by its group unit unless
// the whole group is zero; one "零" stands for the zeros between two written
// digits, also across groups.
QString O_O::numToChinese(const QString& digits, bool lower)
{
    if (digits.isEmpty())
        return QString();
    // A sign, a point or a space is refused here, since digitValue() in chineseGroup would give -1
    // for it and index the tables with that.
    for (const QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
            O_ODEBUG << "not a decimal number:" << digits;
            return QString();
        }
    }
    QString number = digits;
    while (number.size() > 1 && number.startsWith(QLatin1Char('0')))
        number.remove(0, 1);
    const int maxDigits = cnintegetelement.size() * 4;
    if (number.size() > maxDigits) {
        O_ODEBUG << "number too long for the group units:" << number.size() << "digits";
        return QString();
    }

    const QStringList& numbers = lower ? cnnumberL : cnnumberB;
    const QStringList& units = lower ? cnmultipleelementL : cnmultipleelementB;
    if (number == QLatin1String("0"))
        return numbers.at(0);

    QString text;
    bool zeroBetween = false;
    int groupStart = 0;
    // The leftmost group takes what is left over, 1 to 4 digits, and the later ones are full:
    // "100000005" splits into "1", "0000" and "0005".
    int groupLength = number.size() % 4 == 0 ? 4 : number.size() % 4;
    for (int k = (number.size() - 1) / 4; k >= 0; --k) {
        const QString group = number.mid(groupStart, groupLength);
        groupStart += groupLength;
        groupLength = 4;
        if (group.count(QLatin1Char('0')) == group.size()) {
            zeroBetween = true;
            continue;
        }
        // Skipped groups and a leading zero in this one share a single 零, so "1", "0000", "0005"
        // give 一亿零五.
        if (!text.isEmpty() && (zeroBetween || group.startsWith(QLatin1Char('0'))))
            text += numbers.at(0);
        zeroBetween = false;
        text += chineseGroup(group, numbers, units);
        if (k > 0)
            text += cnintegetelement.at(k);
    }

    // A leading 一 before 十 is dropped: 12 reads 十二 and 100000 reads 十万. Further in it stays, so
    // 110 reads 一百一十.
    const QString leadingTen = numbers.at(1) + units.at(0);
    if (text.startsWith(leadingTen))
        text.remove(0, 1);
    return text;
}

QByteArray O_O::stringToChar(const QString& text)
{
    return text.toLatin1();
}

// Returns 1 for a leading FF FE, 2 for FE FF, 4 for the UTF-8 mark, 3 for valid UTF-8 without a
// mark and 0 for other data. Empty and pure ASCII data give 3.
int O_O::checkEncodingFormat(const QByteArray& data)
{
    if (data.startsWith("\xFF\xFE"))
        return 1;
    if (data.startsWith("\xFE\xFF"))
        return 2;
    if (data.startsWith("\xEF\xBB\xBF"))
        return 4;
    QTextCodec* codec = QTextCodec::codecForName("utf-8");
    QTextCodec::ConverterState state;
    codec->toUnicode(data.constData(), data.size(), &state);
    // A sequence cut off at the end is as invalid as a wrong byte.
    return state.invalidChars == 0 && state.remainingChars == 0 ? 3 : 0;
}

// A linear map with both ends clamped: 5 from 0..10 onto 0..100 gives 5 * 100 / 10 = 50. Both
// ranges are expected to rise, as the checks take the Min values for the lower limits.
double O_O::proportionalConversion(double x, double inMin, double inMax, double outMin, double outMax)
{
    if (x < inMin)
        return outMin;
    if (x > inMax)
        return outMax;
    const double t = (x - inMin) * (outMax - outMin);
    // Tested before the division, so that an input range of no width gives outMin and does not
    // divide by zero.
    if (t == 0 || inMax == inMin)
        return outMin;
    const double r = t / (inMax - inMin) + outMin;
    if (r < outMin)
        return outMin;
    if (r > outMax)
        return outMax;
    return r;
}

QVariantMap O_O::setMimeData(const QString& key, const QString& value)
{
    return QVariantMap{{key, value}};
}

bool O_O::setClipboardText(const QString& text)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    auto* data = new QMimeData;
    data->setText(text);
    // The clipboard takes ownership of `data`, so it is not deleted here.
    clipboard->setMimeData(data);
    // Compared as the object set: reading the text back would ask the other
    // owner for it, and wait on it.
    return clipboard->mimeData() == data;
}

QHash<QString, QObject*> O_O::findWhoHasObjectName(QObject* root, QHash<QString, QObject*>& hash)
{
    // The root goes in under this fixed key, even when it is null. It goes first, so a descendant
    // named "root" takes its place. The caller's hash is filled, and a copy of it returned.
    hash.insert(QStringLiteral("root"), root);
    if (root)
        collectNamed(root, hash);
    return hash;
}

// Counts obj itself and everything below it, so a lone object gives 1 and the total equals the
// size of getAllQObjectSelf().
int O_O::countOfQObject(QObject* obj)
{
    if (!obj)
        return 0;
    int count = 1;
    for (QObject* child : obj->children())
        count += countOfQObject(child);
    return count;
}

QList<QObject*> O_O::getAllQObject(QObject* obj)
{
    QList<QObject*> list;
    if (!obj)
        return list;
    for (QObject* child : obj->children()) {
        // Descendants go in before the child, so an object comes after everything it owns. For a
        // root with children a and c, where a holds b, the list is b, a, c; the root is left out.
        list += getAllQObject(child);
        list.append(child);
    }
    return list;
}

QList<QObject*> O_O::getAllQObjectSelf(QObject* obj)
{
    QList<QObject*> list = getAllQObject(obj);
    if (obj)
        list.append(obj);
    return list;
}

QString O_O::replaceQuotation(QString& text, QList<QString>& list, const QString& a, const QString& b)
{
    Q_UNUSED(list)
    Q_UNUSED(a)
    Q_UNUSED(b)
    return text;
}

QString O_O::untieQuotation(QString& text, QList<QString>& list)
{
    Q_UNUSED(list)
    return text;
}

// The first on-screen keyboard found on PATH is started on its own.
bool O_O::callKeyBoard()
{
    static const QStringList keyboards = {
        QStringLiteral("onboard"),
        QStringLiteral("florence"),
        QStringLiteral("matchbox-keyboard"),
        QStringLiteral("squeekboard"),
    };
    for (const QString& keyboard : keyboards) {
        const QString program = QStandardPaths::findExecutable(keyboard);
        if (program.isEmpty())
            continue;
        // Success means only that the process started; it is detached and outlives this program. A
        // failed start moves on to the next name.
        if (QProcess::startDetached(program, QStringList()))
            return true;
        O_ODEBUG << "on-screen keyboard did not start:" << program;
    }
    O_ODEBUG << "no on-screen keyboard installed; looked for" << keyboards;
    return false;
}

// An XDG autostart entry stands for the Run key of the user's registry.
bool O_O::SetProcessAutoRunSelf()
{
    const QString programPath = QCoreApplication::applicationFilePath();
    if (programPath.isEmpty()) {
        O_ODEBUG << "program path unknown; autostart entry not written";
        return false;
    }
    const QString baseName = QFileInfo(programPath).completeBaseName();
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/autostart");
    const QString entryPath = folder + QLatin1Char('/') + baseName + QStringLiteral(".desktop");

    const QString stored = storedExec(entryPath);
    const QString exec = desktopExecQuoted(QDir::toNativeSeparators(programPath));
    O_ODEBUG << "注册表中的路径<-->当前程序路径" << stored << programPath;
    // Both sides are quoted and escaped. A matching entry is left untouched, with its other lines
    // as they are; after the program has moved, the paths differ and the entry is written anew.
    if (stored == exec)
        return true;

    if (!QDir().mkpath(folder)) {
        O_ODEBUG << "cannot create the autostart folder" << folder;
        return false;
    }
    // Both values go in through one arg() call: with two calls in a row, a "%2" in the program's
    // name would be filled in as well.
    const QString entry = QStringLiteral("[Desktop Entry]\n"
                                         "Type=Application\n"
                                         "Name=%1\n"
                                         "Exec=%2\n"
                                         "X-GNOME-Autostart-enabled=true\n")
                              .arg(baseName, exec);
    QString reason;
    if (!O_OFileWriter::write(entryPath, entry.toUtf8(), &reason)) {
        O_ODEBUG << "cannot write the autostart entry" << entryPath << reason;
        return false;
    }
    return true;
}
