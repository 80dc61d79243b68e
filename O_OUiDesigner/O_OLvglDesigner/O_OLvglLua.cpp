/*
 * Turns a design into a Lua script for LVGL, with a picture file beside it for each button size.
 * snapshot() copies plain numbers and the version out of the live design, so the later steps hold
 * no pointer into it. writeLvglExport() then makes the folder, lets toLua() build the text and
 * write the pictures, and saves the script last. Failures gather in one list, and a failed picture
 * does not stop the script.
 */
#include "O_OLvglLua.h"

#include "O_OLvgl.h"
#include "O_OLvglData.h"
#include "O_OLvglDataRoot.h"
#include "O_OFileWriter.h"
#include "O_OLvglLuaText.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QQuickItem>

namespace {

const char* const pictureResource = ":/QtKorvane/QtKorvane/Designer/ButtonBlue.png";
const QString pictureFolder = QStringLiteral("img");
const QString scriptName = QStringLiteral("main.lua");

// At most six significant digits, no trailing zeros.
QString luaNumber(double value)
{
    // 12.50 gives "12.5", while 1234567 gives "1.23457e+06".
    return QString::number(value, 'g', 6);
}

bool writeAtomically(const QString& path, const QByteArray& bytes, QString* reason)
{
    return O_OFileWriter::write(path, bytes, reason);
}

// One picture per size; an existing one is kept, so buttons of a size share it.
void writePicture(const QString& folder, int width, int height, QStringList* failures)
{
    const QString path = folder + QLatin1Char('/') + pictureFolder + QStringLiteral("/ButtonBlue_%1x%2.png").arg(width).arg(height);
    // Pictures of earlier exports count too, so a changed resource shows only once the old file is
    // gone.
    if (QFileInfo::exists(path))
        return;
    const QImage picture = QImage(QString::fromLatin1(pictureResource))
                               .scaled(width, height, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QString reason;
    // The PNG is encoded in memory first, so a failed encoding leaves no file behind.
    if (picture.isNull() || !picture.save(&buffer, "PNG"))
        failures->append(QStringLiteral("%1: the button picture cannot be drawn").arg(path));
    else if (!writeAtomically(path, bytes, &reason))
        failures->append(QStringLiteral("%1: %2").arg(path, reason));
}

} // namespace

O_OLvglExport O_OLvglExport::snapshot(const O_OLvglDataRoot& root)
{
    O_OLvglExport design;
    design.width = root.width;
    design.height = root.height;
    design.version = root.version.toString();
    // A design without pages still exports its size and version, with no buttons.
    const O_OLvglData* page = root.pages.value(0);
    if (!page)
        return design;
    for (int kind : {int(O_OLvgl::Button), int(O_OLvgl::ImageButton)}) {
        for (const O_OLvglData* node : page->children.value(kind)) {
            // A node without an item keeps its place as an all-zero button: the script still
            // creates it at 0,0, but it gets no picture.
            if (node->item)
                design.buttons.append(Button{node->item->x(), node->item->y(), node->item->width(), node->item->height()});
            else
                design.buttons.append(Button());
        }
    }
    return design;
}

QString O_OLvglExport::toLua(const QString& folder, const QDateTime& when, QStringList* failures) const
{
    QString body = lvglLuaStart;
    // The picture folder is made with the first picture: 0 not tried yet,
    // 1 ready, -1 cannot be made (told once).
    int folderState = 0;
    for (const Button& button : buttons) {
        // Fractions are cut, not rounded: 48.9 x 20.2 asks for ButtonBlue_48x20.png, and a width
        // of 0.6 becomes 0 and gets no picture.
        const int w = int(std::trunc(button.width));
        const int h = int(std::trunc(button.height));
        if (w > 0 && h > 0) {
            if (folderState == 0) {
                folderState = QDir(folder).mkpath(pictureFolder) ? 1 : -1;
                if (folderState < 0)
                    failures->append(QStringLiteral("%1/%2: the folder cannot be made").arg(folder, pictureFolder));
            }
            if (folderState > 0)
                writePicture(folder, w, h, failures);
        }
        // replace() changes its string in place, so each button starts from a fresh copy of the
        // template.
        body += QString(lvglLuaButton)
                    .replace(QStringLiteral("%%x"), luaNumber(button.x))
                    .replace(QStringLiteral("%%y"), luaNumber(button.y));
    }
    body += lvglLuaEnd;
    const QString header = lvglLuaHeader.arg(when.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")), QStringLiteral("0"), version);
    // The three-argument arg() fills the places in one pass, so a "%1" inside the body would stay
    // as it is.
    return header + lvglLuaProgram.arg(QString::number(width), QString::number(height), body);
}

O_OLvglExportResult writeLvglExport(const O_OLvglExport& design, const QString& folder, const QDateTime& when)
{
    O_OLvglExportResult result;
    // An empty folder would turn the script's path into "/main.lua".
    if (folder.isEmpty() || !QDir().mkpath(folder)) {
        result.failures.append(QStringLiteral("%1: the export folder cannot be made").arg(folder));
        return result;
    }
    const QString text = design.toLua(folder, when, &result.failures);
    const QString path = folder + QLatin1Char('/') + scriptName;
    QString reason;
    // The path is set only when the script was written; it can stand beside picture failures.
    if (writeAtomically(path, text.toUtf8(), &reason))
        result.path = path;
    else
        result.failures.append(QStringLiteral("%1: %2").arg(path, reason));
    return result;
}
