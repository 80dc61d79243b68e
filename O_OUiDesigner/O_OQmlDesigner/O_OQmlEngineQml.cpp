// The QML text side of the engine: the line parser that turns a QML text into
// a subtree of pool nodes, and the writer of a subtree's whole document.
#include "O_OQmlEngine.h"

#include "O_OGlobal.h"
#include "O_OQmlData.h"
#include "Ui.h"

#include <QQuickItem>
#include <QRegularExpression>

namespace {

bool isUpper(QChar c)
{
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c.unicode() > 0x7F && c.category() == QChar::Letter_Uppercase);
}

bool isLower(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c.unicode() > 0x7F && c.category() == QChar::Letter_Lowercase);
}

void collectImports(O_OQmlData* node, QStringList* imports)
{
    for (const QString& line : qAsConst(node->imports)) {
        if (!imports->contains(line))
            imports->append(line);
    }
    for (O_OQmlData* connection : qAsConst(node->connections))
        collectImports(connection, imports);
    for (O_OQmlData* child : node->childDatas())
        collectImports(child, imports);
}

// One object in the parser's grammar: head on its own line, one property per
// line, functions, Connections blocks and children.
void writeObject(O_OQmlData* node, QString* text)
{
    *text += node->typeName + QStringLiteral(" {\n");
    if (!node->id.isEmpty())
        *text += QStringLiteral("id:") + node->id + QLatin1Char('\n');
    // Where the node has an item, the item's place is the design's.
    static const QStringList geometry{QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("width"),
                                      QStringLiteral("height")};
    const bool placed = node->item != nullptr;
    for (auto it = node->properties.cbegin(); it != node->properties.cend(); ++it) {
        if (placed && geometry.contains(it.key().trimmed()))
            continue;
        for (const QString& value : it.value())
            *text += it.key() + QLatin1Char(':') + value + QLatin1Char('\n');
    }
    if (placed) {
        const double values[4] = {node->item->x(), node->item->y(), node->item->width(), node->item->height()};
        for (int i = 0; i < 4; ++i)
            *text += geometry.at(i) + QStringLiteral(": ") + QString::number(values[i], 'g', 10) + QLatin1Char('\n');
    }
    for (auto it = node->functions.cbegin(); it != node->functions.cend(); ++it) {
        *text += QStringLiteral("function ") + it.key() + QStringLiteral(" {\n");
        for (const QString& line : it.value())
            *text += line + QLatin1Char('\n');
        *text += QStringLiteral("}\n");
    }
    for (O_OQmlData* connection : qAsConst(node->connections))
        writeObject(connection, text);
    for (O_OQmlData* child : node->childDatas()) {
        // A layout node makes no item: its children stand in its parent.
        if (child->isLayout()) {
            for (O_OQmlData* grandChild : child->childDatas())
                writeObject(grandChild, text);
            continue;
        }
        writeObject(child, text);
    }
    *text += QStringLiteral("}\n");
}

} // namespace

O_OQmlData* O_OQmlEngine::fromQml(const QString& text)
{
    static const QRegularExpression importReg(QStringLiteral("import.*\\n"));
    QSet<QString> imports;
    int bodyStart = 0;
    QRegularExpressionMatchIterator matches = importReg.globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        imports.insert(match.captured());
        bodyStart = match.capturedEnd();
    }
    const QStringList lines = text.mid(bodyStart).split(QLatin1Char('\n'));
    const QString connectionsName = Ui::enumStrQtUi(Ui::Connections);
    O_OQmlData* root = nullptr;
    O_OQmlData* current = nullptr;
    O_OQmlData* savedOwner = nullptr;
    bool inFunction = false;
    QString functionName;
    for (int index = 0; index < lines.size(); ++index) {
        O_ODEBUG << "qml解析====" << index << lines.at(index);
        const QString line = lines.at(index).trimmed();
        if (line.isEmpty())
            continue;
        const QChar c = line.at(0);
        if (isUpper(c)) {
            if (!line.endsWith(QLatin1Char('{')) || line.contains(QLatin1Char(':')))
                continue;
            QString typeName = line.left(line.size() - 1);
            typeName.remove(QLatin1Char(' '));
            const bool isConnections = typeName == connectionsName;
            O_OQmlData* node = nullptr;
            if (!root) {
                if (isConnections) {
                    O_ODEBUG << "qml解析错误,根不可能是Connections====";
                    return nullptr;
                }
                node = getQmlData();
                root = node;
            } else {
                node = getQmlData();
                if (isConnections) {
                    current->connections.append(node);
                    O_ODEBUG << "qml解析,这个是Connections====";
                    savedOwner = current;
                } else {
                    // Attached now, created once the whole text is read: a
                    // node made before its text is complete gets no item.
                    node->setParent(current);
                }
            }
            current = node;
            node->typeName = typeName;
            for (const QString& import : qAsConst(imports))
                node->imports.insert(import);
            continue;
        }
        // Lines before the first object head have no node to go to.
        if (!current)
            continue;
        if (isLower(c)) {
            const int colon = line.indexOf(QLatin1Char(':'));
            if (colon < 0) {
                if (line.startsWith(QLatin1String("function")) && line.endsWith(QLatin1Char('{'))) {
                    functionName = line.mid(9).chopped(1).trimmed();
                    inFunction = true;
                } else if (inFunction) {
                    current->functions[functionName].append(line);
                }
                continue;
            }
            if (line.count(QLatin1Char('{')) != line.count(QLatin1Char('}')))
                continue;
            if (line.startsWith(QLatin1String("id")))
                current->id = line.mid(colon + 1).trimmed();
            else
                current->properties[line.left(colon)].append(line.mid(colon + 1));
            continue;
        }
        if (c == QLatin1Char('}')) {
            if (inFunction) {
                inFunction = false;
            } else if (savedOwner) {
                current = savedOwner;
                savedOwner = nullptr;
            } else {
                current = current->parentData();
                if (!current) {
                    O_ODEBUG << "qml提前结束解析,因为qmlDataTemp不可能为空====" << current;
                    break;
                }
            }
        }
    }
    // Nothing is created here: the paste creates the tree once the ids are
    // settled, so no id is published twice.
    return root;
}

QString O_OQmlEngine::nestedToQml(O_OQmlData* node)
{
    if (!node)
        return QString();
    QStringList imports;
    collectImports(node, &imports);
    QString text = imports.join(QString());
    writeObject(node, &text);
    return text;
}

QString O_OQmlEngine::toQml(O_OQmlData* node)
{
    return nestedToQml(node);
}
