#include "QLanguage.h"

#include <QIODevice>
#include <QXmlStreamReader>

QLanguage::QLanguage(QIODevice* device, QObject* parent)
    : QObject(parent)
{
    load(device);
}

bool QLanguage::load(QIODevice* device)
{
    if (!device)
        return false;
    QXmlStreamReader reader(device);
    QString section;
    QStringList running;
    bool inName = false;
    while (!reader.atEnd() && !reader.hasError()) {
        const auto token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (reader.name() == QLatin1String("section")) {
                if (!running.isEmpty()) {
                    m_list[section] = running;
                    running.clear();
                }
                section = reader.attributes().hasAttribute(QLatin1String("name"))
                              ? reader.attributes().value(QLatin1String("name")).toString()
                              : QString();
                inName = false;
            } else if (reader.name() == QLatin1String("name")) {
                inName = true;
            }
        } else if (token == QXmlStreamReader::Characters) {
            if (inName)
                running.append(reader.text().toString());
            inName = false;
        } else if (token == QXmlStreamReader::EndElement && reader.name() == QLatin1String("name")) {
            // An empty name element gives no name: the text after it (the line
            // break and indentation before the next element) is not one.
            inName = false;
        }
    }
    if (!running.isEmpty())
        m_list[section] = running;
    m_loaded = !reader.hasError();
    return m_loaded;
}

bool QLanguage::isLoaded() const
{
    return m_loaded;
}

QStringList QLanguage::keys()
{
    return m_list.keys();
}

QStringList QLanguage::names(const QString& section)
{
    // Asking for a section stores it, empty, so keys() lists it from then on.
    return m_list[section];
}
