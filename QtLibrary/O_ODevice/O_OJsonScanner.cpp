#include "O_OJsonScanner.h"

#include <QJsonParseError>

#include <algorithm>
#include <cstring>

namespace {

constexpr int tailSize = 16;

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool isOpener(char c)
{
    return c == '{' || c == '[';
}

bool startsLiteral(char c)
{
    return (c >= '0' && c <= '9') || c == '-' || c == 't' || c == 'f' || c == 'n';
}

// The parser judges numbers and words once the document is whole; here
// they only have to end where a structural character or a space comes.
bool inLiteral(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '+' || c == '-'
        || c == '.';
}

} // namespace

void O_OJsonScanner::reset()
{
    lookFrom(0);
    lastFail = -1;
    seenSize = 0;
    seenTail.clear();
}

bool O_OJsonScanner::sameBuffer(const QByteArray& buffer) const
{
    if (buffer.size() < seenSize)
        return false;
    const int n = seenTail.size();
    return std::memcmp(buffer.constData() + seenSize - n, seenTail.constData(), size_t(n)) == 0;
}

void O_OJsonScanner::remember(const QByteArray& buffer)
{
    seenSize = buffer.size();
    seenTail = buffer.right(tailSize);
}

O_OJsonScanner::Step O_OJsonScanner::close(char c)
{
    if (c != (brackets.endsWith('{') ? '}' : ']'))
        return Fail;
    brackets.chop(1);
    const int began = opened.takeLast();
    if (brackets.isEmpty())
        return Whole;
    if (closedInside < 0 || began < closedInside)
        closedInside = began;
    state = CommaOrEnd;
    return Go;
}

O_OJsonScanner::Step O_OJsonScanner::step(char c)
{
    switch (state) {
    case KeyString:
    case ValueString:
        if (c == '"') {
            state = state == KeyString ? Colon : CommaOrEnd;
            return Go;
        }
        if (c == '\\') {
            state = state == KeyString ? KeyEscape : ValueEscape;
            return Go;
        }
        // Any other byte is the string's, as the parser takes it (raw
        // control characters too); a foreign string that swallowed the
        // answer's start is retried from its bracket (failAt).
        if (inString < 0 && isOpener(c) && pos > lastFail)
            inString = pos;
        return Go;
    case KeyEscape:
        state = KeyString;
        return Go;
    case ValueEscape:
        state = ValueString;
        return Go;
    case Literal:
        if (inLiteral(c))
            return Go;
        state = CommaOrEnd;
        break;
    default:
        break;
    }
    if (isSpace(c))
        return Go;
    switch (state) {
    case Value:
    case ValueOrEnd:
        if (c == '{' || c == '[') {
            brackets.append(c);
            opened.append(pos);
            state = c == '{' ? KeyOrEnd : ValueOrEnd;
            return Go;
        }
        if (c == '"') {
            state = ValueString;
            return Go;
        }
        if (startsLiteral(c)) {
            state = Literal;
            return Go;
        }
        return c == ']' && state == ValueOrEnd ? close(c) : Fail;
    case KeyOrEnd:
    case Key:
        if (c == '"') {
            state = KeyString;
            return Go;
        }
        return c == '}' && state == KeyOrEnd ? close(c) : Fail;
    case Colon:
        if (c != ':')
            return Fail;
        state = Value;
        return Go;
    case CommaOrEnd:
        if (c == ',') {
            state = brackets.endsWith('{') ? Key : Value;
            return Go;
        }
        return c == '}' || c == ']' ? close(c) : Fail;
    default:
        return Fail;
    }
}

// The start under way is none. The next one is looked for where the answer
// may have begun after all (see inString, closedInside), or at the failing
// byte; never at or before the previous failure, so every byte is read at
// most twice.
void O_OJsonScanner::failAt(int position)
{
    const int floor = lastFail + 1;
    int from = std::max(position, floor);
    for (int candidate : {inString, closedInside}) {
        if (candidate >= floor && candidate < from)
            from = candidate;
    }
    lastFail = std::max(lastFail, position);
    lookFrom(from);
}

void O_OJsonScanner::lookFrom(int position)
{
    state = Outside;
    brackets.clear();
    opened.clear();
    inString = -1;
    closedInside = -1;
    start = -1;
    pos = position;
}

void O_OJsonScanner::cutFront(QByteArray& buffer, int count)
{
    if (count <= 0)
        return;
    buffer.remove(0, count);
    pos -= count;
    if (start >= 0)
        start -= count;
    for (int& at : opened)
        at -= count;
    if (inString >= 0)
        inString -= count;
    if (closedInside >= 0)
        closedInside -= count;
    lastFail = std::max(-1, lastFail - count);
}

O_OJsonScanner::Outcome O_OJsonScanner::scan(QByteArray& buffer, int longest)
{
    if (!sameBuffer(buffer))
        reset();
    document = QJsonDocument();
    dropped = 0;
    const char* data = buffer.constData();
    const int size = buffer.size();
    longest = std::max(2, longest);
    while (pos < size) {
        if (state == Outside) {
            if (strict) {
                while (pos < size && isSpace(data[pos]))
                    ++pos;
                if (pos == size)
                    break;
                if (!isOpener(data[pos])) {
                    reset();
                    return Refused;
                }
            } else {
                // What cannot begin an answer goes unread but for this look.
                const char* brace = static_cast<const char*>(std::memchr(data + pos, '{', size_t(size - pos)));
                const int braceAt = brace ? int(brace - data) : size;
                const char* bracket = static_cast<const char*>(std::memchr(data + pos, '[', size_t(braceAt - pos)));
                pos = bracket ? int(bracket - data) : braceAt;
                if (pos == size)
                    break;
            }
            start = pos;
            brackets = QByteArray(1, data[pos]);
            opened = {pos};
            state = data[pos] == '{' ? KeyOrEnd : ValueOrEnd;
            ++pos;
            continue;
        }
        if (pos - start >= longest) {
            // Longer than any answer the link can carry: not taken, and
            // nothing of it is kept.
            dropped += pos - start;
            lastFail = std::max(lastFail, pos - 1);
            lookFrom(pos);
            continue;
        }
        const Step result = step(data[pos]);
        if (result == Go) {
            ++pos;
            continue;
        }
        if (result == Fail) {
            if (strict) {
                reset();
                return Refused;
            }
            failAt(pos);
            continue;
        }
        // The last bracket has come: the parser has the final word.
        const int end = pos + 1;
        const QByteArray text = QByteArray::fromRawData(data + start, end - start);
        QJsonParseError error;
        const QJsonDocument parsed = QJsonDocument::fromJson(text, &error);
        if (error.error != QJsonParseError::NoError) {
            if (strict) {
                reset();
                return Refused;
            }
            failAt(pos);
            continue;
        }
        if (accepts && !accepts(text)) {
            // A whole document, but not the answer: what is inside it is
            // no answer either.
            lastFail = std::max(lastFail, pos);
            lookFrom(lastFail + 1);
            continue;
        }
        document = parsed;
        buffer.remove(0, end);
        lookFrom(0);
        lastFail = -1;
        remember(buffer);
        return Document;
    }
    cutFront(buffer, state == Outside ? std::min(pos, int(buffer.size())) : start);
    remember(buffer);
    return dropped > 0 ? Overflow : Wait;
}
