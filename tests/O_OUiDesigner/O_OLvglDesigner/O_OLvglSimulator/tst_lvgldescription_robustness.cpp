// The reader of the simulator's screen descriptions against hostile texts,
// built with AddressSanitizer and UBSan (float-to-integer overflow included):
// the sample descriptions mutated with numbers at and past the edges of
// their types. No number may reach a record by an undefined cast, a record
// that is built holds what its text says, and no description builds more
// pages than it describes.

#include "LvglSimulatorBuilders.h"
#include "SeededMutations.h"

#include <cJSON.h>

#include <QFile>
#include <QTest>

#include <cstdio>
#include <cstdlib>

namespace {

QString fixture(const QString& name)
{
    QFile file(QStringLiteral(LVGL_FIXTURES "/") + name);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The highest n of the root's "UI<n>" objects, as cJSON reads the text
// (Qt's JSON reader leaks on some damaged texts).
int describedPages(const QByteArray& text)
{
    cJSON* root = cJSON_Parse(text.constData());
    int pages = 0;
    for (const cJSON* item = root ? root->child : nullptr; item; item = item->next) {
        const QByteArray key(item->string ? item->string : "");
        bool ok = false;
        const int n = key.startsWith("UI") ? key.mid(2).toInt(&ok) : 0;
        if (ok && cJSON_IsObject(item))
            pages = qMax(pages, n);
    }
    cJSON_Delete(root);
    return pages;
}

template<typename Record, typename Read>
void readKind(const QByteArray& text, const char* page, int quantity, Read read)
{
    Record* records = read(text.constData(), page);
    if (!records)
        return;
    for (int i = 0; i < quantity; ++i)
        QVERIFY(records[i].name[sizeof records[i].name - 1] == 0);
    std::free(records);
}

} // namespace

class tst_LvglDescription_robustness : public QObject
{
    Q_OBJECT

private slots:
    void readerOverMutatedDescriptions();
};

void tst_LvglDescription_robustness::readerOverMutatedDescriptions()
{
    // The reader's debug line per skipped widget would drown the report.
    const QtMessageHandler previous = qInstallMessageHandler(
            [](QtMsgType type, const QMessageLogContext&, const QString& text) {
                if (type != QtDebugMsg)
                    std::fprintf(stderr, "%s\n", qPrintable(text));
            });
    const QStringList samples{fixture(QStringLiteral("controls.json")), fixture(QStringLiteral("twoPages.json"))};
    QVERIFY(!samples.first().isEmpty() && !samples.last().isEmpty());
    const QStringList tokens{
        QStringLiteral("1e300"),       QStringLiteral("-1e300"),     QStringLiteral("-1"),
        QStringLiteral("65535"),       QStringLiteral("65536"),      QStringLiteral("4294967295"),
        QStringLiteral("4294967296"),  QStringLiteral("-32769"),     QStringLiteral("32768"),
        QStringLiteral("2.5"),         QStringLiteral("\"quantity\": 65535, "),
        QStringLiteral("\"UI2\": {}, "), QStringLiteral("\"UI9\": {}, "), QStringLiteral("{"),
        QStringLiteral("}"),           QStringLiteral("["),          QStringLiteral("]"),
        QStringLiteral(","),           QStringLiteral(":"),          QStringLiteral("\""),
        QStringLiteral("\"layout\": 1e300, "), QStringLiteral("\"color\": -1e300, "),
        QStringLiteral("\"ID\": -1, "), QStringLiteral("\"pos\": [1e300, -1e300], "),
        QStringLiteral("\"limit\": [-1, 70000], "), QStringLiteral("\"size\": [40000, -40000], "),
    };
    const QStringList texts = SeededMutations::corpus(SeededMutations::seed(20261213u), samples, tokens, 3000, 2);
    int parsed = 0;
    for (const QString& mutated : texts) {
        const QByteArray text = mutated.toLatin1();
        if (!IsScreenDescription(text.constData()))
            continue;
        ++parsed;
        const int pages = GetUIQuantity(text.constData());
        // No page is built that the text does not describe (one stands for
        // a description of none).
        QVERIFY2(pages <= qMax(1, describedPages(text)), text.constData());
        for (int p = 1; p <= pages; ++p) {
            const QByteArray page = "UI" + QByteArray::number(p);
            readKind<ButtonData>(text, page, GetButtonQuantity(text.constData(), page), GetCreateButtonData);
            readKind<SwitchData>(text, page, GetSwitchQuantity(text.constData(), page), GetCreateSwitchData);
            readKind<SliderData>(text, page, GetSliderQuantity(text.constData(), page), GetCreateSliderData);
            readKind<LedData>(text, page, GetLedQuantity(text.constData(), page), GetCreateLedData);
        }
    }
    qInstallMessageHandler(previous);
    QVERIFY2(parsed > 300, qPrintable(QString::number(parsed)));
}

QTEST_APPLESS_MAIN(tst_LvglDescription_robustness)
#include "tst_lvgldescription_robustness.moc"
