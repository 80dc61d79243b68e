#pragma once
// Seeded mutations of real samples for the robustness tests of the parsers:
// cuts, deletions, insertions of the grammar's own tokens, repeated and
// swapped spans. The seed is printed and can be set with KORVANE_SEED, so a
// failure repeats.

#include <QRandomGenerator>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace SeededMutations {

inline quint32 seed(quint32 fallback)
{
    bool ok = false;
    const quint32 value = qEnvironmentVariable("KORVANE_SEED").toUInt(&ok);
    const quint32 chosen = ok ? value : fallback;
    qInfo("seed %u", chosen);
    return chosen;
}

// One to `maxSteps` edits of `sample`; `tokens` are pieces of the sample's
// grammar (keywords, brackets, numbers at the edges of their types).
inline QString mutate(QRandomGenerator& random, const QString& sample, const QStringList& tokens, int maxSteps = 4)
{
    QString text = sample;
    const int steps = 1 + int(random.bounded(quint32(maxSteps)));
    for (int s = 0; s < steps; ++s) {
        const int size = text.size();
        const int at = int(random.bounded(quint32(size + 1)));
        const int length = size > at ? 1 + int(random.bounded(quint32(qMin(size - at, 40)))) : 0;
        switch (random.bounded(6u)) {
        case 0: // cut the end
            text.truncate(at);
            break;
        case 1: // delete a span
            text.remove(at, length);
            break;
        case 2: // insert a token
            if (!tokens.isEmpty())
                text.insert(at, tokens.at(int(random.bounded(quint32(tokens.size())))));
            break;
        case 3: // repeat a span
            text.insert(at, text.mid(at, length));
            break;
        case 4: { // move a span elsewhere
            const QString span = text.mid(at, length);
            text.remove(at, length);
            text.insert(int(random.bounded(quint32(text.size() + 1))), span);
            break;
        }
        default: // replace one character by a token's first one
            if (at < size && !tokens.isEmpty()) {
                const QString& token = tokens.at(int(random.bounded(quint32(tokens.size()))));
                if (!token.isEmpty())
                    text[at] = token.at(0);
            }
            break;
        }
    }
    return text;
}

// Bytes as text for the mutator, one character per byte (QString's own
// conversion from a byte array stops at the first zero byte).
inline QString fromBytes(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.constData(), bytes.size());
}

// `count` mutations spread over the samples, the samples themselves first.
inline QStringList corpus(quint32 seedValue, const QStringList& samples, const QStringList& tokens, int count,
                          int maxSteps = 4)
{
    QRandomGenerator random(seedValue);
    QStringList texts = samples;
    for (int i = 0; i < count; ++i)
        texts << mutate(random, samples.at(i % samples.size()), tokens, maxSteps);
    return texts;
}

} // namespace SeededMutations
