// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Writes Tikomar's icon at the sizes a desktop icon theme looks for.
// Usage: tikomar-icon-sizes FOLDER SIZE... -- PICTURE...
// writes FOLDER/SIZE.png for each SIZE from the picture that fits it best: a picture drawn at
// that size as it is, else the smallest larger one scaled down, else the largest scaled up.

#include <QCoreApplication>
#include <QDir>
#include <QImage>

#include <algorithm>
#include <cstdio>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

const QImage& bestSource(const QList<QImage>& pictures, int size)
{
    // Pictures large enough come first, the smallest of them first; then the others, largest
    // first.
    const auto rank = [size](const QImage& picture) {
        const bool tooSmall = picture.width() < size;
        return std::pair(tooSmall, tooSmall ? -picture.width() : picture.width());
    };
    return *std::min_element(
        pictures.cbegin(), pictures.cend(),
        [&rank](const QImage& a, const QImage& b) { return rank(a) < rank(b); });
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const qsizetype separator = arguments.indexOf(u"--"_s);
    if (arguments.size() < 3 || separator < 3 || separator + 1 == arguments.size()) {
        std::fputs("usage: tikomar-icon-sizes FOLDER SIZE... -- PICTURE...\n", stderr);
        return EXIT_FAILURE;
    }
    QList<QImage> pictures;
    for (const QString& path : arguments.sliced(separator + 1)) {
        const QImage picture(path);
        if (picture.isNull()) {
            std::fprintf(stderr, "cannot read the icon %s\n", qPrintable(path));
            return EXIT_FAILURE;
        }
        pictures.append(picture);
    }
    const QDir folder(arguments[1]);
    for (const QString& sizeText : arguments.mid(2, separator - 2)) {
        const int size = sizeText.toInt();
        if (size <= 0) {
            std::fprintf(stderr, "not an icon size: %s\n", qPrintable(sizeText));
            return EXIT_FAILURE;
        }
        const QImage& source = bestSource(pictures, size);
        const QImage icon = source.width() == size ? source
                                                   : source.scaled(size, size, Qt::KeepAspectRatio,
                                                                   Qt::SmoothTransformation);
        const QString path = folder.filePath(sizeText + u".png"_s);
        if (!icon.save(path)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return EXIT_FAILURE;
        }
    }
    return EXIT_SUCCESS;
}
