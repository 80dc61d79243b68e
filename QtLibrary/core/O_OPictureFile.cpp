#include "O_OPictureFile.h"

#include "O_OBoundedFile.h"

#include <QImageReader>
#include <QSize>

bool O_OPictureFile::refused(const QString& path, QString* error)
{
    // No picture chosen: nothing to read, and nothing to refuse.
    if (path.isEmpty())
        return false;
    if (O_OBoundedFile::refused(path, O_OBoundedFile::imageLimit, error))
        return true;
    // Only the header is read here.
    const QSize size = QImageReader(path).size();
    // Formats that give no size before decoding stay bounded by the file.
    if (!size.isValid() || qint64(size.width()) * size.height() <= pixelLimit)
        return false;
    if (error)
        *error = tooManyPixelsText(size);
    return true;
}

QString O_OPictureFile::tooManyPixelsText(const QSize& size)
{
    return tr("it is %1 \u00d7 %2 pixels, more than %3 million")
        .arg(size.width())
        .arg(size.height())
        .arg(pixelLimit / 1'000'000);
}
