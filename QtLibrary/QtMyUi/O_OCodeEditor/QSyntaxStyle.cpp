/*
 * Reads a style scheme from XML and answers lookups of text formats by style name. load walks the
 * document as a stream and turns the attributes of each style element into a format, stored under
 * the element's name. The default scheme is one shared object, filled from the resources on first
 * use. Lookups work whether or not loading succeeded; a name that was not stored simply gives an
 * empty format.
 */
#include "QSyntaxStyle.h"

#include "O_OCodeEditorResources.h"
#include "O_OGlobal.h"

#include <QBrush>
#include <QColor>
#include <QFile>
#include <QFont>
#include <QXmlStreamReader>

namespace {

QTextCharFormat::UnderlineStyle underlineFromName(const QStringRef& value)
{
    static const struct {
        const char* name;
        QTextCharFormat::UnderlineStyle style;
    } table[] = {
        {"SingleUnderline", QTextCharFormat::SingleUnderline},
        {"DashUnderline", QTextCharFormat::DashUnderline},
        {"DotLine", QTextCharFormat::DotLine},
        {"DashDotLine", QTextCharFormat::DashDotLine},
        {"DashDotDotLine", QTextCharFormat::DashDotDotLine},
        {"WaveUnderline", QTextCharFormat::WaveUnderline},
        {"SpellCheckUnderline", QTextCharFormat::SpellCheckUnderline},
    };
    // The comparison is case sensitive, and a name outside the table is logged and gives no
    // underline.
    for (const auto& entry : table) {
        if (value == QLatin1String(entry.name))
            return entry.style;
    }
    O_ODEBUG << "Unknown underline value " << value.toString();
    return QTextCharFormat::NoUnderline;
}

QTextCharFormat formatFromAttributes(const QXmlStreamAttributes& attributes)
{
    // Only properties named by an attribute are set. The others stay unset in the format, so the
    // document's own font and colours show through.
    QTextCharFormat format;
    if (attributes.hasAttribute(QLatin1String("background")))
        format.setBackground(QBrush(QColor(attributes.value(QLatin1String("background")).toString())));
    if (attributes.hasAttribute(QLatin1String("foreground")))
        format.setForeground(QBrush(QColor(attributes.value(QLatin1String("foreground")).toString())));
    // Only the exact text true switches this on; an absent attribute gives an empty value and
    // leaves the weight unset.
    if (attributes.value(QLatin1String("bold")) == QLatin1String("true"))
        format.setFontWeight(QFont::Bold);
    if (attributes.value(QLatin1String("italic")) == QLatin1String("true"))
        format.setFontItalic(true);
    if (attributes.hasAttribute(QLatin1String("underlineStyle")))
        format.setUnderlineStyle(underlineFromName(attributes.value(QLatin1String("underlineStyle"))));
    return format;
}

} // namespace

QSyntaxStyle::QSyntaxStyle(QObject* parent)
    : QObject(parent)
{
}

bool QSyntaxStyle::load(const QString& text)
{
    QXmlStreamReader reader(text);
    while (!reader.atEnd() && !reader.hasError()) {
        // Elements are recognised by name at whatever depth they stand; text, comments and end
        // tags are skipped.
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes attributes = reader.attributes();
        if (reader.name() == QLatin1String("style-scheme")) {
            if (attributes.hasAttribute(QLatin1String("name")))
                m_name = attributes.value(QLatin1String("name")).toString();
        } else if (reader.name() == QLatin1String("style")) {
            // A style replaces whatever its name held: formats are never combined.
            m_data[attributes.value(QLatin1String("name")).toString()] = formatFromAttributes(attributes);
        }
    }
    // Styles read before a parse error stay stored although false is returned. A second load
    // likewise adds to the map and does not clear it first.
    m_loaded = !reader.hasError();
    return m_loaded;
}

QString QSyntaxStyle::name() const
{
    return m_name;
}

bool QSyntaxStyle::isLoaded() const
{
    return m_loaded;
}

QTextCharFormat QSyntaxStyle::getFormat(const QString& name) const
{
    // An unknown name gives a default QTextCharFormat, so painting with it removes earlier
    // formatting from the span.
    return m_data.value(name);
}

QSyntaxStyle* QSyntaxStyle::defaultStyle()
{
    // Shared by all callers and destroyed at program exit, so it must not be deleted. If loading
    // failed, the next call tries again.
    static QSyntaxStyle style;
    if (style.isLoaded())
        return &style;
    initCodeEditorResources();
    QFile file(QStringLiteral(":/default_style.xml"));
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = file.readAll();
        // The text ends at the first NUL byte, as a C string would.
        const int nul = bytes.indexOf('\0');
        const QString text = QString::fromUtf8(nul < 0 ? bytes : bytes.left(nul));
        if (!style.load(text))
            O_ODEBUG << "Can't load default style.";
    }
    // Returned even when the file could not be opened or parsed, so callers get a valid pointer to
    // a style that may be empty.
    return &style;
}
