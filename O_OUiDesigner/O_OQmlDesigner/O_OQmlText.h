#pragma once

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>

// One object of a QML design as the designer reads and writes it: head
// "Type {" (or "Type on property {" for a value source), "id:", the members
// it keeps as written, one property per line, "function name {" blocks,
// Connections blocks and children, "}" alone. Every member is read with
// Qt's own QML parser and keeps the source text it spans: a property's value
// is the text of its expression or block over as many lines as it runs (a
// comment after it on its line included); a group "anchors { fill: parent }"
// is read as its keys "anchors.fill". A function's body is kept as its lines
// without the blanks around them (but for those that belong to a string or
// a template's text).
struct O_OQmlNodeText
{
    QString typeName;
    // The property a value source acts on, as in "Behavior on x { … }";
    // empty for any other object.
    QString onProperty;
    QString id;
    // Comments written just before the object's head, each as written (for
    // the root of a document: those between its imports and its head).
    QStringList comments;
    // Members the designer does not model, each as written (over lines where
    // it runs over lines, a comment after it on its line included):
    // declarations without a value ("property int counter", "required
    // property string name"), signals, enums, inline components, and the
    // comments that stood before them. Written back in their order, after
    // the id.
    QStringList kept;
    QMap<QString, QStringList> properties;
    // Written after the properties as "key: value"; the writer's own lines
    // for a placed item's geometry (read back as properties).
    QList<QPair<QString, QString>> geometry;
    QMap<QString, QStringList> functions;
    // The comments that stood before (or after, on its line) a member, by
    // the member they annotate: "id", a property's key, or "function " and
    // the function's name. Each is written just before its member.
    QMap<QString, QStringList> notes;
    QList<O_OQmlNodeText> connections;
    QList<O_OQmlNodeText> children;
    // Comments after the object's last member, written before its "}".
    QStringList closing;
    // A comment after the object's "}" on its line.
    QString trailing;

    bool operator==(const O_OQmlNodeText& other) const;
    bool operator!=(const O_OQmlNodeText& other) const { return !(*this == other); }
};

// A whole text: its import lines (each with its line end), the pragmas and
// the comments among them or before them, the root object (with the
// comments between the imports and its head) and the comments after it
// (those two each as written, without their line ends).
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

// The text's objects, read with Qt's own QML parser; false with the reason
// when Qt refuses the text (the parser's message, after "Line N:") or the
// designer cannot carry it whole: a Connections block or an object without
// a type as root, objects nested deeper than maxDepth, an id that is no
// name or a second one in an object, a second function of one name in an
// object. What Qt reads is read: every member keeps its source text and
// every comment stands beside the member it annotates. What the writer
// writes of a document reads back as the same document.
bool parse(const QString& text, O_OQmlDocumentText* document, QString* error);
QString write(const O_OQmlDocumentText& document);
// "pragma Singleton": a line that speaks for the document whose root object
// it stands before, and for no object nested in another.
bool isPragma(const QString& line);
}
