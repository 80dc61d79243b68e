#pragma once
// The texts a scene shows: every visible text item, label, field and button
// under an item, with its placeholder. A screen in English that shows a
// Chinese word has a word the word table should give it.

#include <QQuickItem>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace TestSupport {

inline bool hasChinese(const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF)
            return true;
    }
    return false;
}

inline void collectShownTexts(const QQuickItem* item, QStringList* texts)
{
    if (!item->isVisible() || item->opacity() <= 0)
        return;
    for (const char* property : {"text", "placeholderText", "title"}) {
        const QVariant value = item->property(property);
        if (value.type() == QVariant::String && !value.toString().isEmpty())
            texts->append(value.toString());
    }
    for (const QQuickItem* child : item->childItems())
        collectShownTexts(child, texts);
}

inline QStringList shownTexts(const QQuickItem* root)
{
    QStringList texts;
    collectShownTexts(root, &texts);
    return texts;
}

// The shown texts that hold Chinese characters.
inline QStringList shownChineseTexts(const QQuickItem* root)
{
    QStringList found;
    for (const QString& text : shownTexts(root)) {
        if (hasChinese(text))
            found << text;
    }
    return found;
}

} // namespace TestSupport
