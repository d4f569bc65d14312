#include "controls/SegmentedControlPictures.h"

#include "foundation/SupportFiles.h"

#include <QString>

namespace {

// Fills picture from the named support file unless it already holds one.
const QImage& loadedOnce(QImage& picture, const char* fileName)
{
    if (picture.isNull()) {
        const QFileInfo file
            = GlobalMethods::GetLocalSupportFile(false, { QString::fromLatin1(fileName) });
        QImage read;
        if (file.isFile() && read.load(file.filePath(), "PNG")) {
            picture = read.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        }
    }
    return picture;
}

} // namespace

const QImage& picSepControlDivider()
{
    static QImage picture;
    return loadedOnce(picture, "picSepControlDivider.png");
}

const QImage& picSepControlNormal()
{
    static QImage picture;
    return loadedOnce(picture, "picSepControlNormal.png");
}

const QImage& picSepControlPressed()
{
    static QImage picture;
    return loadedOnce(picture, "picSepControlPressed.png");
}

const QImage& picSepControlSelected()
{
    static QImage picture;
    return loadedOnce(picture, "picSepControlSelected.png");
}
