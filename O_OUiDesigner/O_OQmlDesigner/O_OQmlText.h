#pragma once

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>

// One object of a QML design as the designer's line grammar reads and writes
// it: head "Type {" (or "Type on property {" for a value source), "id:", the
// members it keeps as written, one property per line, "function name {"
// blocks, Connections blocks and children, "}" alone. A property's value is
// read as the language writes it, up to the end of the line where nothing of
// it is left open: a handler "onClicked: {" or an array over several lines
// is one value, kept with its line ends and indents. A group "anchors {
// fill: parent }" is read as its keys "anchors.fill". A function's body is
// JavaScript, read whole up to the brace that closes it; its lines are kept
// without the blanks around them (but for those that belong to a string or
// a template's text).
struct O_OQmlNodeText
{
    QString typeName;
    // The property a value source acts on, as in "Behavior on x { … }";
    // empty for any other object.
    QString onProperty;
    QString id;
    // Members the designer does not model, each as written (over lines where
    // it runs over lines): declarations without a value ("property int
    // counter", "required property string name"), signals, enums, comments.
    // Written back in their order, after the id.
    QStringList kept;
    QMap<QString, QStringList> properties;
    // Written after the properties as "key: value"; the writer's own lines
    // for a placed item's geometry (read back as properties).
    QList<QPair<QString, QString>> geometry;
    QMap<QString, QStringList> functions;
    QList<O_OQmlNodeText> connections;
    QList<O_OQmlNodeText> children;

    bool operator==(const O_OQmlNodeText& other) const;
    bool operator!=(const O_OQmlNodeText& other) const { return !(*this == other); }
};

// A whole text: its import lines (each with its line end), the pragmas and
// comments before the root object, the root object and the comments after
// it (those two each as written, without their line ends).
struct O_OQmlDocumentText
{
    QStringList imports;
    QStringList header;
    O_OQmlNodeText root;
    QStringList trailer;
};

namespace O_OQmlText {
// Objects (Connections blocks and groups included) nested deeper than this are refused:
// the node trees are written, copied and freed by recursion, and a pasted
// text of a few megabytes would otherwise exhaust the stack.
constexpr int maxDepth = 256;

// The text's objects; false with the reason when it has none to give (no
// object, a Connections block or a value source as root, a function without
// a name) or cannot read it whole (an object, function, value, string,
// template or comment left open at the text's end, a string at its line's
// end, a bracket closed by one of another kind, objects nested deeper than
// maxDepth, text before the root object other than imports, pragmas and
// comments, text after it other than comments, an empty or second id, a
// second function of one name in an object, a function without a body, a
// group without keys or holding other members); a reason that has a place
// starts "Line N:". Every line is read into the document or kept in it as
// written: nothing is left out while the text is taken. What the writer
// writes of a document reads back as the same document.
bool parse(const QString& text, O_OQmlDocumentText* document, QString* error);
QString write(const O_OQmlDocumentText& document);
// "pragma Singleton": a line that speaks for the document whose root object
// it stands before, and for no object nested in another.
bool isPragma(const QString& line);
}
