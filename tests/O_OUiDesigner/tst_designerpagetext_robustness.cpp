// The page designer's text finders and rewriters against hostile page texts,
// built with AddressSanitizer and UBSan and Qt's asserts on: pages as the
// designer writes them (elements with scripts, a layout with children,
// repeated ids), mutated with the page's own markers. No finder may read
// past its text, a found span lies inside the text, and the one-pass
// renaming of repeated ids gives what renaming them one by one gives.

#include "DesignerDropArea.h"
#include "SeededMutations.h"
#include "Ui.h"

#include <QRegularExpression>
#include <QTest>

#include <algorithm>

namespace {

QString block(const QString& id, const QString& geometry, const QString& script = QString(),
              const QString& type = QStringLiteral("Button"), const QString& children = QString())
{
    return QStringLiteral("/*{%1*/%2{id:%1;objectName:'%1';%3/*(%1*/%4/*%1)*/%5}/*%1}*/")
            .arg(id, type, geometry, script, children);
}

QString geometry(int x, int y, int w = 100, int h = 50)
{
    return QStringLiteral("x:%1;y:%2;z:0;width:%3;height:%4;").arg(x).arg(y).arg(w).arg(h);
}

QString fill(const QString& id)
{
    return QStringLiteral("/*L(%1*/").arg(id) + Ui::LayoutLaa + QStringLiteral("/*%1)L*/").arg(id);
}

QString page(const QString& body)
{
    return Ui::Import + QStringLiteral("import QtQuick.Controls 2.15\n") + Ui::UiBoundary
            + QStringLiteral("Item{id:root;") + body + QStringLiteral("}");
}

QStringList samples()
{
    const QString b0 = block("button0", geometry(1, 2), "text:'a'");
    const QString row = block("rowLayout0", geometry(10, 10, 200, 60), QString(), "RowLayout",
                              block("button1", fill("button1")) + block("label0", fill("label0"), "text:'x'", "Label"));
    return {
        page(b0 + block("button0", geometry(5, 6), "text:'a'")),
        page(b0 + row + block("button1", geometry(3, 3)) + block("button0", geometry(5, 6), "onClicked:button0.x=1")),
        page(b0 + block("slider2", geometry(7, 8), QString(), "Slider") + block("button0", geometry(9, 9))
             + block("slider2", geometry(1, 1), QString(), "Slider") + row + row),
    };
}

QStringList tokens()
{
    return {
        QStringLiteral("/*{button0*/"), QStringLiteral("/*button0}*/"), QStringLiteral("/*(button0*/"),
        QStringLiteral("/*button0)*/"), QStringLiteral("/*L(button1*/"), QStringLiteral("/*button1)L*/"),
        QStringLiteral("id:button0;"), QStringLiteral("id:;"), QStringLiteral("id:9;"),
        QStringLiteral("objectName:'button0';"), QStringLiteral("x:"), QStringLiteral("y:"),
        QStringLiteral("height:"), QStringLiteral(";"), QStringLiteral("/*"), QStringLiteral("*/"),
        QStringLiteral("{"), QStringLiteral("}"), QStringLiteral("button18446744073709551615"),
        QStringLiteral("1e300"), QStringLiteral("-"), QStringLiteral("\u0663"),
    };
}

// The renaming as it was done before it was made one pass: each repeated id
// in turn, the latest block of the id renamed in a fresh search each time.
void renameTokens(QString& block, const QString& from, const QString& to)
{
    const auto pairs = {
        qMakePair(QStringLiteral("/*{") + from + QStringLiteral("*/"), QStringLiteral("/*{") + to + QStringLiteral("*/")),
        qMakePair(QStringLiteral("/*") + from + QStringLiteral("}*/"), QStringLiteral("/*") + to + QStringLiteral("}*/")),
        qMakePair(QStringLiteral("/*(") + from + QStringLiteral("*/"), QStringLiteral("/*(") + to + QStringLiteral("*/")),
        qMakePair(QStringLiteral("/*") + from + QStringLiteral(")*/"), QStringLiteral("/*") + to + QStringLiteral(")*/")),
        qMakePair(QStringLiteral("/*L(") + from + QStringLiteral("*/"), QStringLiteral("/*L(") + to + QStringLiteral("*/")),
        qMakePair(QStringLiteral("/*") + from + QStringLiteral(")L*/"), QStringLiteral("/*") + to + QStringLiteral(")L*/")),
        qMakePair(Ui::combineId(from), Ui::combineId(to)),
        qMakePair(QStringLiteral("objectName:'") + from + QStringLiteral("';"),
                  QStringLiteral("objectName:'") + to + QStringLiteral("';")),
    };
    for (const auto& pair : pairs) {
        if (!pair.first.isEmpty())
            block.replace(pair.first, pair.second);
    }
}

QString renamedOneByOne(QString text)
{
    QStringList ids = DesignerDropArea::getIdList(text);
    for (int i = 0; i < ids.size(); ++i) {
        const QString old = ids.at(i);
        QString candidate = old;
        while (ids.count(ids.at(i)) > 1) {
            candidate = DesignerDropArea::nextId(candidate);
            ids[i] = candidate;
        }
        if (candidate == old)
            continue;
        const QString begin = QStringLiteral("/*{") + old + QStringLiteral("*/");
        const QString end = QStringLiteral("/*") + old + QStringLiteral("}*/");
        const int p = text.lastIndexOf(begin);
        const int q = p < 0 ? -1 : text.indexOf(end, p);
        if (p < 0 || q <= p)
            continue;
        const int length = q + end.size() - p;
        QString part = text.mid(p, length);
        renameTokens(part, old, candidate);
        text.replace(p, length, part);
    }
    return text;
}

} // namespace

