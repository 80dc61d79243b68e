// The QML designer's line grammar. It reads the texts the designer writes and
// what users paste, so it takes any text: a line it does not know is passed
// over, and nothing it keeps can make the written text read back otherwise.
#include "O_OQmlText.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <vector>

namespace {

const QString connectionsType = QStringLiteral("Connections");
const QString functionKeyword = QStringLiteral("function");

bool isUpper(QChar c)
{
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c.unicode() > 0x7F && c.category() == QChar::Letter_Uppercase);
}

bool isLower(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c.unicode() > 0x7F && c.category() == QChar::Letter_Lowercase);
}

void writeHead(const O_OQmlNodeText& node, QString* text)
{
    *text += node.typeName + QStringLiteral(" {\n");
    if (!node.id.isEmpty())
        *text += QStringLiteral("id:") + node.id + QLatin1Char('\n');
    for (auto it = node.properties.cbegin(); it != node.properties.cend(); ++it) {
        for (const QString& value : it.value())
            *text += it.key() + QLatin1Char(':') + value + QLatin1Char('\n');
    }
    for (const auto& line : node.geometry)
        *text += line.first + QStringLiteral(": ") + line.second + QLatin1Char('\n');
    for (auto it = node.functions.cbegin(); it != node.functions.cend(); ++it) {
        *text += functionKeyword + QLatin1Char(' ') + it.key() + QStringLiteral(" {\n");
        for (const QString& line : it.value())
            *text += line + QLatin1Char('\n');
        *text += QStringLiteral("}\n");
    }
}

// Depth first with a stack of its own: a tree built by the designer rather
// than read is not bound by the reader's depth.
void writeObject(const O_OQmlNodeText& root, QString* text)
{
    struct Open {
        const O_OQmlNodeText* node;
        int next; // connections first, then children
    };
    std::vector<Open> open{{&root, 0}};
    writeHead(root, text);
    while (!open.empty()) {
        Open& top = open.back();
        const O_OQmlNodeText& node = *top.node;
        const int connections = node.connections.size();
        if (top.next >= connections + node.children.size()) {
            *text += QStringLiteral("}\n");
            open.pop_back();
            continue;
        }
        const int at = top.next++;
        const O_OQmlNodeText& inner = at < connections ? node.connections.at(at) : node.children.at(at - connections);
        writeHead(inner, text);
        open.push_back({&inner, 0});
    }
}

} // namespace

bool O_OQmlNodeText::operator==(const O_OQmlNodeText& other) const
{
    return typeName == other.typeName && id == other.id && properties == other.properties
           && geometry == other.geometry && functions == other.functions && connections == other.connections
           && children == other.children;
}

bool O_OQmlText::parse(const QString& text, O_OQmlDocumentText* document, QString* error)
{
    *document = O_OQmlDocumentText();
    // The open objects, innermost last. A Connections block is open like any
    // object: what it holds is its own, and its "}" returns to its owner.
    QList<O_OQmlNodeText*> open;
    bool haveRoot = false;
    bool inFunction = false;
    QString functionName;
    // Every "import" up to its line's end is an import, wherever it stands,
    // and the objects start after the last one. A last line without its end
    // is read as the writer will end it, or the text would read otherwise
    // once written.
    static const QRegularExpression importReg(QStringLiteral("import.*\\n"));
    const QString ended = text.endsWith(QLatin1Char('\n')) ? text : text + QLatin1Char('\n');
    int bodyStart = 0;
    QRegularExpressionMatchIterator matches = importReg.globalMatch(ended);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        if (!document->imports.contains(match.captured()))
            document->imports.append(match.captured());
        bodyStart = match.capturedEnd();
    }
    const QStringList lines = ended.mid(bodyStart).split(QLatin1Char('\n'));
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        if (line.isEmpty())
            continue;
        const QChar c = line.at(0);
        if (isUpper(c)) {
            if (!line.endsWith(QLatin1Char('{')) || line.contains(QLatin1Char(':')))
                continue;
            QString typeName = line.left(line.size() - 1);
            typeName.remove(QLatin1Char(' '));
            const bool isConnections = typeName == connectionsType;
            O_OQmlNodeText* node = nullptr;
            if (open.size() >= O_OQmlText::maxDepth) {
                *error = QCoreApplication::translate("O_OQmlText", "Objects nested deeper than %1 levels: \"%2\"")
                                 .arg(O_OQmlText::maxDepth)
                                 .arg(line);
                return false;
            }
            if (!haveRoot) {
                if (isConnections) {
                    *error = QCoreApplication::translate("O_OQmlText", "A Connections block cannot be the root object");
                    return false;
                }
                haveRoot = true;
                node = &document->root;
            } else {
                QList<O_OQmlNodeText>& list = isConnections ? open.last()->connections : open.last()->children;
                list.append(O_OQmlNodeText());
                node = &list.last();
            }
            node->typeName = typeName;
            open.append(node);
            continue;
        }
        // Lines before the first object head have no object to go to.
        if (open.isEmpty())
            continue;
        O_OQmlNodeText* current = open.last();
        if (isLower(c)) {
            const int colon = line.indexOf(QLatin1Char(':'));
            if (colon < 0) {
                if (line.startsWith(functionKeyword) && line.endsWith(QLatin1Char('{'))) {
                    functionName = line.mid(functionKeyword.size()).chopped(1).trimmed();
                    if (functionName.isEmpty()) {
                        *error = QCoreApplication::translate("O_OQmlText", "A function without a name: \"%1\"")
                                         .arg(line);
                        return false;
                    }
                    inFunction = true;
                    // A function with an empty body is a function still.
                    current->functions[functionName];
                } else if (inFunction) {
                    current->functions[functionName].append(line);
                }
                continue;
            }
            if (line.count(QLatin1Char('{')) != line.count(QLatin1Char('}')))
                continue;
            // Only the key "id" itself: "identifier: 3" is a property.
            if (line.leftRef(colon).trimmed() == QLatin1String("id"))
                current->id = line.mid(colon + 1).trimmed();
            else
                current->properties[line.left(colon)].append(line.mid(colon + 1));
            continue;
        }
        if (c == QLatin1Char('}')) {
            if (inFunction) {
                inFunction = false;
                continue;
            }
            open.removeLast();
            // The root is closed: the rest is no part of it.
            if (open.isEmpty())
                break;
        }
    }
    if (!haveRoot) {
        *error = QCoreApplication::translate("O_OQmlText", "No QML object in the text");
        return false;
    }
    return true;
}

QString O_OQmlText::write(const O_OQmlDocumentText& document)
{
    QString text = document.imports.join(QString());
    writeObject(document.root, &text);
    return text;
}
