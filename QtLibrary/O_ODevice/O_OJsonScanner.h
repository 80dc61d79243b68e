#pragma once
// Finds whole JSON answers (an object or an array) in the bytes a link
// delivers, by their structure: the depth outside strings, escapes, and what
// may follow what. It keeps its place between reads, so that every byte is
// looked at a bounded number of times whatever the read sizes, and a
// document is parsed once, when its last bracket has come.

#include <QByteArray>
#include <QJsonDocument>
#include <QVector>

#include <functional>

class O_OJsonScanner
{
public:
    enum Outcome {
        Wait,     // nothing whole yet; the buffer keeps what may still become one
        Document, // `document` holds the first whole answer, cut off the buffer's front
        Refused,  // strict: the buffer does not begin with a document (the owner says it)
        Overflow, // an answer grew past the bound: what was held is dropped (`dropped` bytes)
    };

    // Strict: the buffer must begin with the document (white space aside);
    // anything else is refused. Otherwise bytes that cannot begin an answer,
    // and a start that turns out not to be one (a foreign reply holding a
    // bracket), are passed over.
    bool strict = false;
    // A whole document the owner does not await (its own request echoed)
    // is passed over as a start that was not one.
    std::function<bool(const QByteArray& text)> accepts;

    // Looks at what was appended to `buffer` since the last call and cuts
    // what it passes over in one cut. The owner only appends between calls;
    // whoever changes the buffer otherwise calls reset() (a change it does
    // not say is noticed at the buffer's end, and the buffer is read anew).
    // `longest` bounds an answer, in bytes.
    Outcome scan(QByteArray& buffer, int longest);
    void reset();

    QJsonDocument document;
    int dropped = 0;

private:
    enum State : char {
        Outside,     // before a start
        Value,       // after ':' or an array's ','
        ValueOrEnd,  // after '['
        KeyOrEnd,    // after '{'
        Key,         // after an object's ','
        Colon,       // after a key
        CommaOrEnd,  // after a value
        Literal,     // in a number, true, false or null
        KeyString,
        ValueString,
        KeyEscape,
        ValueEscape,
    };
    enum Step { Go, Fail, Whole };

    Step step(char c);
    Step close(char c);
    void failAt(int position);
    void lookFrom(int position);
    void cutFront(QByteArray& buffer, int count);
    bool sameBuffer(const QByteArray& buffer) const;
    void remember(const QByteArray& buffer);

    State state = Outside;
    QByteArray brackets; // the open containers, innermost last
    QVector<int> opened; // where each of them began
    int start = -1;      // where the answer under way begins
    int pos = 0;         // the next byte to look at
    int lastFail = -1;   // no retry begins at or before it: every byte is read at most twice
    // Where a retry may begin when the start under way fails: an opening
    // bracket inside one of its strings (the string may have been foreign),
    // and the first inner container that closed (a whole document inside a
    // foreign bracket). Any other inner start would fail where it did.
    int inString = -1;
    int closedInside = -1;
    // The end of the buffer as last seen, to notice a change not said.
    int seenSize = 0;
    QByteArray seenTail;
};