class tst_DesignerPageText_robustness : public QObject
{
    Q_OBJECT

private slots:
    void findersOverMutatedPages();
};

void tst_DesignerPageText_robustness::findersOverMutatedPages()
{
    const QStringList texts = SeededMutations::corpus(SeededMutations::seed(20261213u), samples(), tokens(), 2000, 5);
    for (const QString& text : texts) {
        const QStringList ids = DesignerDropArea::getIdList(text);
        for (const QString& id : ids.mid(0, 3)) {
            for (const QString& found : {DesignerDropArea::getId(id, text), DesignerDropArea::getIdLayout(id, text),
                                         DesignerDropArea::getIdGeometry(id, text),
                                         DesignerDropArea::getScript(id, text)})
                QVERIFY2(found.isEmpty() || text.contains(found), qPrintable(text));
            QString edited = text;
            DesignerDropArea::replaceIdGeometry(id, DesignerDropArea::setGeometry(1, 2, 3, 4, 5), edited);
            DesignerDropArea::moveBlock(edited, id, 1e300, -1e300);
            DesignerDropArea::setScript(id, QStringLiteral("x:1"), edited);
            DesignerDropArea::deleteIdLayout(id, edited);
            DesignerDropArea::deleteId(id, edited);
            QString alone = text;
            DesignerDropArea::removeTheSameId(id, alone, {text});
        }
        DesignerDropArea::takeUis(text);
        QString renamed = text;
        DesignerDropArea::removeTheSameId(renamed);
        // Ids the designer writes are names, and its markers never share a
        // character ("*/*"); where a damaged text breaks either, the two
        // ways may read it apart differently.
        static const QRegularExpression name(QStringLiteral("^[A-Za-z0-9_]*$"));
        if (!text.contains(QLatin1String("*/*"))
            && std::all_of(ids.cbegin(), ids.cend(), [](const QString& id) { return name.match(id).hasMatch(); }))
            QVERIFY2(renamed == renamedOneByOne(text), qPrintable(text));
    }
}

QTEST_APPLESS_MAIN(tst_DesignerPageText_robustness)
#include "tst_designerpagetext_robustness.moc"
